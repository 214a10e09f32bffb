/*
 * Runs tessarin_job as its own program and checks its exit status, its standard output and error,
 * and the files it leaves. A good ups run writes one output per input and prints each output's
 * path on its own line. An engine message ends the run with status 1 at the first failing input,
 * and no file is written for it or for any later input. A bad command line or settings file ends
 * it with status 2 and the usage text, also writing nothing.
 */
#include <gtest/gtest.h>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

namespace {

using test_support::job;

// The first line ends in \r\n and another in a lone \r. The expected 500 × 700 mm media box shows
// that both sh_wd and sh_ht were read, so each ending splits lines.
const char* const sheet = "pref_unit=mm\r\n"
                          "size_tol=1\n"
                          "sh_wd=500\rsh_ht=700\n"
                          "prt_wd=480\n"
                          "prt_ht=680\n"
                          "columns=2\n"
                          "rows=2\n"
                          "duplex=1\n"
                          "cut_marks=1\n"
                          "bleed_length=2\n"
                          "bleed_offset=1\n"
                          "cut_mark_color=0 0 0 1\n";

} // namespace

TEST(tessarin_job, runs_the_ups_engine_from_a_settings_file) {
    test_support::temp_folder dir;
    const std::string a = dir.file("a.pdf"), b = dir.file("b.pdf"), settings = dir.file("job.txt");
    test_support::make_a4_pdf(a, 2);
    test_support::make_a4_pdf(b, 1);
    test_support::write_file(settings, std::string(sheet) + "job_desc=[filename] [date] [pageof]\n");
    const auto r = job({"--date", "24-12-2030", "ups", settings, a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    // Each output sits beside its input as <stem>_ups.pdf, listed in the order the inputs were
    // given.
    EXPECT_EQ(r.out, dir.file("a_ups.pdf") + "\n" + dir.file("b_ups.pdf") + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(test_support::page_count(dir.file("a_ups.pdf")), 2);
    // Sizes in mm become points at 72/25.4: 500 mm gives 1417.32 and 700 mm gives 1984.25.
    EXPECT_EQ(test_support::media_box(dir.file("a_ups.pdf"), 1),
              (std::array<double, 4>{0, 0, 1417.32, 1984.25}));
    const auto ops = test_support::parse_content(test_support::page_content(dir.file("a_ups.pdf"), 2));
    EXPECT_EQ(ops.placements.size(), 4u);
    EXPECT_EQ(ops.segments.size(), 16u); // outer cut marks of a 2 × 2 grid
    const std::string text = test_support::page_text(dir.file("a_ups.pdf"), 2);
    // On page 2 of a two-page input, job_desc's fields expand to the input's file name, the --date
    // value and "2 of 2".
    EXPECT_NE(text.find("a.pdf 24-12-2030 2 of 2"), std::string::npos) << text;
    EXPECT_TRUE(test_support::qpdf_check(dir.file("b_ups.pdf")).ok);
}

TEST(tessarin_job, prints_the_engines_messages_and_stops_at_the_failing_file) {
    struct case_ {
        const char* name;
        std::string settings;
        std::vector<double> widths;
        std::string err;
    };
    // columns=0 leaves no room on the sheet. Widths 595.28 and 600 give a page pair whose sizes
    // differ.
    const case_ cases[] = {
        {"sheet too small",
         std::string(sheet) + "columns=0\n",
         {595.28, 595.28},
         "message: Sheet size is small.\n"},
        {"page pair differs", sheet, {595.28, 600}, "message: Pages 1 and 2 are of different sizes.\n"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::temp_folder dir;
        const std::string in = dir.file("in.pdf"), later = dir.file("later.pdf"),
                          settings = dir.file("job.txt");
        std::vector<test_support::page_spec> pages;
        for (double w : c.widths) {
            test_support::page_spec p;
            p.media = test_support::box{0, 0, w, 841.89};
            pages.push_back(p);
        }
        test_support::make_pdf(in, pages);
        test_support::make_a4_pdf(later, 2);
        test_support::write_file(settings, c.settings);
        // later.pdf is valid, but it is listed after the failing input.
        const auto r = job({"ups", settings, in, later});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        // Neither input gets an output, so the run stops at the failing file without a partial
        // result.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt", "later.pdf"}));
    }
}

TEST(tessarin_job, refuses_bad_command_lines_and_settings) {
    test_support::temp_folder dir;
    const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt");
    test_support::make_a4_pdf(in, 1);
    test_support::write_file(settings, "sh_wd=320\nno_such_control=1\n");
    // In order, the command lines lack an input, name an unknown module, use settings holding
    // no_such_control, name a missing settings file, and end with --date and no value.
    const std::vector<std::vector<std::string>> bad = {
        {"ups", settings},
        {"nosuchmodule", settings, in},
        {"ups", settings, in},
        {"ups", dir.file("missing.txt"), in},
        {"ups", settings, in, "--date"},
    };
    for (const auto& args : bad) {
        const auto r = job(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: tessarin_job"), std::string::npos);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt"}));
}
