/*
 * Tests Module1 and FileTypes1 helpers without a window: dialog calls routed to a scripted
 * handler, date text, repetition, line-end handling, "1"/"0" flags, case-insensitive search and
 * replace, CMYK parsing with the named colour table, and the file-type table with its filters.
 * Only the dialog test installs scripted_dialogs, through scoped_dialog_handler, so queued answers
 * are consumed in order. The date test fixes a date, then clears it with an empty string. Chooser
 * patterns are checked with fnmatch without flags, so letter case must be covered in the patterns
 * themselves.
 */
#include "foundation/dialogs.h"
#include "foundation/file_types.h"
#include "foundation/module1.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <sstream>

#include <string>
#include <vector>

namespace {

using list = std::vector<std::string>;

TEST(helpers, questions_go_through_the_dialog_seam) {
    scripted_dialogs d;
    scoped_dialog_handler h(d);
    // Answers are consumed in order by confirm and clarification alike. Both record their
    // question, while msg_box records only into messages.
    d.answers = {true, false, false, true};
    EXPECT_TRUE(Module1::confirm("Save Preferences ?"));
    EXPECT_FALSE(Module1::confirm("Save Preferences ?"));
    EXPECT_FALSE(Module1::clarification("There are Open Windows. Do you wish to close them and logout?"));
    EXPECT_TRUE(Module1::clarification("Again ?"));
    Module1::msg_box("Improper Print area");
    EXPECT_EQ(d.questions,
              (list{"Save Preferences ?", "Save Preferences ?",
                    "There are Open Windows. Do you wish to close them and logout?", "Again ?"}));
    EXPECT_EQ(d.messages, list{"Improper Print area"});
}

TEST(helpers, dates) {
    EXPECT_EQ(Module1::date_string(5, 3, 2024), "05-03-2024");
    EXPECT_EQ(Module1::date_string(31, 12, 2025), "31-12-2025");
    // Day and month are zero-padded to two digits, and the year to four, so 999 becomes "0999".
    EXPECT_EQ(Module1::date_string(1, 1, 999), "01-01-0999");
    Module1::set_fixed_date("05-03-2024");
    EXPECT_EQ(Module1::current_date_string(), "05-03-2024");
    // An empty fixed date returns to the clock. Today's value is then checked only for its
    // dd-mm-yyyy shape and for differing from the fixed value.
    Module1::set_fixed_date("");
    std::string today = Module1::current_date_string();
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[2], '-');
    EXPECT_EQ(today[5], '-');
    EXPECT_NE(today, "05-03-2024");
}

TEST(helpers, replicate) {
    EXPECT_EQ(Module1::replicate("0", 3), "000");
    EXPECT_EQ(Module1::replicate("ab", 2), "abab");
    EXPECT_EQ(Module1::replicate("0", 0), "");
    // A count of zero or below gives an empty string.
    EXPECT_EQ(Module1::replicate("0", -4), "");
}

