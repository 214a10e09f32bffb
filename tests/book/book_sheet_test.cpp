// What the book engines put on each sheet side: the output page, the clip and
// place of each page (centre bleed, creep, "Rotate Last Page"), the section
// markers, the cut marks, the external cut marks and the description line, read
// back from the content streams.
#include <cmath>

#include "book_fixture.h"

namespace {

using box4 = std::array<double, 4>; // left, bottom, right, top in page space

// Poppler lays text out by position and gives runs of blanks as one.
std::string single_blanks(std::string s) {
    // std::unique drops each blank that directly follows another, so "a   b" becomes "a b"; the
    // page text and the expected string both go through this.
    s.erase(std::unique(s.begin(), s.end(), [](char a, char b) { return a == ' ' && b == ' '; }), s.end());
    return s;
}

// Puts a copy's edges in box4 order so they can be compared with expect_box.
box4 rect(const test_support::placed_copy& c) { return {c.left, c.bottom, c.right, c.top}; }

// A placed page lands within a thousandth of a point, narrowed or not.
void expect_box(const box4& got, const box4& want, const std::string& what) {
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 0.001)
            << what << " [" << k << "]";
}

// The segments of one stroke width.
std::vector<test_support::segment> strokes_of_width(const test_support::content_ops& o, double width) {
    // The width must match within 1e-6. These tests look for 0.5 for cut marks and 8.5 for section
    // markers.
    std::vector<test_support::segment> out;
    for (const auto& s : o.segments)
        if (std::fabs(s.line_width - width) < 1e-6) out.push_back(s);
    return out;
}

} // namespace

// A suite name of its own for the sheet tests; all set-up comes from book_fixture.
class book_sheet : public book_fixture {};

// With bleed 10 and cut marks the margin is 11, so Hor puts two 600 × 800 pages on 1200 + 22 by
// 800 + 22. With Centre the page is 20 points narrower (1202). Each clip stops 10 short of the
// spine (601 instead of 611), and the second page is drawn 20 points further in (591), so both
// spine bleeds are cut away. Ver does the same in y.
TEST_F(book_sheet, output_page_clip_and_place_of_both_halves) {
    struct case_ {
        const char* name;
        bool hor, centre;
        double page_w, page_h;
        box4 clip1, copy1, clip2, copy2; // on the output page (margin 11)
    };
    // 600 × 800 pages with a 10 point bleed and cut marks (margin 11).
    const case_ cases[] = {
        {"Hor",
         true,
         false,
         1222,
         822,
         {11, 11, 611, 811},
         {11, 11, 611, 811},
         {611, 11, 1211, 811},
         {611, 11, 1211, 811}},
        {"Hor, Centre",
         true,
         true,
         1202,
         822,
         {11, 11, 601, 811},
         {11, 11, 611, 811},
         {601, 11, 1191, 811},
         {591, 11, 1191, 811}},
        {"Ver",
         false,
         false,
         622,
         1622,
         {11, 11, 611, 811},
         {11, 11, 611, 811},
         {11, 811, 611, 1611},
         {11, 811, 611, 1611}},
        {"Ver, Centre",
         false,
         true,
         622,
         1602,
         {11, 11, 611, 801},
         {11, 11, 611, 811},
         {11, 801, 611, 1591},
         {11, 791, 611, 1591}},
    };
    make_pages(4);
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        s.hor = c.hor;
        s.centre_bleed = c.centre;
        s.bleed = "10";
        s.cut_marks = true;
        ASSERT_TRUE(run());
        // The output media box starts at the origin and is the sheet plus the margin on every
        // edge.
        EXPECT_EQ(test_support::media_box(out, 1), (std::array<double, 4>{0, 0, c.page_w, c.page_h}));
        const auto o = ops(1);
        // placed_copies finds the placements of a 600 × 800 page, one per half.
        const auto copies = test_support::placed_copies(o, 600, 800);
        ASSERT_EQ(copies.size(), 2u);
        ASSERT_EQ(o.clip_boxes.size(), 2u);
        expect_box(o.clip_boxes[0], c.clip1, "first clip");
        expect_box(rect(copies[0]), c.copy1, "first page");
        expect_box(o.clip_boxes[1], c.clip2, "second clip");
        expect_box(rect(copies[1]), c.copy2, "second page");
        EXPECT_EQ(copies[0].turn, 0);
        EXPECT_EQ(copies[1].turn, 0);
        EXPECT_TRUE(test_support::qpdf_check(out).ok);
    }
}

