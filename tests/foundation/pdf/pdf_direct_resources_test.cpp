// What the input holds once costs the walk once: pages that each write the
// same direct resources share one resolution of their names, a direct value
// is written out as text once, and a form with resources over one without
// is copied once however many pages bind the names the inner one draws.
#include "foundation/pdf/pdf_document.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/reader_rule_pdfs.h"
#include "support/shared_input_pdfs.h"
#include "support/viewer_render.h"

#include <gtest/gtest.h>

#include <string>

using namespace test_support;

namespace {

copier_work impose_counting(const std::string& in, const std::string& out) {
    pdf_document doc;
    impose_each_page(doc, in, out);
    return doc.get_copier_work();
}

} // namespace

// Twice the pages, each with its own direct resources written alike, is no
// more work: their names are resolved once, a direct font among them
// written out as text once (each page's own small dictionary aside), and
// the glyph font they name, and the dictionary holding it, copied once.
TEST(pdf_direct_resources, pages_writing_the_same_resources_share_one_resolution) {
    const struct {
        const char* name;
        int forms, widths;
        bool unreadable, as_objects;
    } cases[] = {
        {"a glyph drawing 200 forms", 200, 0, false, false},
        {"a glyph that cannot be read", 200, 0, true, false},
        {"a glyph showing a direct font of 20,000 widths", 1, 20000, false, false},
        {"a glyph drawing 200 forms, each page's resources an object alike", 200, 0, false, true},
        {"a glyph that cannot be read, each page's resources an object alike", 200, 0, true, true},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        copier_work work[2];
        for (int i : {0, 1}) {
            write_file(in,
                       own_direct_resources_pdf(i ? 40 : 20, c.forms, c.widths, c.unreadable, c.as_objects));
            work[i] = impose_counting(in, out);
            const auto check = qpdf_check(out);
            EXPECT_TRUE(check.ok) << check.output;
            EXPECT_EQ(count_objects(out, "/Subtype", "/Type3"), 1);
            EXPECT_EQ(count_objects(out, "/Name", "/Fonts"), 1)
                << "the dictionary holding it, whose glyph draws from it";
        }
        EXPECT_GE(work[0].names_resolved, static_cast<size_t>(c.forms)) << "the glyph's names are followed";
        EXPECT_EQ(work[1].names_resolved, work[0].names_resolved);
        // each page's own resources object is one more object the input holds
        EXPECT_LE(work[1].objects_visited, work[0].objects_visited + (c.as_objects ? 20 : 0));
        // but for each page's own dictionary, known by what it holds
        EXPECT_LE(work[1].text_written, work[0].text_written + 20 * 100);
        if (c.widths) {
            EXPECT_GE(work[0].text_written, static_cast<size_t>(2 * c.widths));
        }
    }
}

// The form with resources resolves the names of the form without that it
// draws: it is copied once, and the walk has nothing to do.
TEST(pdf_direct_resources, a_form_with_resources_over_one_without_is_copied_once) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    write_file(in, form_over_a_form_without_resources_pdf(50));
    const copier_work work = impose_counting(in, out);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(count_objects(out, "/Name", "/Outer"), 1);
    EXPECT_EQ(work.names_resolved, 0u);
}

