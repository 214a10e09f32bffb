// A single-copy run as a whole: the every-page size check, the status texts,
// every failure exit leaving no file, and the output's storage and validity.
#include <filesystem>
#include <functional>

#include "single_fixture.h"
#include "support/engine_fixtures.h"

namespace fs = std::filesystem;

using test_support::page_spec;

namespace {

// The rotation is set only when it is non-zero, so an upright page keeps the spec's default.
page_spec page(double w, double h, double rotate = 0) {
    page_spec p;
    p.media = test_support::box{0, 0, w, h};
    if (rotate != 0) p.rotate = rotate;
    return p;
}

// The message text is compared word for word, including its wording.
const char* const different_sizes =
    "Cannot impose pages with different page sizes. Please use Scale of Resize module to set it right.";

} // namespace

class single_run : public single_fixture {
protected:
    // With a 1 × 1 grid each page fills its own side, so the output's page count equals the
    // input's.
    single_run() { s.columns = s.rows = "1"; }
};

TEST_F(single_run, every_page_must_match_page_1_within_the_tolerance) {
    struct size_case {
        const char* name;
        double tolerance;
        std::vector<page_spec> pages;
        bool ok;
    };
    // A crop box under 1 point wide is passed over and the page is measured by its 200 × 300 media
    // box, so it matches page 1. A crop 1 point wide counts, and the page measures 1 × 300.
    page_spec narrow_crop = page(200, 300);
    narrow_crop.crop = test_support::box{0, 0, 0.8, 100}; // measured by its media box
    page_spec one_point_crop = page(200, 300);
    one_point_crop.crop = test_support::box{0, 0, 1, 300}; // measured by its crop box
    // With a tolerance of 1, a width of 201 passes and 201.01 fails. The third page at 202 fails
    // because it is compared with page 1, not with its neighbour. Turning a 300 × 200 page by 90,
    // -90 or 270 shows it as 200 × 300, while 180 leaves it landscape.
    const size_case cases[] = {
        {"half a point wider", 1, {page(200, 300), page(200.5, 300)}, true},
        {"exactly the tolerance wider", 1, {page(200, 300), page(201, 300)}, true},
        {"exactly the tolerance taller", 1, {page(200, 300), page(200, 299)}, true},
        {"just over the tolerance", 1, {page(200, 300), page(201.01, 300)}, false},
        {"no tolerance, exact size", 0, {page(200, 300), page(200, 300)}, true},
        {"no tolerance, a little wider", 0, {page(200, 300), page(200.01, 300)}, false},
        {"drift is measured from page 1", 1, {page(200, 300), page(201, 300), page(202, 300)}, false},
        {"a landscape page turned by 90", 0, {page(200, 300), page(300, 200, 90)}, true},
        {"a landscape page turned by -90", 0, {page(200, 300), page(300, 200, -90)}, true},
        {"a landscape page turned by 270", 0, {page(200, 300), page(300, 200, 270)}, true},
        {"a landscape page turned by 180", 0, {page(200, 300), page(300, 200, 180)}, false},
        {"a crop box under 1 point wide", 0, {page(200, 300), narrow_crop}, true},
        {"a crop box 1 point wide", 0, {page(200, 300), one_point_crop}, false},
    };
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.name);
        // size_tol is global, so each case sets it before its run.
        Module1::size_tol = c.tolerance;
        answers.messages.clear();
        test_support::make_pdf(in, c.pages);
        EXPECT_EQ(engine.write_pdf(s, in, observer), c.ok);
        if (c.ok) {
            EXPECT_TRUE(answers.messages.empty());
            EXPECT_EQ(test_support::page_count(out), static_cast<int>(c.pages.size()));
            expect_valid_output();
        } else {
            EXPECT_EQ(answers.messages, std::vector<std::string>{different_sizes});
            expect_no_output();
        }
    }
}

TEST_F(single_run, failures_show_one_message_and_leave_no_file) {
    struct failure_case {
        const char* name;
        std::function<void(const std::string& path, job_settings&)> set;
        std::string message;
    };
    // Wraps a settings change around a valid two-page A4 input, so the failure can come only from
    // the settings.
    const auto with = [](std::function<void(job_settings&)> f) {
        return [f](const std::string& path, job_settings& s) {
            test_support::make_a4_pdf(path, 2);
            f(s);
        };
    };
    const failure_case cases[] = {
        {"not a PDF", [](const std::string& p, job_settings&) { test_support::write_file(p, "hello"); },
         "Unable to open in.pdf as a PDF file.\nThe file is not a PDF document."},
        {"no pages", [](const std::string& p, job_settings&) { test_support::make_zero_page_pdf(p); },
         "Unable to open in.pdf as a PDF file.\nThe PDF document has no pages."},
        {"password-protected",
         [](const std::string& p, job_settings&) { test_support::make_encrypted_pdf(p, "pw"); },
         "Unable to open in.pdf as a PDF file.\nThe PDF document is protected by a password."},
        {"a page of zero size",
         [](const std::string& p, job_settings&) {
             test_support::make_pdf(p, {page(200, 300), page(0, 300)});
         },
         "Unable to open in.pdf as a PDF file.\nPage 2 has a width or height of zero."},
        {"no input file", [](const std::string&, job_settings&) {},
         "Unable to open in.pdf as a PDF file.\nThe file cannot be opened: No such file or directory."},
        {"zero columns", with([](job_settings& s) { s.columns = "0"; }), "Sheet size is small."},
        {"negative rows", with([](job_settings& s) { s.rows = "-1"; }), "Sheet size is small."},
        {"a count that is no number", with([](job_settings& s) { s.columns = "x"; }), "Sheet size is small."},
        {"a page wider than the print area",
         [](const std::string& p, job_settings& s) {
             // 600 points is wider than the print area, and with both counts empty the fitted grid
             // finds no cell while rotation is off.
             test_support::make_pdf(p, {page(600, 100), page(600, 100)});
             s.columns = s.rows = "";
         },
         "Sheet size is small."},
        {"a typed grid past the cell limit", with([](job_settings& s) {
             s.columns = "1000";
             s.rows = "1000";
         }),
         "Sheet size is small."},
        {"pages of different sizes",
         [](const std::string& p, job_settings&) {
             test_support::make_pdf(p, {page(200, 300), page(300, 300)});
         },
         different_sizes},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no input, so "no input file" needs only a setter that does
        // nothing.
        fs::remove(in);
        // Each case changes a copy, so no setting carries over to the next case.
        job_settings js = s;
        c.set(in, js);
        test_support::write_file(out, "an older output"); // removed whatever happens
        answers.messages.clear();
        EXPECT_FALSE(engine.write_pdf(js, in, observer));
        EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(Module1::pdfo->has_output());
        // A failed job must also end the job state that a run holds.
        EXPECT_FALSE(Module1::job_running());
    }
    // A page wider than the print area fits turned.
    test_support::make_pdf(in, {page(600, 100), page(600, 100)});
    s.columns = s.rows = "";
    s.auto_rotate = true;
    EXPECT_TRUE(run());
    EXPECT_EQ(engine.pmode, "l");
}