// Per these cases, the margin is the extra space in points taken without its sign ("-20" gives 20;
// 5 mm and 0.5 cm give 14.17; 1 in gives 72). Cut marks raise it to at least 11 (8.5 gives 11),
// and with no cut marks and 0 extra it is 0.
TEST_F(book_sheet, margin_from_cut_marks_and_extra_space) {
    struct case_ {
        bool cut_marks;
        const char* extra;
        const char* unit;
        double m;
    };
    const case_ cases[] = {
        {false, "0", "pt", 0},        {false, "", "pt", 0},     {true, "8.5", "pt", 11},
        {true, "14.17", "pt", 14.17}, {true, "5", "mm", 14.17}, {false, "5", "mm", 14.17},
        {true, "-20", "pt", 20},      {true, "1", "in", 72},    {true, "0.5", "cm", 14.17},
    };
    // 100 × 200 pages side by side make a 200 × 200 sheet, so the media box is 200 + 2m each way.
    make_pages(4, 100, 200);
    for (const case_& c : cases) {
        SCOPED_TRACE(std::string(c.extra) + c.unit);
        s.cut_marks = c.cut_marks;
        s.extra = c.extra;
        s.unit = c.unit;
        // A fresh engine for each case, so e.m comes from this run alone.
        book_engine e;
        ASSERT_TRUE(run(e));
        EXPECT_DOUBLE_EQ(e.m, c.m);
        const auto box = test_support::media_box(out, 1);
        EXPECT_NEAR(box[2], 200 + 2 * c.m, 1e-6);
        EXPECT_NEAR(box[3], 200 + 2 * c.m, 1e-6);
    }
}

// Thickness 0.5 pt grows the creep by 0.5 every two sides, one sheet's front and back: a 16-page
// saddle stitch reaches 1.5 on sides 7 and 8. With sections of 8, creep starts again at side 5,
// the first side of the second section.
TEST_F(book_sheet, creep_moves_or_narrows_the_pages_of_each_sheet) {
    struct case_ {
        const char* name;
        bool hor, scale;
        const char* sec_pages;
        std::vector<double> creep; // k·c on each side
    };
    const std::vector<double> saddle = {0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5};
    const std::vector<double> two_sections = {0, 0, 0.5, 0.5, 0, 0, 0.5, 0.5};
    const case_ cases[] = {
        {"Hor shift, saddle stitch", true, false, "", saddle},
        {"Hor shift, two sections", true, false, "8", two_sections},
        {"Hor scale, saddle stitch", true, true, "", saddle},
        {"Ver shift, two sections", false, false, "8", two_sections},
        {"Ver scale, saddle stitch", false, true, "", saddle},
    };
    make_pages(16);
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are reset for each case so no field from the case before carries over; the
        // unit is reset to points because the reset default may differ.
        s = book_settings{};
        s.unit = "pt";
        s.hor = c.hor;
        s.creep_scale = c.scale;
        s.thick = "0.5";
        s.sec_pages = c.sec_pages;
        // Section sewn needs a minimum to pass the run check; "4" lets 16 pages split into two
        // sections of 8.
        s.min_pages = c.sec_pages[0] ? "4" : "";
        ASSERT_TRUE(run());
        for (int side = 1; side <= 8; ++side) {
            SCOPED_TRACE(side);
            const double k = c.creep[static_cast<std::size_t>(side - 1)];
            const auto copies = test_support::placed_copies(ops(side), 600, 800);
            ASSERT_EQ(copies.size(), 2u);
            // Exactly one of the two moves is k and the other 0, depending on whether creep
            // narrows or shifts.
            const double shift = c.scale ? 0 : k, narrow = c.scale ? k : 0;
            // The first page keeps its outer edge (shift) or its spine edge
            // (narrowing) moving toward the spine by k; the second mirrors it.
            if (c.hor) {
                expect_box(rect(copies[0]), {shift + narrow, 0, 600 + shift, 800}, "left");
                expect_box(rect(copies[1]), {600 - shift, 0, 1200 - shift - narrow, 800}, "right");
            } else {
                expect_box(rect(copies[0]), {0, shift + narrow, 600, 800 + shift}, "lower");
                expect_box(rect(copies[1]), {0, 800 - shift, 600, 1600 - shift - narrow}, "upper");
            }
        }
    }
}

