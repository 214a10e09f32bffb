// Section planning, page order and the run checks of the book engines, on the
// page table alone.
#include <gtest/gtest.h>

#include "book/book_plan.h"
#include "book/book_settings.h"

using namespace tessarin::book;

namespace {

// Builds the identity page table for n input pages, with a 0 in slot 0 so that entry i names input
// page i: positions(3) gives {0, 1, 2, 3}. The other tests put the same leading 0 in front of
// their expected tables.
std::vector<int> positions(int n) {
    std::vector<int> p(1, 0);
    for (int i = 1; i <= n; ++i) p.push_back(i);
    return p;
}

// Joins the entry of each side with single blanks, so a two-side order reads like "4,1 2,3"; an
// order with no sides gives the empty string.
std::string sides_text(const page_order& o) {
    std::string s;
    for (const book_side& side : o.sides) s += (s.empty() ? "" : " ") + side_entry(side);
    return s;
}

} // namespace

// Per these cases, any custom text that is not empty, even a single blank, gives custom sections.
// Otherwise only a page count with a positive whole part, such as "16", gives section sewn. "0",
// "abc", "-8" and "0.9" (whole part 0) all fall back to saddle stitch.
TEST(book_plan, binding_mode_from_the_section_fields) {
    struct case_ {
        const char* custom_sec;
        const char* sec_pages;
        book_binding mode;
    };
    const case_ cases[] = {
        {"", "", book_binding::saddle_stitch},         {"", "16", book_binding::section_sewn},
        {"", "0", book_binding::saddle_stitch},        {"", "abc", book_binding::saddle_stitch},
        {"", "-8", book_binding::saddle_stitch},       {"", "0.9", book_binding::saddle_stitch},
        {"2x16", "16", book_binding::custom_sections}, {" ", "", book_binding::custom_sections},
    };
    // The two fields are printed on failure so a wrong mode can be traced to its input.
    for (const case_& c : cases)
        EXPECT_EQ(binding_mode(read_section_fields(c.sec_pages, "", "", c.custom_sec)), c.mode)
            << c.custom_sec << "|" << c.sec_pages;
}

// saddle_blanks pads the count up to a multiple of 4: 15 pages take 1 blank, 13 and 1 take 3, and
// 16 take none. add_blanks appends those 0 positions at the end, or with before_last puts them
// just ahead of the last page, so 10 pages become 1..9, 0, 0, 10.
TEST(book_plan, saddle_stitch_blanks_at_the_end_or_before_the_last_page) {
    struct case_ {
        int n;
        bool before_last;
        int blanks;
        // The expected table after padding, without its leading 0.
        std::vector<int> p_p; // positions 1..N
    };
    const case_ cases[] = {
        {16, false, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {15, false, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}},
        {13, false, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0}},
        {10, true, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10}},
        {1, true, 3, {0, 0, 0, 1}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(saddle_blanks(c.n), c.blanks);
        book_pages t;
        t.p_p = positions(c.n);
        t.p_w.assign(1, 0);
        t.p_h.assign(1, 0);
        t.p_r.assign(1, 0);
        // Each page gets a width and height of its own (100 + i, 200 + i) and rotation 90, so the
        // entries added for the blanks can be told apart from the ones already there.
        for (int i = 1; i <= c.n; ++i) {
            t.p_w.push_back(100 + i);
            t.p_h.push_back(200 + i);
            t.p_r.push_back(90);
        }
        add_blanks(t, c.blanks, c.before_last);
        std::vector<int> expected{0};
        expected.insert(expected.end(), c.p_p.begin(), c.p_p.end());
        EXPECT_EQ(t.p_p, expected);
        // Entry i still describes input page i; the blanks' entries follow with
        // the last page's size.
        ASSERT_EQ(t.p_w.size(), t.p_p.size());
        // Entry n is still the last input page's own width, even when a blank is placed ahead of
        // that page in p_p.
        EXPECT_EQ(t.p_w[static_cast<std::size_t>(c.n)], 100 + c.n);
        EXPECT_EQ(t.p_w.back(), 100 + c.n);
        EXPECT_EQ(t.p_h.back(), 200 + c.n);
        // Blanks copy the last page's size but not its rotation: their p_r is 0, while with no
        // blanks the last entry keeps the page's 90.
        EXPECT_EQ(t.p_r.back(), c.blanks ? 0 : 90);
        // The plan is made for the padded count (the table size less the 0 slot). Saddle stitch
        // gives one section of every position and no details, so 13 pages and 3 blanks give the
        // single size 16.
        const section_plan plan = plan_saddle_stitch(static_cast<int>(t.p_p.size()) - 1);
        EXPECT_EQ(plan.section_sizes, std::vector<double>{static_cast<double>(c.n + c.blanks)});
        EXPECT_EQ(plan.sec_details, "");
    }
}

