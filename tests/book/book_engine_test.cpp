// The book engines from input file to imposed file: planning and page order as
// they reach the sheets, the questions asked, the frame's failures.
#include <filesystem>
#include <functional>

#include "book_fixture.h"
#include "support/engine_fixtures.h"

namespace fs = std::filesystem;

// Runs book_engine end to end through book_fixture. Each test fills the fixture's settings s,
// writes input pages to in, runs an engine and reads back the output file out, the questions and
// messages gathered in answers, and the captions in observer. The fixture lives across a test's
// case loop, so looping tests reset s, answers and the engine they copy from before each case.
// Failure tests also check that no output file remains and that Module1's shared output and job
// state are cleared, so a later job can run.
class book_engine_test : public book_fixture {};

TEST_F(book_engine_test, sheet_sides_carry_the_pages_of_each_binding) {
    struct case_ {
        const char* name;
        int pages;
        std::function<void(book_settings&)> set;
        std::vector<std::string> questions;
        // Each side is written as its two page numbers, sides separated by spaces; 0 is a blank
        // page added by padding.
        const char* sides;
        const char* details;
    };
    const auto none = [](book_settings&) {};
    const auto ver = [](book_settings& s) { s.hor = false; };
    // Worked padding: 6 pages in Hor take the 8-page order 8,1 2,7 6,3 4,5 with slots 7 and 8
    // blank, giving 0,1 2,0 6,3 4,5. With before_last, page 6 moves to slot 8 and slots 6 and 7
    // are blank: 6,1 2,0 0,3 4,5. Sewn 18 pages with sections of 8 and a minimum of 4 give 8, a
    // 4-page remainder second and 8 holding pages 13 to 20, whose missing 19 and 20 print as 0.
    const case_ cases[] = {
        {"saddle stitch, 8 pages, Hor", 8, none, {}, "8,1 2,7 6,3 4,5", ""},
        {"saddle stitch, 8 pages, Ver", 8, ver, {}, "1,8 7,2 3,6 5,4", ""},
        {"saddle stitch padded at the end",
         6,
         none,
         {"Add 2 blank pages at the end and proceed ?"},
         "0,1 2,0 6,3 4,5",
         ""},
        {"Ver padded at the end",
         7,
         ver,
         {"Add a blank page at the end and proceed ?"},
         "1,0 7,2 3,6 5,4",
         ""},
        {"blanks before the last page, nothing asked",
         6,
         [](book_settings& s) { s.before_last = true; },
         {},
         "6,1 2,0 0,3 4,5",
         ""},
        {"Ver with blanks before the last page",
         6,
         [](book_settings& s) {
             s.hor = false;
             s.before_last = true;
         },
         {},
         "1,6 0,2 3,0 5,4",
         ""},
        {"section sewn: remainder before the last section",
         18,
         [](book_settings& s) {
             s.sec_pages = "8";
             s.min_pages = "4";
             s.odd_sec_no = "1";
         },
         {"Add 2 blank pages at the end and proceed ?"},
         "8,1 2,7 6,3 4,5 12,9 10,11 0,13 14,0 18,15 16,17",
         "1x8,1x4,1x8"},
        {"section sewn: odd_sec_no empty puts the remainder last",
         12,
         [](book_settings& s) {
             s.sec_pages = "8";
             s.min_pages = "4";
         },
         {},
         "8,1 2,7 6,3 4,5 12,9 10,11",
         "1x8,1x4,0x8"},
        {"section sewn: a file shorter than one section",
         8,
         [](book_settings& s) {
             s.sec_pages = "16";
             s.min_pages = "4";
             s.odd_sec_no = "1";
         },
         {},
         "4,1 2,3 8,5 6,7",
         "0x16,2x4,0x16"},
        {"custom sections, capital X",
         8,
         [](book_settings& s) { s.custom_sec = "2X4"; },
         {},
         "4,1 2,3 8,5 6,7",
         "2x4"},
        {"a fractional section size counts its whole part: every page once",
         32,
         [](book_settings& s) {
             s.sec_pages = "16.9";
             s.min_pages = "4";
             s.odd_sec_no = "1";
         },
         {},
         "16,1 2,15 14,3 4,13 12,5 6,11 10,7 8,9 32,17 18,31 30,19 20,29 28,21 22,27 26,23 24,25",
         "2x16"},
        {"custom sections past the end of the file are blanks",
         5,
         [](book_settings& s) {
             s.custom_sec = "1x8";
             s.sec_pages = "16"; // a custom list wins
         },
         {},
         "0,1 2,0 0,3 4,5",
         "1x8"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh book_settings per case, so a setter from an earlier case cannot leak into this
        // one; units are points throughout.
        s = book_settings{};
        s.unit = "pt";
        c.set(s);
        make_pages(c.pages);
        // Cleared here, or questions and messages from earlier cases would still be in the lists
        // compared below.
        answers.questions.clear();
        answers.messages.clear();
        book_engine e;
        // On failure the messages collected so far are printed to show why the run stopped.
        ASSERT_TRUE(run(e)) << ::testing::PrintToString(answers.messages);
        // Gives the fixture's engine this run's m and half before sides_text is compared.
        engine.m = e.m;
        engine.half = e.half;
        EXPECT_EQ(answers.questions, c.questions);
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_EQ(sides_text(), c.sides);
        EXPECT_EQ(e.sec_details, c.details);
        // The output must pass qpdf's structural check in every binding, not only have the right
        // page order.
        EXPECT_TRUE(test_support::qpdf_check(out).ok);
        // Each input page is stored once however often it is placed.
        EXPECT_LE(test_support::form_xobject_count(out), c.pages);
    }
}

// Four pages in Hor make one 4-page section starting at page 1, laid out as the two sides 4,1 and
// 2,3.
TEST_F(book_engine_test, the_hor_engine_keeps_its_side_list) {
    make_pages(4);
    ASSERT_TRUE(run());
    EXPECT_EQ(engine.ipage, (std::vector<std::string>{"4,1", "2,3"}));
    EXPECT_EQ(engine.section_starts, std::vector<int>{1});
    EXPECT_EQ(engine.section_sizes, std::vector<double>{4});
}

TEST_F(book_engine_test, every_failure_reports_once_returns_false_and_leaves_no_file) {
    struct case_ {
        const char* name;
        std::function<void(book_engine_test&)> prepare;
        std::function<void(book_settings&)> set;
        std::vector<std::string> messages;
    };
    // Returns a prepare step that writes n plain pages to the input.
    const auto pages = [](int n) { return [n](book_engine_test& f) { f.make_pages(n); }; };
    const auto none = [](book_settings&) {};
    // Every unreadable-input message starts with this line, followed by the reason.
    const std::string unreadable = "Unable to open in.pdf as a PDF file.\n";
    // The padding case expects no message: declining the question stops the run without reporting
    // anything.
    const case_ cases[] = {
        {"not a PDF",
         [](book_engine_test& f) { test_support::write_file(f.in, "not a pdf"); },
         none,
         {unreadable + "The file is not a PDF document."}},
        {"password-protected",
         [](book_engine_test& f) { test_support::make_encrypted_pdf(f.in, "secret"); },
         none,
         {unreadable + "The PDF document is protected by a password."}},
        {"no pages",
         [](book_engine_test& f) { test_support::make_zero_page_pdf(f.in); },
         none,
         {unreadable + "The PDF document has no pages."}},
        {"no answer to the padding", pages(6), [](book_settings& s) { s.hor = true; }, {}},
        {"a section count of no pages",
         pages(8),
         [](book_settings& s) { s.custom_sec = "0x8"; },
         {"No pages to impose."}},
        {"custom sections that leave the last pages out",
         pages(12),
         [](book_settings& s) { s.custom_sec = "2X4"; },
         {"Pages 9 to 12 would be left out of the book: the sections hold fewer pages than the file."}},
        {"a custom item without pages",
         pages(8),
         [](book_settings& s) { s.custom_sec = "1x8,2x0"; },
         {"Pages/Section should be in multiples of 4."}},
        {"section sewn with remainder sections of no page",
         pages(8),
         [](book_settings& s) {
             s.sec_pages = "16";
             s.min_pages = "0";
         },
         {"Minimum pages per section should be in multiples of 4."}},
        {"section sewn with min_pages empty",
         pages(8),
         [](book_settings& s) { s.sec_pages = "8"; },
         {"Minimum pages per section should be in multiples of 4."}},
        {"creep narrowing a page away, Hor",
         pages(8),
         [](book_settings& s) {
             s.thick = "600";
             s.creep_scale = true;
         },
         {"Creep value is too large for this page size."}},
        {"creep narrowing a page away, Ver",
         pages(8),
         [](book_settings& s) {
             s.hor = false;
             s.thick = "800";
             s.creep_scale = true;
         },
         {"Creep value is too large for this page size."}},
        {"a book of more blank pages than anyone prints",
         pages(8),
         [](book_settings& s) { s.custom_sec = "1x4,1000000x4"; },
         {"Too many pages for one book."}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so each prepare step starts with no input file.
        fs::remove(in);
        // An older output is planted so the check below can see whether a failure touched it.
        test_support::write_file(out, "an older output");
        c.prepare(*this);
        s = book_settings{};
        s.unit = "pt";
        c.set(s);
        answers.messages.clear();
        // One queued answer, no, is enough for the one padding question a failing case can ask.
        answers.answers.assign(1, false);
        book_engine e;
        EXPECT_FALSE(run(e));
        EXPECT_EQ(answers.messages, c.messages);
        // A refusal of the settings comes before the older output is touched.
        if (fs::exists(out)) {
            EXPECT_EQ(test_support::read_file(out), "an older output");
        }
        // Removed here so expect_no_output reports only a file this run wrote.
        fs::remove(out);
        expect_no_output();
        EXPECT_FALSE(Module1::pdfo->has_output());
        EXPECT_FALSE(Module1::job_running());
    }
    // A plain 4-page run after all the failures must still succeed, showing no failure left state
    // behind that blocks the next job.
    s = book_settings{};
    make_pages(4);
    EXPECT_TRUE(run());
}

TEST_F(book_engine_test, page_sizes_are_checked_as_displayed_against_page_1) {
    struct case_ {
        const char* name;
        std::vector<test_support::page_spec> pages;
        bool ok;
    };
    // Builds a page with only a media box of w × h points at the origin.
    const auto page = [](double w, double h) {
        test_support::page_spec p;
        p.media = test_support::box{0, 0, w, h};
        return p;
    };
    // Returns a changed copy of p, leaving the shared page p untouched for later cases.
    const auto with = [](test_support::page_spec p, std::function<void(test_support::page_spec&)> f) {
        f(p);
        return p;
    };
    const auto p = page(600, 800);
    // With a tolerance of 1 point, 601 against 600 passes and 601.01 fails. A crop box 0.5 point
    // wide is ignored, so the page measures 600 × 800, while a crop box 1 point wide is used and
    // measures 1 × 800. An 800 × 600 page turned by 90 or -90 displays as 600 × 800 and matches,
    // but 180 keeps 800 × 600.
    const case_ cases[] = {
        {"a difference equal to the tolerance passes", {p, page(601, 800), p, page(600, 799)}, true},
        {"0.01 point more fails", {p, p, page(601.01, 800), p}, false},
        {"a crop box under 1 point wide falls back to the media box",
         {p, with(page(600, 800),
                  [](auto& q) {
                      q.crop = test_support::box{0, 0, 0.5, 300};
                  })},
         true},
        {"a crop box 1 point wide is used",
         {p, with(page(600, 800),
                  [](auto& q) {
                      q.crop = test_support::box{0, 0, 1, 800};
                  })},
         false},
        {"page 1 turned by 90, the others lying",
         {with(page(800, 600), [](auto& q) { q.rotate = 90; }), p, p, p},
         true},
        {"-90 turns like 270", {p, with(page(800, 600), [](auto& q) { q.rotate = -90; })}, true},
        {"180 keeps the measured size", {p, with(page(800, 600), [](auto& q) { q.rotate = 180; })}, false},
    };
    // size_tol is Module1 state, so it is set here for every case.
    Module1::size_tol = 1;
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::make_pdf(in, c.pages);
        answers.messages.clear();
        // Blanks before the last page are added without a question, as the first test shows, so
        // the two-page cases are padded without needing an answer.
        s.before_last = true;
        book_engine e;
        EXPECT_EQ(run(e), c.ok);
        if (c.ok) {
            EXPECT_TRUE(answers.messages.empty());
            EXPECT_TRUE(test_support::qpdf_check(out).ok);
        } else {
            // A mismatch is refused with this one message and leaves no output.
            EXPECT_EQ(answers.messages,
                      std::vector<std::string>{"Cannot impose files with different page sizes. Use Resize "
                                               "module to make all pages the same size."});
            expect_no_output();
        }
    }
}

TEST_F(book_engine_test, a_page_turned_by_minus_90_is_placed_upright) {
    std::vector<test_support::page_spec> pages(4);
    // Every page is 800 × 600 and turned a quarter, -90 or 270, so each displays as 600 × 800.
    for (auto& p : pages) p.media = test_support::box{0, 0, 800, 600};
    pages[1].rotate = -90;
    pages[0].rotate = pages[2].rotate = pages[3].rotate = 270;
    test_support::make_pdf(in, pages);
    ASSERT_TRUE(run());
    // Every page is turned the same way: one turned form per page, drawn upright.
    const auto copies = test_support::placed_copies(ops(1), 600, 800);
    ASSERT_EQ(copies.size(), 2u);
    // The placed width is 600, the page's displayed width, not its measured 800.
    EXPECT_NEAR(copies[0].right - copies[0].left, 600, 0.01);
    EXPECT_EQ(test_support::count_objects(out, "/Subtype", "/Form"), 8);
    EXPECT_TRUE(test_support::qpdf_check(out).ok);
}

TEST_F(book_engine_test, output_name_captions_and_an_older_output) {
    struct case_ {
        const char* input;
        const char* output;
    };
    // The name is the input's stem with _imposed.pdf: a.pdf.pdf gives a_imposed.pdf, book gives
    // book_imposed.pdf and Book.PDF gives Book_imposed.pdf.
    const case_ cases[] = {
        {"a.pdf.pdf", "a_imposed.pdf"}, {"book", "book_imposed.pdf"}, {"Book.PDF", "Book_imposed.pdf"}};
    for (const case_& c : cases) {
        in = dir.file(c.input);
        make_pages(4);
        // An older file at the output name is replaced: the run succeeds and the new file holds
        // the 2 imposed sheets.
        test_support::write_file(dir.file(c.output), "older");
        observer.captions.clear();
        book_engine e;
        ASSERT_TRUE(run(e));
        EXPECT_EQ(e.pdf_out, dir.file(c.output));
        EXPECT_EQ(test_support::page_count(e.pdf_out), 2);
        // The progress captions come in this order and appear once each per run.
        EXPECT_EQ(observer.captions, (std::vector<std::string>{"Checking page sizes.", "Laying out pages.",
                                                               "Writing imposed PDF"}));
    }
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(book_engine_test, an_old_output_that_cannot_be_removed_stops_before_any_document) {
    make_pages(4);
    // A directory that is not empty stands at the output name, so removing the old output fails.
    fs::create_directory(out);
    test_support::write_file(out + "/keep", "x");
    EXPECT_FALSE(run());
    ASSERT_EQ(answers.messages.size(), 1u);
    // Only the start of the message is fixed; the error code that follows depends on the system.
    EXPECT_EQ(answers.messages[0].rfind("Unable to delete existing in_imposed.pdf\nI/O Error Code : ", 0), 0u)
        << answers.messages[0];
    // The directory and its content are left in place, and no output document is begun.
    EXPECT_TRUE(fs::exists(out + "/keep"));
    EXPECT_FALSE(Module1::pdfo->has_output());
}

TEST_F(book_engine_test, a_failed_write_is_reported_and_leaves_no_partial_file) {
    make_pages(8);
    test_support::blocking_observer blocker;
    // The blocker is aimed at the output path, so writing the imposed file fails.
    blocker.target = out;
    // write_pdf_hor is called directly, so this failure comes from the write step alone.
    EXPECT_FALSE(engine.write_pdf_hor(s, in, blocker));
    EXPECT_EQ(answers.messages, std::vector<std::string>{"Unable to write in_imposed.pdf."});
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "in_imposed.pdf"}));
    // The first entry under the output path is keep, so no partial PDF was left there.
    EXPECT_EQ(fs::directory_iterator(out)->path().filename(), "keep");
    EXPECT_FALSE(Module1::pdfo->has_output());
}