// Ver with 8 pages puts page 8 in the upper half of side 1, turned 180 and drawn at 800..1600.
// With Centre and bleed 10 it sits 20 lower (780..1580). Six pages padded at the end put a blank
// in that slot, so nothing turns, while blanks before the last page leave page 6 there to turn.
// Hor turns nothing.
TEST_F(book_sheet, rotate_last_page_turns_the_upper_page_of_the_first_side) {
    struct case_ {
        const char* name;
        int pages;
        bool hor, centre, before_last;
        int turned_page; // 0: none turned
        box4 copy;       // the turned page on the output page
    };
    const case_ cases[] = {
        {"Ver", 8, false, false, false, 8, {0, 800, 600, 1600}},
        {"Ver, Centre trims its top bleed at the spine", 8, false, true, false, 8, {0, 780, 600, 1580}},
        {"blanks at the end: nothing to turn", 6, false, false, false, 0, {}},
        {"blanks before the last page: the last page turns", 6, false, false, true, 6, {0, 800, 600, 1600}},
        {"Hor never turns", 8, true, false, false, 0, {}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        make_pages(c.pages);
        s.hor = c.hor;
        s.last_rotate = true;
        s.centre_bleed = c.centre;
        s.bleed = "10";
        s.before_last = c.before_last;
        ASSERT_TRUE(run());
        const auto o = ops(1);
        const auto copies = test_support::placed_copies(o, 600, 800);
        const auto labels = placed_labels(1);
        // turned stays 0 unless a copy turned 180 is found. Its label "Page N" gives N from the
        // sixth character on.
        int turned = 0;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (copies[i].turn != 180) continue;
            turned = std::stoi(labels[i].substr(5));
            expect_box(rect(copies[i]), c.copy, "turned page");
            // The clip of the turned page spans the whole upper half, from engine.half to twice
            // that.
            expect_box(o.clip_boxes[i], {0, engine.half, 600, 2 * engine.half}, "its clip");
        }
        EXPECT_EQ(turned, c.turned_page);
        // Only the first side turns a page.
        for (const auto& copy : test_support::placed_copies(ops(2), 600, 800)) EXPECT_EQ(copy.turn, 0);
    }
}