// The wording changes only between one blank ("a blank page") and more ("2 blank pages").
TEST(book_plan, padding_question_names_the_blanks) {
    EXPECT_EQ(padding_question(1), "Add a blank page at the end and proceed ?");
    EXPECT_EQ(padding_question(2), "Add 2 blank pages at the end and proceed ?");
    EXPECT_EQ(padding_question(6), "Add 6 blank pages at the end and proceed ?");
}

// sewn_blanks pads the page count before planning: 50 pages with minimum 4 take 2 blanks, and 90
// with minimum 8 take 6. The details read "AxS,BxM,CxS": full sections before the remainder
// sections, the remainder sections, then full sections after. odd_sec_no sets that last count,
// capped at the full sections there are (5 acts as 2 for 40 pages). Empty, 0 and -3 leave none
// after.
TEST(book_plan, section_sewn_sections_and_details) {
    struct case_ {
        int n;
        const char *s, *m, *o;
        double blanks;
        std::vector<double> sizes;
        const char* details;
    };
    const case_ cases[] = {
        {50, "16", "4", "1", 2, {16, 16, 4, 16}, "2x16,1x4,1x16"},
        {50, "16", "4", "", 2, {16, 16, 16, 4}, "3x16,1x4,0x16"},
        {50, "16", "4", "0", 2, {16, 16, 16, 4}, "3x16,1x4,0x16"},
        {100, "16", "4", "1", 0, {16, 16, 16, 16, 16, 4, 16}, "5x16,1x4,1x16"},
        {96, "16", "4", "1", 0, {16, 16, 16, 16, 16, 16}, "6x16"},
        {90, "16", "8", "1", 6, {16, 16, 16, 16, 16, 16}, "6x16"},
        {112, "32", "8", "2", 0, {32, 8, 8, 32, 32}, "1x32,2x8,2x32"},
        {40, "16", "4", "2", 0, {4, 4, 16, 16}, "0x16,2x4,2x16"},
        {23, "12", "8", "1", 5, {12, 12}, "1x12,1x12"},
        // Fewer full sections than odd_sec_no: the remainder sections come
        // first and the details say what the book holds.
        {8, "16", "4", "1", 0, {4, 4}, "0x16,2x4,0x16"},
        {40, "16", "4", "5", 0, {4, 4, 16, 16}, "0x16,2x4,2x16"},
        {40, "16", "4", "-3", 0, {16, 16, 4, 4}, "2x16,2x4,0x16"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + c.s + " " + c.m + " " + c.o);
        // The counts reach sewn_blanks as numbers parsed from the text, and the plan is made for
        // the padded count.
        const double blanks = sewn_blanks(c.n, std::stod(c.s), std::stod(c.m));
        EXPECT_EQ(blanks, c.blanks);
        const section_plan plan =
            plan_section_sewn(c.n + static_cast<int>(blanks), read_section_fields(c.s, c.m, c.o, ""));
        EXPECT_EQ(plan.section_sizes, c.sizes);
        EXPECT_EQ(plan.sec_details, c.details);
    }
}

