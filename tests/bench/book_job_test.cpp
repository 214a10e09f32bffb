// tessarin_job with the module book: a settings file named after the book
// window's controls in, the "_imposed.pdf" book or the engine's message out,
// and the summary the window shows.
#include <gtest/gtest.h>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

namespace {

using test_support::job;

// Writes an n-page PDF whose pages all share one media box, w by 800 points; equal page sizes keep
// the book module from refusing the file for mixed sizes.
void make_pages(const std::string& path, int n, double w = 600) {
    std::vector<test_support::page_spec> pages(static_cast<std::size_t>(n));
    for (auto& p : pages) p.media = test_support::box{0, 0, w, 800};
    test_support::make_pdf(path, pages);
}

} // namespace

// Each case runs tessarin_job book in a fresh folder and checks the exit status, standard error,
// and then either the imposed file or that nothing was written.
TEST(tessarin_job, imposes_books_and_prints_the_summary) {
    struct case_ {
        const char* name;
        std::string settings;
        std::vector<std::string> options;
        int pages;
        int status;
        std::string err;
        int sides;                   // when imposed
        std::array<double, 4> media; // of side 1
    };
    // Side counts follow from two pages per side: 8 pages of 600 by 800 with Hor give 4 sides of
    // 1200 by 800; 20 pages in sections of 8, 4 and 8 give 10; 7 pages get a blank added and
    // become 8, so again 4 sides.
    const case_ cases[] = {
        {"saddle stitch, Hor as the window opens",
         "",
         {},
         8,
         0,
         "message: Imposed file in_imposed.pdf created.\n",
         4,
         {0, 0, 1200, 800}},
        {"Ver with cut marks",
         "hor=Ver\ncut_marks=1\ncut_color=0 0 0 1\n",
         {},
         8,
         0,
         "message: Imposed file in_imposed.pdf created.\n",
         4,
         {0, 0, 622, 1622}},
        {"in sections",
         "sec_pages=8\nmin_pages=4\nodd_sec_no=1\nsec_mark=1\nsm_width=1\n",
         {},
         20,
         0,
         "message: Imposed file in_imposed.pdf created.\nSection details : 1x8,1x4,1x8\n",
         10,
         {0, 0, 1200, 800}},
        {"padding asked and answered",
         "",
         {},
         7,
         0,
         "question: Add a blank page at the end and proceed ?\n"
         "message: Imposed file in_imposed.pdf created.\n",
         4,
         {0, 0, 1200, 800}},
        {"padding declined",
         "",
         {"--no"},
         7,
         1,
         "question: Add a blank page at the end and proceed ?\n",
         0,
         {}},
        {"run check",
         "sec_pages=18\n",
         {},
         8,
         1,
         "message: Pages per section should be in multiples of 4.\n",
         0,
         {}},
        {"section sewn without remainder sections",
         "sec_pages=8\n",
         {},
         8,
         1,
         "message: Minimum pages per section should be in multiples of 4.\n",
         0,
         {}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::temp_folder dir;
        const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt"),
                          out = dir.file("in_imposed.pdf");
        make_pages(in, c.pages);
        // Every case starts with millimetres and a size tolerance of 1, and the case's own lines
        // are appended after these two.
        test_support::write_file(settings, "pref_unit=mm\nsize_tol=1\n" + c.settings);
        std::vector<std::string> args = c.options;
        // Options such as --no, which answers the padding question with no, go before the module
        // name; the settings file and input follow it.
        args.insert(args.end(), {"book", settings, in});
        const auto r = job(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // A refused job prints nothing on standard output and leaves only the two files the test
        // wrote.
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt"}));
            continue;
        }
        // On success standard output holds the written file's path on one line.
        EXPECT_EQ(r.out, out + "\n");
        EXPECT_EQ(test_support::page_count(out), c.sides);
        EXPECT_EQ(test_support::media_box(out, 1), c.media);
        EXPECT_TRUE(test_support::qpdf_check(out).ok);
    }
}

// Of three inputs the middle one mixes page sizes: the run goes on past it, prints both written
// paths, exits with 1, and the summary counts only the 2 written files.
TEST(tessarin_job, a_failed_book_does_not_stop_the_run_and_is_not_counted) {
    test_support::temp_folder dir;
    const std::string a = dir.file("a.pdf"), b = dir.file("b.pdf"), c = dir.file("c.pdf"),
                      settings = dir.file("job.txt");
    make_pages(a, 4);
    std::vector<test_support::page_spec> mixed(4);
    for (auto& p : mixed) p.media = test_support::box{0, 0, 600, 800};
    // A third page 700 wide instead of 600 is what makes the book module refuse b.
    mixed[2].media = test_support::box{0, 0, 700, 800};
    test_support::make_pdf(b, mixed);
    make_pages(c, 8);
    test_support::write_file(settings, "pref_unit=pt\nsize_tol=1\nhor=Hor\n");
    auto r = job({"book", settings, a, b, c});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dir.file("a_imposed.pdf") + "\n" + dir.file("c_imposed.pdf") + "\n");
    EXPECT_EQ(r.err, "message: Cannot impose files with different page sizes. Use Resize module to make all "
                     "pages the same size.\n"
                     "message: 2 files imposed.\n");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.pdf", "a_imposed.pdf", "b.pdf", "c.pdf",
                                                       "c_imposed.pdf", "job.txt"}));

    // The last file failing: no summary.
    r = job({"book", settings, a, b});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "message: Cannot impose files with different page sizes. Use Resize module to make all "
                     "pages the same size.\n");

    // `hor` is "Hor" or "Ver".
    test_support::write_file(settings, "hor=sideways\n");
    // An invalid hor value is a usage error with status 2 and the usage text, distinct from the
    // status 1 of a refused file.
    r = job({"book", settings, a});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: tessarin_job"), std::string::npos);
}