// One marker is drawn on the first side of each section, a stretch of the spine that steps down
// with each section. In Hor with 16 + 4 pages, side 1 has x = 600 from y 0 to 400 and side 9 has
// 400 to 800; saddle stitch gives one marker the whole 800. Centre moves the spine to 591.5, and
// Ver lays the markers along y = 800.
TEST_F(book_sheet, section_markers_step_down_the_spine) {
    struct case_ {
        const char* name;
        bool hor, centre;
        const char* sec_pages;
        const char* color;
        std::vector<std::pair<int, std::array<double, 4>>> markers; // side, segment on the sheet
        test_support::cmyk color_seen;
    };
    // 20 pages of 600 × 800 in sections of 16 and 4, or one section.
    const case_ cases[] = {
        {"Hor, two sections",
         true,
         false,
         "16",
         "0 0 0 1",
         {{1, {600, 0, 600, 400}}, {9, {600, 400, 600, 800}}},
         {0, 0, 0, 1}},
        {"Hor, Centre",
         true,
         true,
         "16",
         "0 1 1 0",
         {{1, {591.5, 0, 591.5, 400}}, {9, {591.5, 400, 591.5, 800}}},
         {0, 1, 1, 0}},
        {"Ver, two sections",
         false,
         false,
         "16",
         "None",
         {{1, {0, 800, 300, 800}}, {9, {300, 800, 600, 800}}},
         {0, 0, 0, 1}},
        {"saddle stitch: one marker the spine's length",
         true,
         false,
         "",
         "0 0 0 1",
         {{1, {600, 0, 600, 800}}},
         {0, 0, 0, 1}},
    };
    make_pages(20);
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        s = book_settings{};
        s.unit = "mm";
        s.hor = c.hor;
        s.centre_bleed = c.centre;
        s.bleed = "3";
        s.sec_pages = c.sec_pages;
        s.min_pages = c.sec_pages[0] ? "4" : "";
        // odd_sec_no "0" puts the section of 4 last, so the sections start on sides 1 and 9.
        s.odd_sec_no = "0";
        s.before_last = true;
        s.sec_mark = true;
        // Set in mm, this gives the 8.5-point stroke searched for below.
        s.sm_width = "3";
        s.scut_color = c.color;
        ASSERT_TRUE(run());
        const int sides = test_support::page_count(out);
        std::size_t next = 0;
        for (int side = 1; side <= sides; ++side) {
            // next walks the expected markers in side order; any other side must have no stroke of
            // marker width.
            const auto marks = strokes_of_width(ops(side), 8.5);
            if (next < c.markers.size() && c.markers[next].first == side) {
                ASSERT_EQ(marks.size(), 1u) << "side " << side;
                const auto& want = c.markers[next].second;
                EXPECT_NEAR(marks[0].x0, want[0], 0.01);
                EXPECT_NEAR(marks[0].y0, want[1], 0.01);
                EXPECT_NEAR(marks[0].x1, want[2], 0.01);
                EXPECT_NEAR(marks[0].y1, want[3], 0.01);
                EXPECT_EQ(marks[0].color, c.color_seen);
                ++next;
            } else {
                EXPECT_TRUE(marks.empty()) << "side " << side;
            }
        }
        EXPECT_EQ(next, c.markers.size());
        if (std::string(c.color) == "None") { // no stroke colour set: the page's black
            const auto first = ops(1).operators;
            EXPECT_EQ(std::count(first.begin(), first.end(), "K"), 0);
        }
    }
    // Unticked: no marker anywhere.
    s.sec_mark = false;
    // s keeps the last case's settings here, with only the marker unticked.
    ASSERT_TRUE(run());
    for (int side = 1; side <= test_support::page_count(out); ++side)
        EXPECT_TRUE(strokes_of_width(ops(side), 8.5).empty());
}

