// tessarin_job in every module on pages whose boxes are too small to measure
// by: a crop box under a point falls back to the media box, no sheet is
// written under a point each way, and a refusal says why.
#include <gtest/gtest.h>

#include <functional>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/viewer_render.h"

using namespace test_support;

namespace {

// Settings that impose 600 × 800 point pages in each module; the sheet is
// typed in points where the module has one.
const char* const sheet_in_points = "pref_unit=pt\nsize_tol=1\nsh_wd=1300\nsh_ht=1700\nprt_wd=1280\n"
                                    "prt_ht=1680\ncut_marks=0\ncut_mark_color=0 0 0 1\n";

struct module_run {
    const char* module;
    std::string settings;
    const char* output; // file name; empty for the inspector
    std::string err;    // on success
};

std::vector<module_run> module_runs() {
    const std::string sheet = sheet_in_points;
    return {
        {"ups", sheet + "columns=2\nrows=2\n", "in_ups.pdf", ""},
        {"turn", sheet + "columns=2\nrows=2\n", "in_ups.pdf", ""},
        {"tumble", sheet + "columns=2\nrows=2\n", "in_ups.pdf", ""},
        {"single", sheet + "columns=2\nrows=2\nduplex=0\n", "in_single.pdf", ""},
        {"book", "pref_unit=pt\n", "in_imposed.pdf", "message: Imposed file in_imposed.pdf created.\n"},
        {"info", "pref_unit=pt\n", "", ""},
    };
}

// Four pages of 600 × 800 points, each with crop box `crop` and a red
// square round its centre.
void make_cropped_pdf(const std::string& path, const box& crop) {
    page_spec p;
    p.media = box{0, 0, 600, 800};
    p.crop = crop;
    p.marks.push_back({200, 300, 200, 200, {1, 0, 0}});
    make_pdf(path, std::vector<page_spec>(4, p));
}

} // namespace

TEST(tessarin_job_page_box, a_crop_box_under_a_point_either_way_measures_the_page_by_its_media_box) {
    const struct {
        const char* name;
        box crop;
    } crops[] = {
        {"0 high", {10, 20, 590, 20}},
        {"0.00001 high", {10, 20, 590, 20.00001}},
        {"0 wide", {10, 20, 10, 780}},
        {"0.00001 wide", {10, 20, 10.00001, 780}},
    };
    for (const module_run& m : module_runs()) {
        for (const auto& c : crops) {
            SCOPED_TRACE(std::string(m.module) + ", crop box " + c.name);
            temp_folder dir;
            make_cropped_pdf(dir.file("in.pdf"), c.crop);
            write_file(dir.file("job.txt"), m.settings);
            const auto r = job({m.module, dir.file("job.txt"), dir.file("in.pdf")});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, m.err);
            if (r.status != 0) continue;
            if (*m.output == '\0') {
                EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
                          "Page Size : 600.000 x 800.000 pt     Rotation : 0");
                continue;
            }
            const std::string out = dir.file(m.output);
            EXPECT_EQ(r.out, out + "\n");
            EXPECT_TRUE(qpdf_check(out).ok);
            for (int sheet = 1; sheet <= page_count(out); ++sheet) {
                const auto media = media_box(out, sheet);
                EXPECT_GE(media[2] - media[0], 1) << "sheet " << sheet;
                EXPECT_GE(media[3] - media[1], 1) << "sheet " << sheet;
                // Every copy is placed at the media box's size.
                const auto copies = placed_copies(parse_content(page_content(out, sheet)), 600, 800);
                EXPECT_FALSE(copies.empty()) << "sheet " << sheet;
                for (const placed_copy& copy : copies) {
                    EXPECT_NEAR(copy.right - copy.left, 600, 0.01) << "sheet " << sheet;
                    EXPECT_NEAR(copy.top - copy.bottom, 800, 0.01) << "sheet " << sheet;
                }
            }
            // Every reader opens the first sheet and shows each page's centre on it.
            const content_ops ops = parse_content(page_content(out, 1));
            for (const viewer v : installed_viewers()) {
                std::string messages;
                raster sheet;
                try {
                    sheet = render_with(v, out, 1, 9, &messages);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << viewer_name(v) << ": " << e.what() << " " << messages;
                    continue;
                }
                for (const placement& copy : ops.placements) {
                    const auto centre = copy.ctm.apply(300, 400);
                    EXPECT_EQ(sheet.pixel(centre[0], centre[1]), (rgb{255, 0, 0})) << viewer_name(v);
                }
            }
        }
    }
}

TEST(tessarin_job_page_box, a_page_without_a_media_box_is_refused_in_every_module_as_having_no_size) {
    for (const module_run& m : module_runs()) {
        SCOPED_TRACE(m.module);
        temp_folder dir;
        page_spec sized, boxless;
        sized.media = box{0, 0, 600, 800};
        boxless.media.reset(); // none of its own, none in the tree
        boxless.crop = box{0, 0, 600, 800};
        make_pdf(dir.file("in.pdf"), {sized, boxless, sized, sized});
        write_file(dir.file("job.txt"), m.settings);
        const auto r = job({m.module, dir.file("job.txt"), dir.file("in.pdf")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "message: Unable to open in.pdf as a PDF file.\nPage 2 has no page size.\n");
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt"}));
    }
}

// A sheet under a point each way is no page a reader opens: typed so in the
// modules that take a sheet size, or a book's sheet made of pages that small.
TEST(tessarin_job_page_box, a_sheet_under_a_point_is_refused_with_the_modules_sheet_message) {
    const std::string half_point = "pref_unit=pt\nsh_wd=0.5\nsh_ht=1700\nprt_wd=0.5\nprt_ht=1680\n";
    const std::string small = "message: Sheet size is small.\n";
    const box page{0, 0, 600, 800};
    const struct {
        const char* name;
        const char* module;
        std::string settings;
        box media;
        std::string err;
    } cases[] = {
        {"ups, 0.5 pt wide, counts typed", "ups", half_point + "columns=1\nrows=1\n", page, small},
        {"ups, a width that rounds to no points", "ups",
         "pref_unit=mm\nsh_wd=0.001\nsh_ht=500\nprt_wd=0.001\nprt_ht=480\ncolumns=1\nrows=1\n", page, small},
        {"single", "single", half_point + "columns=1\nrows=1\n", page, small},
        {"turn", "turn", half_point + "columns=2\nrows=1\n", page,
         "message: Cannot impose for Work and Turn on this sheet size.\n"},
        {"tumble", "tumble", half_point + "columns=1\nrows=2\n", page,
         "message: Cannot impose for Work and Tumble on this sheet size.\n"},
        {"book of pages 0.5 pt high", "book", "pref_unit=pt\n", {0, 0, 600, 0.5}, small},
        {"book, Ver, of pages 0.25 pt wide", "book", "pref_unit=pt\nhor=Ver\n", {0, 0, 0.25, 800}, small},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        page_spec p;
        p.media = c.media;
        p.label = " "; // no text: a label does not fit so small a page
        make_pdf(dir.file("in.pdf"), std::vector<page_spec>(4, p));
        write_file(dir.file("job.txt"), c.settings);
        const auto r = job({c.module, dir.file("job.txt"), dir.file("in.pdf")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt"}));
    }
}
