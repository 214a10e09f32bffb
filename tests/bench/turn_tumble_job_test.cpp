// tessarin_job with the modules turn and tumble: a settings file in, the
// "_ups.pdf" sheets or the engine's message out.
#include <gtest/gtest.h>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

TEST(tessarin_job, runs_work_and_turn_and_work_and_tumble) {
    struct case_ {
        const char* module;
        int pages;
        int status;
        std::string err;
        int copies; // on the single sheet, when it succeeds
    };
    // A4 pages on a 500 × 700 mm sheet, typed 3 × 3: turn keeps 2 columns,
    // tumble 2 rows; 4 pages with Fill Blanks fill all 6 cells.
    const case_ cases[] = {
        {"turn", 4, 0, "", 6},
        {"tumble", 4, 0, "", 6},
        {"turn", 3, 1, "message: Page count is not even.\n", 0},
        {"tumble", 1, 1, "message: Page count is not even.\n", 0},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.pages));
        test_support::temp_folder dir;
        const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt");
        test_support::make_a4_pdf(in, c.pages);
        test_support::write_file(
            settings,
            "pref_unit=mm\nsize_tol=1\nsh_wd=500\nsh_ht=700\nprt_wd=480\nprt_ht=680\n"
            "columns=3\nrows=3\nfill_blanks=1\nsheet_centre=1\ncut_marks=0\ncut_mark_color=0 0 0 1\n");
        const auto r = test_support::job({c.module, settings, in});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, c.err);
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt"}));
            continue;
        }
        const std::string out = dir.file("in_ups.pdf");
        EXPECT_EQ(r.out, out + "\n");
        ASSERT_EQ(test_support::page_count(out), 1);
        const auto ops = test_support::parse_content(test_support::page_content(out, 1));
        EXPECT_EQ(ops.placements.size(), static_cast<std::size_t>(c.copies));
        EXPECT_EQ(ops.segments.size(), 1u); // the sheet centre line
        EXPECT_TRUE(test_support::qpdf_check(out).ok);
    }
}