TEST_F(book_sheet, cut_marks_and_external_cut_marks_are_two_strokes_in_their_colours) {
    struct case_ {
        const char* name;
        bool hor, centre;
        const char* extra;
        std::vector<double> across; // trim lines and fold across the spine direction
        std::vector<double> along;  // trim lines along it
    };
    // 432 × 648 pages with a 9 point bleed.
    const case_ cases[] = {
        {"Hor", true, false, "0", {9, 432, 855}, {9, 639}},
        {"Hor, Centre", true, true, "20", {9, 423, 837}, {9, 639}},
        {"Ver", false, false, "0", {9, 648, 1287}, {9, 423}},
    };
    make_pages(4, 432, 648);
    // d is how far each cut mark starts outside the sheet and how long it is; external marks are d
    // long as well.
    const double d = 2.83;
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        s.hor = c.hor;
        s.centre_bleed = c.centre;
        s.bleed = "9";
        s.extra = c.extra;
        s.cut_marks = true;
        s.ecut_marks = true;
        s.cut_color = "0 1 1 0";
        s.ecut_color = "1 0 0 0";
        book_engine e;
        ASSERT_TRUE(run(e));
        // E is the extra space between the sheet and the external marks; sheet_w and sheet_h are
        // the sheet without the margin.
        const double m = e.m, E = e.E;
        const double sw = e.sheet_w, sh = e.sheet_h;
        const auto o = ops(1);
        // Two strokes, each after its own colour, no state inside a path.
        EXPECT_EQ(std::count(o.operators.begin(), o.operators.end(), "S"), 2);
        const auto marks = strokes_of_width(o, 0.5);
        ASSERT_EQ(marks.size(), 20u);
        // The split relies on drawing order: ten cut marks under the first colour, then ten
        // external marks under the second.
        std::vector<test_support::segment> cut(marks.begin(), marks.begin() + 10),
            ext(marks.begin() + 10, marks.end());
        for (const auto& sgm : cut) EXPECT_EQ(sgm.color, (test_support::cmyk{0, 1, 1, 0}));
        for (const auto& sgm : ext) EXPECT_EQ(sgm.color, (test_support::cmyk{1, 0, 0, 0}));
        // Cut marks: from d to 2d outside the sheet, at the trim lines and fold.
        std::vector<double> xs_found, ys_found;
        for (const auto& sgm : cut) {
            // Subtracting m moves each point into sheet space, where the sheet spans 0..sw by
            // 0..sh.
            const double x0 = sgm.x0 - m, y0 = sgm.y0 - m, x1 = sgm.x1 - m, y1 = sgm.y1 - m;
            // A vertical segment marks an x position and runs in y; a horizontal one marks a y
            // position.
            const bool vertical = std::fabs(x0 - x1) < 1e-6;
            const double from = vertical ? y0 : x0, to = vertical ? y1 : x1;
            const double extent = vertical ? sh : sw;
            const bool before = from < 0;
            EXPECT_NEAR(from, before ? -d : extent + d, 0.01);
            EXPECT_NEAR(to, before ? -2 * d : extent + 2 * d, 0.01);
            (vertical ? xs_found : ys_found).push_back(vertical ? x0 : y0);
        }
        // "Hor" measures across the spine in x, "Ver" in y.
        std::vector<double>& across = c.hor ? xs_found : ys_found;
        std::vector<double>& along = c.hor ? ys_found : xs_found;
        // Sorting, then merging positions within 0.01, makes the marks at both ends of one line
        // count once.
        std::sort(across.begin(), across.end());
        std::sort(along.begin(), along.end());
        across.erase(std::unique(across.begin(), across.end(),
                                 [](double a, double b) { return std::fabs(a - b) < 0.01; }),
                     across.end());
        along.erase(std::unique(along.begin(), along.end(),
                                [](double a, double b) { return std::fabs(a - b) < 0.01; }),
                    along.end());
        ASSERT_EQ(across.size(), c.across.size());
        for (std::size_t k = 0; k < across.size(); ++k) EXPECT_NEAR(across[k], c.across[k], 0.01);
        ASSERT_EQ(along.size(), c.along.size());
        for (std::size_t k = 0; k < along.size(); ++k) EXPECT_NEAR(along[k], c.along[k], 0.01);
        // External marks: on the edge of the extra space, d long, pointing inward.
        for (const auto& sgm : ext) {
            // The start point of each external mark must lie on one of the four lines E outside
            // the sheet. Its end, in page space, must not be below 0, so it never points off the
            // page.
            const double x0 = sgm.x0 - m, y0 = sgm.y0 - m;
            const bool on_edge = std::fabs(x0 + E) < 0.01 || std::fabs(x0 - sw - E) < 0.01 ||
                                 std::fabs(y0 + E) < 0.01 || std::fabs(y0 - sh - E) < 0.01;
            EXPECT_TRUE(on_edge) << x0 << "," << y0;
            EXPECT_NEAR(std::hypot(sgm.x1 - sgm.x0, sgm.y1 - sgm.y0), d, 0.01);
            EXPECT_GE(sgm.x1, -0.01);
            EXPECT_GE(sgm.y1, -0.01);
        }
        EXPECT_TRUE(test_support::qpdf_check(out).ok);
    }
    // Without cut marks nothing is drawn, external marks ticked or not.
    s.cut_marks = false;
    ASSERT_TRUE(run());
    EXPECT_TRUE(ops(1).segments.empty());
    EXPECT_TRUE(ops(1).texts.empty());
}