TEST_F(single_run, an_old_output_that_cannot_be_removed_stops_before_any_document) {
    make_pages(1, 200, 300);
    // A non-empty directory at the output path cannot be deleted, so the run must stop before it
    // opens any document.
    fs::create_directory(out);
    test_support::write_file(out + "/keep", "x");
    EXPECT_FALSE(engine.write_pdf(s, in, observer));
    ASSERT_EQ(answers.messages.size(), 1u);
    // rfind at position 0 tests only the prefix, because the I/O error code that follows varies.
    EXPECT_EQ(answers.messages[0].rfind("Unable to delete existing in_single.pdf\nI/O Error Code : ", 0), 0u)
        << answers.messages[0];
    EXPECT_TRUE(fs::exists(out + "/keep"));
    EXPECT_FALSE(Module1::pdfo->has_output());
}

TEST_F(single_run, a_failed_write_is_reported_and_leaves_no_partial_file) {
    make_pages(2, 200, 300);
    test_support::blocking_observer blocker;
    blocker.target = out;
    EXPECT_FALSE(engine.write_pdf(s, in, blocker));
    EXPECT_EQ(answers.messages, std::vector<std::string>{"Unable to write in_single.pdf."});
    // Afterwards the output path is still a directory whose entry is "keep", so no partial PDF
    // took its place.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "in_single.pdf"}));
    EXPECT_EQ(fs::directory_iterator(out)->path().filename(), "keep");
    EXPECT_FALSE(Module1::pdfo->has_output());
}

TEST_F(single_run, a_job_shows_its_status_texts_stores_each_page_once_and_writes_a_valid_file) {
    // 9 pages on 2 × 2, duplex, cut and stack: 7 blanks, 4 sides.
    make_pages(9, 200, 300);
    s.columns = s.rows = "2";
    s.duplex = true;
    s.cut_stack = true;
    s.cut_marks = true;
    s.bleed_length = "5";
    s.job_desc = "[filename] [pageof]";
    s.opa = true;
    s.opa_dia = "6";
    ASSERT_TRUE(run());
    // The captions come in the order of the engine's three stages.
    EXPECT_EQ(observer.captions,
              (std::vector<std::string>{"Reading page sizes.", "Laying out pages.", "Writing Imposed PDF"}));
    EXPECT_FALSE(observer.progress_shown);
    EXPECT_EQ(test_support::page_count(out), 4);
    for (int side = 1; side <= 4; ++side)
        EXPECT_EQ(test_support::media_box(out, side), (std::array<double, 4>{0, 0, 600, 800}));
    // Nine form XObjects for 9 pages show that each input page is stored once, although the stacks
    // reuse it across sides, and that the 7 blanks add none.
    EXPECT_EQ(test_support::form_xobject_count(out), 9);
    EXPECT_EQ(Module1::pref_unit, "mm"); // the job's unit held only for the job
}

TEST_F(single_run, a_page_carrying_a_rotation_is_placed_upright_as_a_viewer_shows_it) {
    // Landscape 300 × 200 turned by 90 shows as 200 × 300; its red corner at
    // the media box's lower left shows at the upper left.
    page_spec p = page(300, 200, 90);
    // A 40 × 40 red square at the media box's origin marks the corner to follow once the page is
    // turned.
    p.marks.push_back({0, 0, 40, 40, {1, 0, 0}});
    test_support::make_pdf(in, {p});
    ASSERT_TRUE(run());
    const auto placed_pages = placed(1);
    ASSERT_EQ(placed_pages.size(), 1u);
    EXPECT_NEAR(placed_pages[0].right - placed_pages[0].left, 200, single_test::eps);
    EXPECT_NEAR(placed_pages[0].top - placed_pages[0].bottom, 300, single_test::eps);
    const test_support::rendered_page img(out, 1, 36);
    // The placed page is 300 points tall, so its top edge lies at the bottom margin plus 300. The
    // red corner is sampled 10 points inside the upper left and must be absent at the lower left.
    const double left = engine.plm, top = engine.pbm + 300;
    EXPECT_EQ(img.pixel(left + 10, top - 10), (test_support::rgb{255, 0, 0}));
    EXPECT_NE(img.pixel(left + 10, engine.pbm + 10), (test_support::rgb{255, 0, 0}));
}