TEST(helpers, line_ends) {
    const struct {
        const char* text;
        const char* lf;
        list lines;
    } cases[] = {
        {"a\r\nb", "a\nb", {"a", "b"}},
        {"\r\r\n", "\n\n", {"", "", ""}},
        {"\n\r", "\n\n", {"", "", ""}},
        {"plain", "plain", {"plain"}},
        {"a\r\nb\rc", "a\nb\nc", {"a", "b", "c"}},
        {"a\n\nb\n", "a\n\nb\n", {"a", "", "b", ""}},
        {"", "", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(Module1::linefeed(c.text), c.lf);
        EXPECT_EQ(Module1::split_line(c.text), c.lines);
    }
}

TEST(helpers, flags) {
    // As text, "1" to "1.9" and " 1" are true, while "2", "-1", "0.99" and words such as "true"
    // are false. Of the doubles 1.0, 0.0 and 2.0, only 1.0 is true. one_zero round-trips through
    // true_false.
    for (const char* t : {"1", " 1", "1.0", "1.9"}) EXPECT_TRUE(Module1::true_false(std::string(t))) << t;
    for (const char* t : {"0", "", "yes", "true", "2", "-1", "0.99"})
        EXPECT_FALSE(Module1::true_false(std::string(t))) << t;
    EXPECT_TRUE(Module1::true_false(1.0));
    EXPECT_FALSE(Module1::true_false(0.0));
    EXPECT_FALSE(Module1::true_false(2.0));
    EXPECT_EQ(Module1::one_zero(true), "1");
    EXPECT_EQ(Module1::one_zero(false), "0");
    for (bool b : {true, false}) EXPECT_EQ(Module1::true_false(Module1::one_zero(b)), b);
}

TEST(helpers, case_insensitive_text) {
    // Only ASCII letters change case: "Ä" stays as it is while "B" becomes "b".
    EXPECT_EQ(Module1::lower("A4 Sheet-ÄB"), "a4 sheet-Äb");
    EXPECT_TRUE(Module1::equals_ci("Custom", "cUSTOM"));
    EXPECT_FALSE(Module1::equals_ci("Custom", "Customs"));
    EXPECT_EQ(Module1::find_ci("Job [FileName] x", "[filename]"), 4u);
    // The third argument is the start index. Starting at 1 skips the match at 0 and finds the one
    // at 3.
    EXPECT_EQ(Module1::find_ci("abcabc", "ABC", 1), 3u);
    EXPECT_EQ(Module1::find_ci("abc", "abcd"), std::string::npos);
    // An empty needle starting beyond the text's end gives npos.
    EXPECT_EQ(Module1::find_ci("abc", "", 9), std::string::npos);
    EXPECT_EQ(Module1::replace_all_ci("[Date] and [DATE]", "[date]", "05-03-2024"),
              "05-03-2024 and 05-03-2024");
    // The replacement is not searched again.
    EXPECT_EQ(Module1::replace_all_ci("aA", "a", "aa"), "aaaa");
    // An empty search string leaves the text unchanged rather than matching everywhere.
    EXPECT_EQ(Module1::replace_all_ci("abc", "", "x"), "abc");
}

TEST(colors, read_color) {
    const struct {
        const char* text;
        Module1::cmyk_color c;
    } cases[] = {
        {"0 0 0 1", {0, 0, 0, 1}},
        {"1 0 1 0", {1, 0, 1, 0}},
        {".50 0 0 0", {0.5, 0, 0, 0}},
        {"0.25 .5 1", {0.25, 0.5, 1, 0}},
        {"Gradient", {0, 0, 0, 0}},
        {"None", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"1  1 1", {1, 0, 1, 1}}, // an empty part reads 0
        {"1 x 1 1 1", {1, 0, 1, 1}},
        {"0 0 0 1 junk", {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Module1::cmyk_color r = Module1::read_color(c.text);
        EXPECT_EQ((std::vector<double>{r.c, r.m, r.y, r.k}),
                  (std::vector<double>{c.c.c, c.c.m, c.c.y, c.c.k}))
            << '"' << c.text << '"';
    }
}

TEST(colors, named_colors) {
    list names;
    for (const auto& row : Module1::color_rows()) names.push_back(row.name);
    // The table order is checked as well as the names. Lookup ignores case, "None" comes back as
    // itself, and an unknown name gives empty text.
    EXPECT_EQ(names, (list{"Black", "White", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Custom",
                           "Gradient", "Random", "None"}));
    EXPECT_EQ(Module1::named_color_text("Black"), "0 0 0 1");
    EXPECT_EQ(Module1::named_color_text("yellow"), "0 0 1 0");
    EXPECT_EQ(Module1::named_color_text("RED"), "0 1 1 0");
    EXPECT_EQ(Module1::named_color_text("None"), "None");
    EXPECT_EQ(Module1::named_color_text("Purple"), "");
}

TEST(file_types, data_and_filters) {
    // All() lists each type name followed by ";". extensions reads such a list and skips names it
    // does not know.
    EXPECT_EQ(FileTypes1::All(), "application/pdf;text/plain;template;script;image/jpeg;");
    EXPECT_EQ(FileTypes1::Pdf().name, "application/pdf");
    EXPECT_EQ(FileTypes1::Pdf().file_type_code, "PDF ");
    EXPECT_EQ(FileTypes1::Text().extensions.size(), 17u);
    EXPECT_EQ(FileTypes1::types()[4].conforms_to, "public.image");
    EXPECT_EQ(FileTypes1::extensions("application/pdf;"), list{".pdf"});
    EXPECT_EQ(FileTypes1::extensions("template;script;nonsense;"), (list{".stp", ".sts"}));
}

// What a chooser is given must offer a file in any letter case, ".Pdf" too.
TEST(file_types, chooser_patterns_ignore_letter_case) {
    // A name is offered when any whitespace-separated pattern matches it. fnmatch with flags 0 is
    // case-sensitive, so case must come from bracket classes such as "*.[pP][dD][fF]".
    const auto offered = [](const std::string& filter, const char* name) {
        std::istringstream patterns(FileTypes1::name_patterns(filter));
        for (std::string p; patterns >> p;)
            if (fnmatch(p.c_str(), name, 0) == 0) return true;
        return false;
    };
    EXPECT_EQ(FileTypes1::name_patterns("application/pdf;"), "*.[pP][dD][fF]");
    // An unknown type yields no pattern, so that filter offers no file.
    EXPECT_EQ(FileTypes1::name_patterns("nonsense;"), "");
    const std::string pdf = FileTypes1::Pdf().name + ";";
    const std::string all = FileTypes1::All();
    const struct {
        const std::string& filter;
        const char* name;
        bool offered;
    } cases[] = {
        {pdf, "a.pdf", true},      {pdf, "B.PDF", true},      {pdf, "c.Pdf", true},     {pdf, "d.pDf", true},
        {pdf, "a.txt", false},     {pdf, "a.pdf.txt", false}, {all, "notes.TXT", true}, {all, "x.Stp", true},
        {all, "photo.JpEg", true}, {all, "k.I3", true},       {all, "z.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offered(c.filter, c.name), c.offered) << c.filter << " / " << c.name;
}

// The extension must follow a non-empty name and end the path. So "job.pdf.txt", "jobpdf" and a
// bare ".pdf" fail for PDF, and an empty filter matches nothing.
TEST(file_types, matching_ignores_letter_case) {
    const std::string pdf = FileTypes1::Pdf().name + ";";
    const std::string text = FileTypes1::Text().name + ";";
    const std::string all = FileTypes1::All();
    const struct {
        const std::string& filter;
        const char* path;
        bool match;
    } cases[] = {
        {pdf, "/in/job.pdf", true},      {pdf, "/in/JOB.PDF", true}, {pdf, "Job.Pdf", true},
        {pdf, "/in/job.pdf.txt", false}, {pdf, "/in/jobpdf", false}, {pdf, ".pdf", false},
        {pdf, "/in/job.txt", false},     {text, "notes.TXT", true},  {text, "a.cpp", true},
        {text, "a.pdf", false},          {all, "a.stp", true},       {all, "a.Sts", true},
        {all, "photo.JPG", true},        {all, "doc.pdf", true},     {all, "x.png", false},
        {"", "doc.pdf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTypes1::matches(c.filter, c.path), c.match) << c.filter << " / " << c.path;
}

} // namespace