// "[FILENAME] [Date]" becomes the input name, kept as typed even with parentheses and a backslash,
// and the fixed date, followed by the section and sheet counters. The x of the line is the bleed
// in points plus 5.67: 3 mm and 0.3 cm add 8.5, and 0.125 in adds 9.
TEST_F(book_sheet, description_line_with_placeholders_and_counters) {
    struct case_ {
        const char* unit;
        const char* bleed;
        double x; // of the line on the sheet
    };
    const case_ cases[] = {
        {"pt", "0", 5.67}, {"mm", "3", 8.5 + 5.67}, {"in", "0.125", 9 + 5.67}, {"cm", "0.3", 8.5 + 5.67}};
    in = dir.file("a(b)\\c.pdf");
    out = dir.file("a(b)\\c_imposed.pdf");
    make_pages(12);
    // A fixed date makes the line predictable; the fixture's destructor clears it.
    Module1::set_fixed_date("24-12-2030");
    for (const case_& c : cases) {
        SCOPED_TRACE(c.unit);
        s = book_settings{};
        s.unit = c.unit;
        s.bleed = c.bleed;
        s.cut_marks = true;
        s.cut_color = "0 0 1 0";
        s.desc = "[FILENAME] [Date]";
        s.sec_pages = "8";
        s.min_pages = "4";
        s.odd_sec_no = "1";
        ASSERT_TRUE(run());
        // Sections of 4 and 8: each side counts its sheet within its section.
        const std::vector<std::string> counters = {"1   Sheet : 1", "1   Sheet : 2", "2   Sheet : 1",
                                                   "2   Sheet : 2", "2   Sheet : 3", "2   Sheet : 4"};
        ASSERT_EQ(test_support::page_count(out), 6);
        for (int side = 1; side <= 6; ++side) {
            const std::string text = single_blanks(test_support::page_text(out, side));
            EXPECT_NE(text.find(single_blanks("a(b)\\c.pdf 24-12-2030     Section : " +
                                              counters[static_cast<std::size_t>(side - 1)])),
                      std::string::npos)
                << text;
        }
        // 7 points, 2 mm right of the left trim line, 8 points below the sheet.
        const std::string content = test_support::page_content(out, 1);
        std::smatch at;
        // Captures the two Td offsets that follow the 7-point font selection, the position of the
        // line.
        ASSERT_TRUE(std::regex_search(content, at, std::regex(R"(/\w+ 7 Tf (\S+) (\S+) Td)"))) << content;
        EXPECT_NEAR(std::stod(at[1]), c.x, 0.01);
        EXPECT_NEAR(std::stod(at[2]), -8, 0.01);
        const auto o = ops(1);
        ASSERT_EQ(o.texts.size(), 1u);
        // The single text run of the side is drawn in the cut mark colour.
        EXPECT_EQ(o.texts[0].color, (test_support::cmyk{0, 0, 1, 0}));
        EXPECT_TRUE(test_support::qpdf_check(out).ok);
    }
}

// Side 2 of a 4-page book still shows "Section : 1 Sheet : 2", and side 1 has exactly one text
// run.
TEST_F(book_sheet, an_empty_description_still_gives_the_counters) {
    make_pages(4);
    s.cut_marks = true;
    ASSERT_TRUE(run());
    EXPECT_NE(single_blanks(test_support::page_text(out, 2)).find("Section : 1 Sheet : 2"),
              std::string::npos);
    const auto o = ops(1);
    ASSERT_EQ(o.texts.size(), 1u);
}
