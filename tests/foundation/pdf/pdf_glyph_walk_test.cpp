// The walk that keys the copies of content drawing from its page's resources
// (Type 3 fonts and forms without resources, and what reaches them): its
// work grows with the objects and names reached, not with the paths through
// them nor with pages that share what they resolve; content it cannot read
// is keyed by what the page's names resolve to; its own limits are no damage.
#include "foundation/pdf/page_names.h"
#include "foundation/pdf/pdf_document.h"
#include "support/copier_pdfs.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/viewer_render.h"

#include <gtest/gtest.h>

#include <string>

using namespace test_support;

namespace {

struct imposed {
    copier_work work;
    bool repaired = false;
};

// impose_each_page, with what the copier's walk did and whether the input
// was reported damaged.
imposed impose_counting(const std::string& in, const std::string& out) {
    pdf_document doc;
    impose_each_page(doc, in, out);
    return {doc.get_copier_work(), doc.get_in_repaired()};
}

int type3_fonts(const std::string& path) { return count_objects(path, "/Subtype", "/Type3"); }

const std::string image_glyph = "1000 0 d0 q 1000 0 0 1000 0 0 cm /Im Do Q";

} // namespace

// Glyphs that draw forms or show fonts the page names twice at every level,
// or in a loop: twice the levels is at most twice the work (give or take the
// names at the ends), and four times the levels (forty of a chain named
// twice: a million million paths) are imposed like any page, each level's
// font and form copied once.
TEST(pdf_glyph_walk, work_grows_with_the_levels_not_the_paths) {
    const struct {
        const char* name;
        glyph_levels kind;
        int levels; // compared with twice as many; four times as many imposed
        bool fonts_per_level, forms_per_level;
    } cases[] = {
        {"a chain of forms named twice", glyph_levels::forms_named_twice, 10, true, true},
        {"a ring of forms named twice", glyph_levels::forms_in_a_ring, 10, true, true},
        {"a chain of fonts named twice", glyph_levels::fonts_named_twice, 10, true, false},
        {"forms that show the font whose glyph draws them", glyph_levels::forms_showing_their_font, 5, false,
         true},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        copier_work work[3];
        for (int times : {0, 1, 2}) {
            write_file(in, glyph_levels_pdf(c.levels << times, c.kind));
            work[times] = impose_counting(in, out).work;
        }
        EXPECT_GT(work[0].names_resolved, 0u) << "the walk follows the names";
        for (int times : {1, 2}) {
            EXPECT_LE(work[times].names_resolved, 2 * work[times - 1].names_resolved + 4);
            EXPECT_LE(work[times].objects_visited, 2 * work[times - 1].objects_visited + 4);
        }
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        const int deep = c.levels * 4;
        EXPECT_EQ(type3_fonts(out), c.fonts_per_level ? deep : 1);
        EXPECT_EQ(count_objects(out, "/Subtype", "/Form") - 1, c.forms_per_level ? deep : 0)
            << "but the page's own form";
    }
}

// A chain of 5,000 fonts, each glyph showing the next level's font: neither
// the walk nor the copies follow it by recursion, so it is imposed like any
// page (on a thread's usual stack, with the sanitizers' larger frames too),
// each font copied once.
TEST(pdf_glyph_walk, a_long_chain_of_glyph_fonts_is_imposed) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    write_file(in, glyph_levels_pdf(5000, glyph_levels::fonts_named_twice));
    impose_counting(in, out);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(type3_fonts(out), 5000);
}

// Twenty fonts whose glyph is one stream of 15 MB: it is decoded once.
TEST(pdf_glyph_walk, a_glyph_shared_by_fonts_is_decoded_once) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    const int runs = 60000; // 1 + 258 × runs bytes decoded
    write_file(in, big_glyphs_pdf(20, runs, true));
    const imposed done = impose_counting(in, out);
    EXPECT_EQ(done.work.glyph_bytes_decoded, 1 + 258u * runs);
    EXPECT_EQ(type3_fonts(out), 20);
    EXPECT_FALSE(done.repaired);
}

// Five fonts with a glyph of 15 MB each: the walk reads no more than its
// bound for a whole job (the glyphs past it count as unread, which is no
// damage), and every font is still copied.
TEST(pdf_glyph_walk, glyphs_are_read_up_to_a_bound_for_the_whole_job) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    const int runs = 60000; // 1 + 258 × runs bytes decoded, each
    write_file(in, big_glyphs_pdf(5, runs, false));
    const imposed done = impose_counting(in, out);
    EXPECT_LE(done.work.glyph_bytes_decoded, pdf_detail::page_names::job_budget);
    EXPECT_GE(done.work.glyph_bytes_decoded, 4 * (1 + 258u * runs)) << "glyphs within the bound are read";
    EXPECT_EQ(type3_fonts(out), 5);
    EXPECT_FALSE(done.repaired);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
}