// Custom text is comma-separated "countxsize" pairs with x in either letter case. Per the cases, a
// third factor and a trailing comma are left out of the rewritten details, and zero or negative
// counts give no sections. custom_positions sums count × size: 8×16 + 1×8 + 1×16 = 152.
TEST(book_plan, custom_sections_in_any_letter_case) {
    struct case_ {
        const char* text;
        std::vector<double> sizes;
        double positions;
        // Null means the details must equal the text exactly as typed.
        const char* details = nullptr; // the text as typed when null
    };
    const case_ cases[] = {
        {"8x16,1x8,1x16", {16, 16, 16, 16, 16, 16, 16, 16, 8, 16}, 152},
        {"2X16", {16, 16}, 32, "2x16"},
        {"2x16x3", {16, 16}, 32, "2x16"},
        {"1x8,", {8}, 8, "1x8"},
        {"0x16,-1x8", {}, 0, "0x16,-1x8"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the custom field is filled; the other three stay empty.
        const section_fields fields = read_section_fields("", "", "", c.text);
        const section_plan plan = plan_custom_sections(fields);
        EXPECT_EQ(plan.section_sizes, c.sizes);
        EXPECT_EQ(plan.sec_details, c.details ? c.details : c.text);
        EXPECT_EQ(custom_positions(fields), c.positions);
    }
}

// A fraction typed into any section field counts as its whole part, in the
// run check, the planning and the section details alike, and the sections
// then hold every position.
TEST(book_plan, fractions_in_section_fields_count_as_their_whole_part) {
    struct case_ {
        const char *sec_pages, *min_pages, *odd_sec_no, *custom_sec;
        int positions;
        const char* check;
        std::vector<double> sizes;
        const char* details;
    };
    // The three refusals book_run_check can give: sections, minimum and custom.
    const char* pps = "Pages per section should be in multiples of 4.";
    const char* min = "Minimum pages per section should be in multiples of 4.";
    const char* custom = "Pages/Section should be in multiples of 4.";
    // "16.9" passes as 16, while "18.5" and "3.9" are refused as 18 and 3. A minimum of "0.9" and
    // a custom size of "0.5" drop to 0 and are refused. A section count of "0.9" drops to 0 and so
    // to saddle stitch.
    const case_ cases[] = {
        {"16.9", "4", "1", "", 32, "", {16, 16}, "2x16"},
        {"16.9", "4.9", "1.9", "", 40, "", {16, 4, 4, 16}, "1x16,2x4,1x16"},
        {"16", "4.5", "", "", 36, "", {16, 16, 4}, "2x16,1x4,0x16"},
        {"8", "4", "2.5", "", 20, "", {4, 8, 8}, "0x8,1x4,2x8"},
        {"8", "4", "-0.5", "", 20, "", {8, 8, 4}, "2x8,1x4,0x8"},
        {"0.9", "", "", "", 8, "", {8}, ""}, // no section count: saddle stitch
        {"", "", "", "2.9x8,1x4.9", 20, "", {8, 8, 4}, "2x8,1x4"},
        {"", "", "", "1X8.99x2", 8, "", {8}, "1x8"},
        {"18.5", "4", "1", "", 0, pps, {}, ""},
        {"3.9", "4", "1", "", 0, pps, {}, ""},
        {"16", "6.5", "1", "", 0, min, {}, ""},
        {"16", "0.9", "1", "", 0, min, {}, ""},
        {"", "", "", "1x6.9", 0, custom, {}, ""},
        {"", "", "", "1x0.5", 0, custom, {}, ""},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(std::string(c.sec_pages) + "|" + c.min_pages + "|" + c.odd_sec_no + "|" + c.custom_sec);
        book_settings s;
        s.sec_pages = c.sec_pages;
        s.min_pages = c.min_pages;
        s.odd_sec_no = c.odd_sec_no;
        s.custom_sec = c.custom_sec;
        EXPECT_EQ(book_run_check(s), c.check);
        // A refused case stops here; planning is only tried for settings that pass the check.
        if (*c.check) continue;
        const section_fields f = read_section_fields(s);
        section_plan plan;
        // The planner is chosen the way a run chooses it, from the mode the parsed fields give.
        switch (binding_mode(f)) {
        case book_binding::saddle_stitch:
            plan = plan_saddle_stitch(c.positions);
            break;
        case book_binding::section_sewn:
            // Each position count is chosen to need no padding, so the plan covers exactly
            // c.positions.
            EXPECT_EQ(sewn_blanks(c.positions, f.sec_pages, f.min_pages), 0);
            plan = plan_section_sewn(c.positions, f);
            break;
        case book_binding::custom_sections:
            EXPECT_EQ(custom_positions(f), c.positions);
            plan = plan_custom_sections(f);
            break;
        }
        EXPECT_EQ(plan.section_sizes, c.sizes);
        EXPECT_EQ(plan.sec_details, c.details);
        // The order made from the plan must place every position 1..N exactly once, so
        // placement_problem has nothing to report.
        const page_order order = order_pages(positions(c.positions), plan.section_sizes, true);
        EXPECT_EQ(placement_problem(order, c.positions), "");
    }
}

// placement_problem reports nothing when each page 1..N stands once and the rest are 0 blanks.
// Pages past the last placed one are named singly ("Page 5") or as a range ("Pages 5 to 6"); an
// order with no sides names the whole file. A page placed twice is named.
TEST(book_plan, an_order_that_leaves_out_or_repeats_a_page_is_refused) {
    struct case_ {
        std::vector<book_side> sides;
        int pages;
        const char* message;
    };
    const case_ cases[] = {
        {{{4, 1}, {2, 3}}, 4, ""},
        {{{0, 1}, {2, 0}, {0, 3}, {0, 0}}, 3, ""},
        {{{4, 1}, {2, 3}},
         6,
         "Pages 5 to 6 would be left out of the book: the sections hold fewer pages than the file."},
        {{{4, 1}, {2, 3}},
         5,
         "Page 5 would be left out of the book: the sections hold fewer pages than the file."},
        {{}, 2, "Pages 1 to 2 would be left out of the book: the sections hold fewer pages than the file."},
        {{{4, 1}, {2, 1}}, 4, "Page 1 would stand in the book more than once."},
    };
    // Each order is given one section starting at page 1.
    for (const case_& c : cases)
        EXPECT_EQ(placement_problem(page_order{c.sides, {1}}, c.pages), c.message) << c.pages;
}

// With Hor, a section of 4 gives "4,1 2,3": the outer pair first, the last page in the first half.
// Ver swaps the halves of every side, giving "1,4 3,2". Each section is folded on its own from its
// first position, and section_starts lists those first positions, such as {1, 17} for 16 + 4.
// Blanks (0) land wherever their positions fall.
TEST(book_plan, page_order_by_orientation_and_parity) {
    struct case_ {
        std::vector<int> p_p; // positions 1..N
        std::vector<double> sizes;
        bool hor;
        const char* sides;
        std::vector<int> starts;
    };
    const std::vector<int> p16 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // p20 is 1..20, for a section of 16 followed by one of 4.
    std::vector<int> p20 = p16;
    for (int i = 17; i <= 20; ++i) p20.push_back(i);
    const case_ cases[] = {
        {{1, 2, 3, 4}, {4}, true, "4,1 2,3", {1}},
        {{1, 2, 3, 4}, {4}, false, "1,4 3,2", {1}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {8}, true, "8,1 2,7 6,3 4,5", {1}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {8}, false, "1,8 7,2 3,6 5,4", {1}},
        {p16, {16}, true, "16,1 2,15 14,3 4,13 12,5 6,11 10,7 8,9", {1}},
        {p16, {16}, false, "1,16 15,2 3,14 13,4 5,12 11,6 7,10 9,8", {1}},
        {p16, {8, 8}, true, "8,1 2,7 6,3 4,5 16,9 10,15 14,11 12,13", {1, 9}},
        {p20, {16, 4}, true, "16,1 2,15 14,3 4,13 12,5 6,11 10,7 8,9 20,17 18,19", {1, 17}},
        {{1, 2, 3, 4, 5, 6, 0, 0}, {8}, true, "0,1 2,0 6,3 4,5", {1}},
        {{1, 2, 3, 4, 5, 6, 0, 0}, {8}, false, "1,0 0,2 3,6 5,4", {1}},
        {{1, 2, 3, 4, 5, 0, 0, 6}, {8}, true, "6,1 2,0 0,3 4,5", {1}},
        {{1, 2, 3, 4, 5, 0, 0, 6}, {8}, false, "1,6 0,2 3,0 5,4", {1}},
        // A section of size 0 gives no side but counts; a fractional size
        // carries its fraction on.
        {{1, 2, 3, 4}, {0, 4}, true, "4,1 2,3", {1, 1}},
        {p16, {8.5, 4}, true, "8,1 2,7 6,3 4,5 12,9 10,11", {1, 9}},
        // Positions past the end of the file are blanks.
        {{1, 2, 3}, {8}, true, "0,1 2,0 0,3 0,0", {1}},
        {{1, 2, 3, 4}, {}, true, "", {}},
    };
    for (const case_& c : cases) {
        // The leading 0 slot is added here, as the planner expects.
        std::vector<int> p_p{0};
        p_p.insert(p_p.end(), c.p_p.begin(), c.p_p.end());
        const page_order o = order_pages(p_p, c.sizes, c.hor);
        EXPECT_EQ(sides_text(o), c.sides);
        EXPECT_EQ(o.section_starts, c.starts);
    }
}

// A side starts a section when either of its pages is a listed start: {16, 1} holds 1 and {17, 20}
// holds 17. An all-blank side never does. has_pages is false for an order with no sides or only 0
// entries.
TEST(book_plan, section_start_test_and_sides_with_pages) {
    const std::vector<int> starts{1, 17};
    EXPECT_TRUE(starts_section({16, 1}, starts));
    EXPECT_TRUE(starts_section({17, 20}, starts));
    EXPECT_FALSE(starts_section({2, 15}, starts));
    EXPECT_FALSE(starts_section({0, 0}, {1}));
    EXPECT_FALSE(has_pages(page_order{{{0, 0}, {0, 0}}, {1}}));
    EXPECT_FALSE(has_pages(page_order{}));
    EXPECT_TRUE(has_pages(page_order{{{0, 0}, {0, 3}}, {1}}));
}

// A fraction is judged by its whole part ("16.9" passes) and text that is not a number ("abc")
// passes. A section count with a missing, 0 or negative minimum is refused for the minimum. A
// custom entry needs a count and a positive size that is a multiple of 4. "18" together with "1x6"
// gives only the pages-per-section message.
TEST(book_run_check, counts_must_be_multiples_of_4) {
    struct case_ {
        const char *sec_pages, *min_pages, *custom_sec;
        const char* message;
    };
    const char* pps = "Pages per section should be in multiples of 4.";
    const char* min = "Minimum pages per section should be in multiples of 4.";
    const char* custom = "Pages/Section should be in multiples of 4.";
    const case_ cases[] = {
        {"", "", "", ""},
        {"16", "4", "", ""},
        {"18", "4", "", pps},
        {"16.9", "4", "", ""},
        {"abc", "", "", ""},
        {"-6", "4", "", pps},
        {"", "6", "", min},
        {"16", "", "", min}, // section sewn needs remainder sections
        {"16", "0", "", min},
        {"16", "-4", "", min},
        {"", "", "8x16,1x8,1x16", ""},
        {"", "", "8x16,1x6,1x16", custom},
        {"", "", "8X16,1X8", ""},
        {"", "", "2x16x3", ""},
        {"", "", "1x8,", ""},
        {"", "", "16", custom}, // no page count
        {"", "", "1x0", custom},
        {"", "", "1x-8", custom},
        {"18", "", "1x6", pps}, // only the first refusal
        {"", "4", "2x16", ""},
        {"", "", "2x16", ""},
    };
    for (const case_& c : cases) {
        book_settings s;
        s.sec_pages = c.sec_pages;
        s.min_pages = c.min_pages;
        s.custom_sec = c.custom_sec;
        EXPECT_EQ(book_run_check(s), c.message) << c.sec_pages << "|" << c.min_pages << "|" << c.custom_sec;
    }
}

// One file gives its name, plus the section details on a new line when they are not empty. The
// call with 2 and 3 gives only "2 files imposed.", with no name or details.
TEST(book_run_check, summary_of_a_run) {
    EXPECT_EQ(book_summary(1, 1, "book_imposed.pdf", ""), "Imposed file book_imposed.pdf created.");
    EXPECT_EQ(book_summary(1, 1, "book_imposed.pdf", "5x16,1x4,1x16"),
              "Imposed file book_imposed.pdf created.\nSection details : 5x16,1x4,1x16");
    EXPECT_EQ(book_summary(2, 3, "c_imposed.pdf", "2x16"), "2 files imposed.");
}

// hor defaults to true. "Ver" and "hor" switch it and "sideways" is refused; ticked boxes take
// "1", text fields keep the value as given, and an unknown name returns false.
TEST(book_settings, settings_file_names) {
    book_settings s;
    EXPECT_TRUE(s.hor);
    EXPECT_TRUE(set_book_setting(s, "hor", "Ver"));
    EXPECT_FALSE(s.hor);
    EXPECT_TRUE(set_book_setting(s, "hor", "hor"));
    EXPECT_TRUE(s.hor);
    EXPECT_FALSE(set_book_setting(s, "hor", "sideways"));
    EXPECT_TRUE(set_book_setting(s, "creep_scale", "1"));
    EXPECT_TRUE(s.creep_scale);
    EXPECT_TRUE(set_book_setting(s, "scut_color", "0 1 1 0"));
    EXPECT_EQ(s.scut_color, "0 1 1 0");
    EXPECT_TRUE(set_book_setting(s, "bleed", "3"));
    EXPECT_EQ(s.bleed, "3");
    EXPECT_TRUE(set_book_setting(s, "cut_marks", "1"));
    EXPECT_TRUE(s.cut_marks);
    EXPECT_FALSE(set_book_setting(s, "no_such_control", "1"));
}
