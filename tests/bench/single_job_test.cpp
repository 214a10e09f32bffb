// tessarin_job single: the single-copy engine run as its window runs it, with
// the window's checks, the padding question and every message on standard
// error.
#include <gtest/gtest.h>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

namespace {

using test_support::job;

// A4 pages 2-up across an SRA3 sheet turned landscape, duplex, cut and stack.
const char* const sheet = "pref_unit=mm\n"
                          "size_tol=1\n"
                          "sh_wd=450\n"
                          "sh_ht=320\n"
                          "prt_wd=440\n"
                          "prt_ht=310\n"
                          "xg=5\n"
                          "duplex=1\n"
                          "cut_stack=1\n"
                          "cut_marks=1\n"
                          "bleed_length=3\n"
                          "bleed_offset=2\n"
                          "cut_mark_color=0 0 0 1\n"
                          "job_location=Bottom Right\n"
                          "job_desc_size=10\n";

// The copies on the first sheet of a job on four A4 pages with the sheet
// above and `extra`; empty, after a failure, when the job fails.
std::vector<test_support::placed_copy> first_sheet_copies(const std::string& extra) {
    test_support::temp_folder dir;
    const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt");
    test_support::make_a4_pdf(in, 4);
    test_support::write_file(settings, std::string(sheet) + extra);
    const auto r = job({"single", settings, in});
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.status != 0) return {};
    return test_support::placed_copies(
        test_support::parse_content(test_support::page_content(dir.file("in_single.pdf"), 1)), 595.28,
        841.89);
}

} // namespace

TEST(tessarin_job_single, imposes_each_file_asking_to_pad_the_last_sheet) {
    test_support::temp_folder dir;
    const std::string a = dir.file("a.pdf"), b = dir.file("b.pdf"), settings = dir.file("job.txt");
    test_support::make_a4_pdf(a, 6);
    test_support::make_a4_pdf(b, 8);
    test_support::write_file(settings, std::string(sheet) + "job_desc=[filename] [date] [pageof] [stack]\n");
    const auto r = job({"--date", "24-12-2030", "single", settings, a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.file("a_single.pdf") + "\n" + dir.file("b_single.pdf") + "\n");
    EXPECT_EQ(r.err, "question: Add 2 pages at end and proceed ?\n");
    // 6 pages and 2 blanks on 2 cells a side: 4 sides; the stack's first pile holds 1 … 4.
    const std::string out = dir.file("a_single.pdf");
    ASSERT_EQ(test_support::page_count(out), 4);
    EXPECT_EQ(test_support::media_box(out, 1), (std::array<double, 4>{0, 0, 1275.59, 907.09}));
    const auto ops = test_support::parse_content(test_support::page_content(out, 2));
    EXPECT_EQ(ops.placements.size(), 2u);
    EXPECT_EQ(ops.segments.size(), 12u); // outer cut marks of a 2 × 1 block
    EXPECT_NE(test_support::page_text(out, 2).find("a.pdf 24-12-2030 2 of 4 1"), std::string::npos)
        << test_support::page_text(out, 2);
    EXPECT_TRUE(test_support::qpdf_check(out).ok);
    EXPECT_TRUE(test_support::qpdf_check(dir.file("b_single.pdf")).ok);
}

TEST(tessarin_job_single, a_failed_file_is_reported_and_the_next_is_still_imposed) {
    struct case_ {
        const char* name;
        std::vector<std::string> options;
        std::string settings;
        std::string err;
    };
    const case_ cases[] = {
        {"padding declined", {"--no"}, sheet, "question: Add 2 pages at end and proceed ?\n"},
        {"sheet too small",
         {},
         std::string(sheet) + "columns=0\n",
         "message: Sheet size is small.\nmessage: Sheet size is small.\n"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::temp_folder dir;
        const std::string first = dir.file("first.pdf"), second = dir.file("second.pdf"),
                          settings = dir.file("job.txt");
        test_support::make_a4_pdf(first, 6);
        test_support::make_a4_pdf(second, 8);
        test_support::write_file(settings, c.settings);
        std::vector<std::string> args = c.options;
        for (const std::string& a : {std::string("single"), settings, first, second}) args.push_back(a);
        const auto r = job(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        const bool second_written = std::string(c.name) == "padding declined";
        EXPECT_EQ(r.out, second_written ? dir.file("second_single.pdf") + "\n" : "");
        EXPECT_EQ(test_support::file_exists(dir.file("first_single.pdf")), false);
        EXPECT_EQ(test_support::file_exists(dir.file("second_single.pdf")), second_written);
    }
}

TEST(tessarin_job_single, the_window_checks_come_before_any_file) {
    const std::pair<const char*, const char*> cases[] = {
        {"sh_ht=0\n", "message: Please specify Sheet size and Print area\n"},
        {"prt_wd=\n", "message: Please specify Sheet size and Print area\n"},
        {"prt_wd=451\n", "message: Improper Print area\n"},
        {"xg=5,abc\n", "message: Gutter X: \"abc\" is not a length.\n"},
        {"yg=in\n", "message: Gutter Y: \"in\" is not a length.\n"},
    };
    for (const auto& [extra, err] : cases) {
        SCOPED_TRACE(extra);
        test_support::temp_folder dir;
        const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt");
        test_support::make_a4_pdf(in, 4);
        test_support::write_file(settings, std::string(sheet) + extra);
        const auto r = job({"single", settings, in});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt"}));
    }
}

TEST(tessarin_job_single, a_gutter_takes_a_unit) {
    // Two A4 columns: the second stands a page's width and the gutter, in
    // points, right of the first.
    const std::pair<const char*, double> cases[] = {
        {"xg=1in\n", 72},
        {"xg=0.5 in,9\n", 36},
        {"xg=25.4\n", 72},
    };
    for (const auto& [extra, gutter] : cases) {
        SCOPED_TRACE(extra);
        const auto copies = first_sheet_copies(std::string("columns=2\nrows=1\n") + extra);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_NEAR(copies[1].left - copies[0].left, 595.28 + gutter, 0.01);
    }
}

TEST(tessarin_job_single, the_rotation_box_reads_rotate_while_a_count_is_given) {
    // Typed counts make the box "Rotate" and untick it; ticked again after
    // them, every page is turned a quarter. Without counts it is "Auto
    // Rotate", and A4 stays upright 2-up.
    const std::pair<const char*, int> cases[] = {
        {"columns=1\nrows=1\nauto_rotate=1\n", 90},
        {"auto_rotate=1\ncolumns=1\nrows=1\n", 0},
        {"auto_rotate=1\n", 0},
    };
    for (const auto& [extra, turn] : cases) {
        SCOPED_TRACE(extra);
        const auto copies = first_sheet_copies(extra);
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(copies[0].turn, turn);
    }
}