// Glyphs the walk cannot read as it is, on 300 pages whose resources are
// objects of their own that resolve alike: the sheets hold one copy of each
// font and of the form that shows one, as the input does. A glyph whose
// filter cannot be set up or that decodes past the walk's limit is no
// damage of the file's; a flate stream cut short is.
TEST(pdf_glyph_walk, glyphs_that_cannot_be_read_share_one_copy_across_pages) {
    const std::string glyph_past_the_limit = image_glyph + std::string(17u << 20, ' ');
    const std::string cut_short = deflate(image_glyph + " " + image_glyph);
    const struct {
        const char* name;
        std::string glyph; // the stream object of font /U's glyph
        bool repaired;     // reported damaged
        bool drawn;        // every viewer draws the glyph: the sheet must too
    } cases[] = {
        {"a stray token", stream_object("1000 0 d0 ) q 1000 0 0 1000 0 0 cm /Im Do Q"), false, true},
        {"a name with a null byte", stream_object("1000 0 d0 /G#00 gs q 1000 0 0 1000 0 0 cm /Im Do Q"),
         false, false},
        {"predictor rows of a gigabyte",
         stream_object(deflate(image_glyph),
                       "/Filter /FlateDecode /DecodeParms << /Predictor 15 /Columns 1073741824 >>"),
         false, false},
        {"a predictor the library cannot set up",
         stream_object(
             deflate(image_glyph),
             "/Filter /FlateDecode /DecodeParms << /Predictor 15 /Columns 1 /BitsPerComponent 3 >>"),
         false, false},
        {"data past the walk's limit", stream_object(deflate(glyph_past_the_limit), "/Filter /FlateDecode"),
         false, true},
        {"a flate stream cut short",
         stream_object(cut_short.substr(0, cut_short.size() / 2), "/Filter /FlateDecode"), true, false},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in, unreadable_glyph_pdf(300, c.glyph));
        imposed done;
        ASSERT_NO_THROW(done = impose_counting(in, out));
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(page_count(out), 300);
        EXPECT_EQ(type3_fonts(out), 2);
        EXPECT_EQ(count_objects(out, "/Name", "/Shared"), 1);
        EXPECT_EQ(done.repaired, c.repaired);
        if (c.drawn && viewer_installed(viewer::ghostscript)) {
            for (int sheet : {1, 300}) {
                SCOPED_TRACE(sheet);
                const raster page = render_with(viewer::ghostscript, in, sheet, 36),
                             drawn = render_with(viewer::ghostscript, out, sheet, 36);
                for (const auto& [x, y] : {std::pair{50, 50}, std::pair{150, 50}, std::pair{50, 150}}) {
                    ASSERT_EQ(page.pixel(x, y), (rgb{255, 0, 0}))
                        << "the input draws the glyph at " << x << "," << y;
                    EXPECT_EQ(drawn.pixel(x, y), (rgb{255, 0, 0})) << x << "," << y;
                }
            }
        }
    }
}

// Pages that inherit one direct resources dictionary of 2,000 names from the
// page tree: what the glyph's names resolve to is worked out once, however
// many pages share it, also when the glyph cannot be read and depends on
// every name.
TEST(pdf_glyph_walk, resources_inherited_by_pages_are_walked_once) {
    const struct {
        const char* name;
        std::string glyph;
    } cases[] = {
        {"a glyph naming one image", stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm /I7 Do Q")},
        {"a glyph that cannot be read", stream_object("1000 0 d0 /G#00 gs q 1000 0 0 1000 0 0 cm /I7 Do Q")},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        copier_work work[2];
        for (int i : {0, 1}) {
            write_file(in, inherited_resources_pdf(i ? 100 : 10, 2000, c.glyph));
            work[i] = impose_counting(in, out).work;
            const auto check = qpdf_check(out);
            EXPECT_TRUE(check.ok) << check.output;
            EXPECT_EQ(type3_fonts(out), 1);
        }
        EXPECT_GT(work[0].names_resolved, 0u);
        EXPECT_EQ(work[1].names_resolved, work[0].names_resolved);
        EXPECT_EQ(work[1].objects_visited, work[0].objects_visited);
    }
}