// Pages whose own resources differ only where content without resources
// does not look: what it uses resolves alike on each, so twice the pages
// resolve no more names and the content is copied once, with the entries
// of the names it uses, or, an appearance, with the first page's resources.
TEST(pdf_direct_resources, pages_binding_the_names_used_alike_share_one_copy) {
    const struct {
        const char* name;
        bound_by shape;
        const char* key;
        const char* marker;
    } cases[] = {
        {"a glyph", bound_by::glyph, "/Subtype", "/Type3"},
        {"a glyph of a direct font", bound_by::direct_glyph, "/Subtype", "/Type3"},
        {"a soft mask's group", bound_by::soft_mask, "/Name", "/Group"},
        {"an appearance", bound_by::appearance, "/Name", "/Stamp"},
        {"an appearance using no name", bound_by::no_names, "/Name", "/Stamp"},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        copier_work work[2];
        for (int i : {0, 1}) {
            write_file(in, pages_binding_names_alike_pdf(i ? 40 : 20, c.shape));
            work[i] = impose_counting(in, out);
            const auto check = qpdf_check(out);
            EXPECT_TRUE(check.ok) << check.output;
            EXPECT_EQ(count_objects(out, c.key, c.marker), 1) << (i ? 40 : 20) << " pages";
        }
        EXPECT_EQ(work[1].names_resolved, work[0].names_resolved);
        if (c.shape != bound_by::no_names) {
            EXPECT_GE(work[0].names_resolved, 200u) << "the names used are followed";
        }
    }
}

// Pages whose own resources differ in entries of the categories content
// without resources looks names up in (its /B in /XObject, a graphics
// state /B sets), but not in the names it uses: twice the pages is no more
// work than looking those few names up on each page, and the content is
// copied once. Where a name it uses is each page's own, it is copied for
// each page, but the category whose names draw alike (the 200 fonts) is
// written once (beside the pages' own). Every sheet draws what its page
// draws.
TEST(pdf_direct_resources, pages_differing_beside_the_names_used_share_the_work_and_the_copy) {
    const struct {
        bound_by shape;
        const char* key;
        const char* marker;
    } users[] = {
        {bound_by::glyph, "/Subtype", "/Type3"},
        {bound_by::direct_glyph, "/Subtype", "/Type3"},
        {bound_by::soft_mask, "/Name", "/Group"},
        {bound_by::appearance, "/Name", "/Stamp"},
    };
    const struct {
        const char* name;
        page_differs differs;
        bool copied_per_page;
    } ways[] = {
        {"an image of their own", page_differs::own_image, false},
        {"a name of their own", page_differs::own_name, false},
        {"a graphics state of their own beside one reached at the second level", page_differs::second_level,
         false},
        {"an image of their own, drawn", page_differs::own_image_drawn, true},
    };
    const std::vector<viewer> viewers = installed_viewers();
    temp_folder dir;
    for (const auto& way : ways) {
        for (const auto& user : users) {
            SCOPED_TRACE(std::string(way.name) + ", used by " + user.marker);
            const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
            copier_work work[2];
            for (int i : {0, 1}) {
                const int pages = i ? 40 : 20;
                write_file(in, pages_binding_names_alike_pdf(pages, user.shape, way.differs));
                work[i] = impose_counting(in, out);
                const auto check = qpdf_check(out);
                EXPECT_TRUE(check.ok) << check.output;
                EXPECT_EQ(count_objects(out, user.key, user.marker), way.copied_per_page ? pages : 1)
                    << pages << " pages";
                // The pages' fonts, and those of the copy's own resources;
                // but a glyph font copied for each page is named by the
                // pages' fonts, which are then each page's own.
                const bool fonts_per_page = way.copied_per_page && user.shape != bound_by::soft_mask &&
                                            user.shape != bound_by::appearance;
                if (!fonts_per_page) {
                    EXPECT_LE(reachable_dictionaries_with(out, "/F199"), 2) << pages << " pages";
                }
            }
            if (!way.copied_per_page) {
                EXPECT_GE(work[0].names_resolved, 200u) << "the names used are followed";
                // each of the 20 pages more looks up the two names of its own categories
                EXPECT_LE(work[1].names_resolved, work[0].names_resolved + 20 * 2);
            }
            for (viewer v : viewers) {
                SCOPED_TRACE(viewer_name(v));
                for (int p : {1, 40}) {
                    const raster page = render_with(v, in, p, 36), sheet = render_with(v, out, p, 36);
                    EXPECT_LE(differing_pixels(page, sheet, 8), 0) << "page " << p;
                }
            }
        }
    }
}
