// Work-and-turn and work-and-tumble runs on generated inputs: the grid and its
// even rule, the turns of fronts and backs, blank and repeated cells, the
// description, the sheet marks and every failure exit.
#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "multiple_copies/turn_tumble_layout.h"
#include "ups_fixture.h"

using test_support::page_spec;
using test_support::placed_copy;

namespace {

// Tolerance in points for every coordinate compared in these tests.
constexpr double eps = 0.01;

const turn_kind T = turn_kind::turn;
const turn_kind U = turn_kind::tumble;

const char* mode_name(turn_kind k) { return k == T ? "turn" : "tumble"; }

// Keeps every caption and progress value the engine sends, along with the latest maximum and
// visibility. at_yield snapshots them at each yield, so tests can see what was on screen at every
// repaint.
struct recording_observer : job_observer {
    std::vector<std::string> captions;
    std::vector<int> progress;
    int maximum = -1;
    bool visible = false;
    // What a window shows each time the engine lets it repaint.
    struct shown {
        std::string caption;
        int value, maximum;
        bool visible;
    };
    std::vector<shown> at_yield;
    void set_caption(const std::string& c) override { captions.push_back(c); }
    void set_progress_maximum(int m) override { maximum = m; }
    void set_progress(int v) override { progress.push_back(v); }
    void show_progress(bool v) override { visible = v; }
    void yield() override {
        // Records an empty caption and a progress of −1 when nothing has been sent yet.
        at_yield.push_back({captions.empty() ? "" : captions.back(), progress.empty() ? -1 : progress.back(),
                            maximum, visible});
    }
};

// Builds a media box at the origin. rotate is set only when nonzero, so an unrotated page keeps
// page_spec's default.
page_spec page(double w, double h, double rotate = 0) {
    page_spec p;
    p.media = test_support::box{0, 0, w, h};
    if (rotate != 0) p.rotate = rotate;
    return p;
}

// Font sizes of every Tf in a content stream.
std::vector<double> font_sizes(const std::string& content) {
    std::vector<double> sizes;
    // Captures the number just before each Tf operator. The regex is static, so it is built only
    // once.
    static const std::regex tf(R"(([-0-9.]+)\s+Tf)");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), tf); it != std::sregex_iterator();
         ++it)
        sizes.push_back(std::stod((*it)[1]));
    return sizes;
}

} // namespace

class turn_tumble : public ups_fixture {
protected:
    recording_observer rec;

    // size_tol is shared state on Module1 that some tests change, so each test starts again from
    // an exact size comparison.
    turn_tumble() { Module1::size_tol = 0; }

    // Both modes read the same settings s, input in and observer rec; only the engine entry point
    // differs.
    bool run(turn_kind kind) {
        return kind == T ? engine.write_turn(s, in, rec) : engine.write_tumble(s, in, rec);
    }
    void make_pages(int n, double w, double h) {
        make_input(std::vector<std::pair<double, double>>(n, {w, h}));
    }

    void expect_valid_output() const {
        const auto check = test_support::qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
    }
    // Column and row (from 1) of the cell a copy stands in, checked to sit
    // exactly on the grid.
    std::pair<int, int> cell_of(const placed_copy& c) const {
        // One grid step is a cell plus its gutter. The column is the rounded number of steps from
        // the left margin, plus 1. For example, with cw 100 and no gutter, a copy whose left edge
        // is at plm + 200 stands in column 3. The checks after it fail if the copy is off the grid
        // or not the cell's size.
        const double sx = engine.cw + engine.ogx, sy = engine.ch + engine.ogy;
        const int col = static_cast<int>(std::lround((c.left - engine.plm) / sx)) + 1;
        const int row = static_cast<int>(std::lround((c.bottom - engine.pbm) / sy)) + 1;
        EXPECT_NEAR(c.left, engine.plm + (col - 1) * sx, eps);
        EXPECT_NEAR(c.bottom, engine.pbm + (row - 1) * sy, eps);
        EXPECT_NEAR(c.right - c.left, engine.cw, eps);
        EXPECT_NEAR(c.top - c.bottom, engine.ch, eps);
        return {col, row};
    }
};

// Unless a case says otherwise, the print area is 350 wide, there is no tolerance, and cut marks
// are off.
struct count_case {
    const char* what;
    turn_kind kind;
    const char* columns;
    const char* rows;
    int ocol, orow;
    std::vector<int> copies_per_sheet;
    const char* prt_wd = "350";
    double size_tol = 0;
    const char* bleed_length = nullptr; // with a length: cut marks on
    const char* bleed_offset = nullptr;
};

TEST_F(turn_tumble, grid_counts_follow_the_even_rule_and_sheets_hold_the_pairs) {
    // 8 pages of 100 × 150 on a 350 × 350 print area: 3 columns and 2 rows fit.
    const count_case cases[] = {
        {"fitted, turn drops a column", T, "", "", 2, 2, {4, 4}},
        {"fitted, tumble keeps 3 columns", U, "", "", 3, 2, {6, 2}},
        {"typed 3 × 3, turn", T, "3", "3", 2, 3, {6, 2}},
        {"typed 3 × 3, tumble", U, "3", "3", 3, 2, {6, 2}},
        {"typed 5 × 1, turn", T, "5", "1", 4, 1, {4, 4}},
        // The print area loses mark length plus offset on both sides: 350 − 60.
        {"cut marks 20 + 10 leave 290", T, "", "", 2, 1, {2, 2, 2, 2}, "350", 0, "20", "10"},
        {"cut marks 30 − 30 take nothing", T, "", "", 2, 2, {4, 4}, "350", 0, "30", "-30"},
        // The tolerance widens the print area: 399.5 + 1 holds a fourth column.
        {"tolerance makes room for a column", T, "", "", 4, 2, {8}, "399.5", 1},
        {"no tolerance, no fourth column", T, "", "", 2, 2, {4, 4}, "399.5", 0},
    };
    // Worked numbers for a 350 square: 350/100 = 3 columns and 350/150 = 2 rows. Turn keeps 2 × 2,
    // so 8 pages make two sheets of 4. Tumble's 3 × 2 makes 12 positions, so the second sheet
    // shows only 2 copies beside blanks. Typed 5 × 1 becomes 4 × 1 in turn. Cut marks of 20 + 10
    // leave 290 high, so only 1 row fits and four sheets of 2 follow.
    make_pages(8, 100, 150);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(mode_name(c.kind)) + ": " + c.what);
        // Resets the observer so the checks below see only this case's captions and progress.
        rec = {};
        s.prt_wd = c.prt_wd;
        s.prt_ht = "350";
        s.columns = c.columns;
        s.rows = c.rows;
        Module1::size_tol = c.size_tol;
        // A bleed length alone switches cut marks on; otherwise both fields are emptied so one
        // case's marks do not leak into the next.
        s.cut_marks = c.bleed_length != nullptr;
        s.bleed_length = c.bleed_length ? c.bleed_length : "";
        s.bleed_offset = c.bleed_offset ? c.bleed_offset : "";
        ASSERT_TRUE(run(c.kind));
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_EQ(engine.ocol, c.ocol);
        EXPECT_EQ(engine.orow, c.orow);
        EXPECT_EQ(engine.pmode, "P");
        const int sheets = static_cast<int>(c.copies_per_sheet.size());
        ASSERT_EQ(test_support::page_count(out), sheets);
        for (int p = 1; p <= sheets; ++p) {
            // Blank positions place nothing, so the copy count per sheet can be below the grid's
            // cell count.
            EXPECT_EQ(copies(p, 100, 150).size(), static_cast<std::size_t>(c.copies_per_sheet[p - 1]));
            const auto box = test_support::media_box(out, p);
            // Every case expects a 1000 × 800 sheet, whatever the grid.
            EXPECT_NEAR(box[2] - box[0], 1000, eps);
            EXPECT_NEAR(box[3] - box[1], 800, eps);
        }
        // The final caption differs between the modes: turn's ends with a period and tumble's does
        // not.
        EXPECT_EQ(rec.captions.back(), c.kind == T ? "Writing PDF." : "Writing PDF");
        // At the end the maximum is one less than the sheet count, the progress is back at 0, and
        // the bar is hidden.
        EXPECT_EQ(rec.maximum, sheets - 1);
        EXPECT_EQ(rec.progress.back(), 0);
        EXPECT_FALSE(rec.visible);
        expect_valid_output();
    }
}

TEST_F(turn_tumble, progress_shows_while_sizes_are_read_then_counts_sheets_and_ipage_is_kept) {
    struct status_case {
        turn_kind kind;
        const char* columns;
        const char* rows;
        bool fill_blanks;
        std::vector<std::string> ipage;
        std::vector<int> padding; // p_p after the 10 input pages
    };
    // 10 pages on 4 cells: three sheets, the last padded with one pair.
    const status_case cases[] = {
        {T, "2", "2", false, {"1 2 3 4", "5 6 7 8", "9 10 11 12"}, {0, 0}},
        {U, "1", "4", true, {"1 3 4 2", "5 7 8 6", "9 11 12 10"}, {1, 2}},
    };
    // 10 pages on 4 cells make 12 positions, so a third sheet is needed and two positions are
    // padding.
    make_pages(10, 100, 150);
    for (const auto& c : cases) {
        SCOPED_TRACE(mode_name(c.kind));
        rec = {};
        s.columns = c.columns;
        s.rows = c.rows;
        s.fill_blanks = c.fill_blanks;
        ASSERT_TRUE(run(c.kind));
        EXPECT_EQ(engine.ipage, c.ipage);
        // p_p has 13 entries for 12 positions, with positions counted from 1. Indices 11 and 12
        // hold the two padding positions.
        ASSERT_EQ(engine.p_p.size(), 13u);
        EXPECT_EQ(std::vector<int>(engine.p_p.begin() + 11, engine.p_p.end()), c.padding);
        ASSERT_EQ(test_support::page_count(out), 3);

        // The bar is up, at 0 of the page count, all through the reading of the sizes.
        ASSERT_GE(rec.at_yield.size(), 10u);
        for (std::size_t k = 0; k < 10; ++k) {
            const auto& a = rec.at_yield[k];
            EXPECT_EQ(a.caption, "Reading page sizes.") << k;
            EXPECT_TRUE(a.visible) << k;
            EXPECT_EQ(a.maximum, 10) << k;
            EXPECT_EQ(a.value, 0) << k;
        }
        // Then it counts the sheets written: 0, 1, 2 of a maximum of 2.
        std::vector<int> values;
        // Every yield after the first ten belongs to the layout. Repeated values are collapsed, so
        // the list shows each sheet count once.
        for (std::size_t k = 10; k < rec.at_yield.size(); ++k) {
            const auto& a = rec.at_yield[k];
            EXPECT_EQ(a.caption, "Laying out pages.") << k;
            EXPECT_TRUE(a.visible) << k;
            EXPECT_EQ(a.maximum, 2) << k;
            if (values.empty() || values.back() != a.value) values.push_back(a.value);
        }
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(rec.captions.back(), c.kind == T ? "Writing PDF." : "Writing PDF");
        EXPECT_EQ(rec.progress.back(), 0);
        EXPECT_FALSE(rec.visible);
    }
}

// first and second are the turns expected for copies in the first and second half of the grid.
struct turning_case {
    turn_kind kind;
    bool auto_rotate, head, flip_back;
    const char* pmode;
    int first, second; // turn of the copies in the first and the second half
};

TEST_F(turn_tumble, backs_turn_by_mode_head_head_and_flip_back_side) {
    // Pages 100 × 150, 2 columns typed, print 400 high: upright 2 rows, turned
    // 4 rows, so "Auto Rotate" turns the grid in both modes.
    const turning_case cases[] = {
        {T, false, false, false, "P", 0, 0},  {T, false, false, true, "P", 0, 180},
        {T, false, true, false, "P", 0, 0},   {T, true, false, false, "L", 90, 270},
        {T, true, false, true, "L", 90, 90},  {T, true, true, false, "L", 270, 90},
        {T, true, true, true, "L", 270, 270}, {U, false, false, false, "P", 0, 180},
        {U, false, false, true, "P", 0, 0},   {U, false, true, false, "P", 0, 180},
        {U, true, false, false, "L", 90, 90}, {U, true, false, true, "L", 90, 270},
        {U, true, true, false, "L", 90, 90},
    };
    // Turned cells are 150 × 100, so a 400 high print area fits 4 rows instead of 2. Auto Rotate
    // therefore chooses the turned grid.
    make_pages(8, 100, 150);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(mode_name(c.kind)) + (c.auto_rotate ? " auto" : "") +
                     (c.head ? " head" : "") + (c.flip_back ? " flip" : ""));
        s.prt_wd = s.prt_ht = "400";
        s.columns = "2";
        s.auto_rotate = c.auto_rotate;
        s.head = c.head;
        s.flip_back = c.flip_back;
        ASSERT_TRUE(run(c.kind));
        EXPECT_EQ(engine.pmode, c.pmode);
        const int pages = test_support::page_count(out);
        ASSERT_GE(pages, 1);
        std::set<std::pair<int, int>> cells;
        for (int p = 1; p <= pages; ++p) {
            for (const placed_copy& copy : copies(p, 100, 150)) {
                const auto [col, row] = cell_of(copy);
                cells.insert({col, row});
                // The second half holds the columns past the middle in turn, or the rows past the
                // middle in tumble. With 2 columns, only column 2 counts; with 4, columns 3 and 4
                // do.
                const bool second = c.kind == T ? 2 * col > engine.ocol : 2 * row > engine.orow;
                EXPECT_EQ(copy.turn, second ? c.second : c.first) << "cell " << col << "," << row;
            }
        }
        // Across all sheets, every cell of the grid must hold a copy at least once.
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(engine.ocol * engine.orow));
        expect_valid_output();
    }
}

TEST_F(turn_tumble, turned_grid_only_with_auto_rotate_and_only_for_more_cells) {
    struct grid_case {
        turn_kind kind;
        bool auto_rotate;
        const char* prt_wd;
        const char* prt_ht;
        const char* pmode; // empty: no grid
        int ocol, orow;
    };
    // Pages 150 × 100.
    const grid_case cases[] = {
        {T, false, "210", "500", "", 0, 0}, // one column upright, made 0
        {T, true, "210", "500", "L", 2, 3}, // twice across when turned
        {U, true, "210", "500", "P", 1, 4}, // turned 2 × 2 ties with 1 × 4
        {U, true, "450", "310", "L", 4, 2},
    };
    // Traces for 150 × 100 pages: 210 wide fits 1 column upright, which turn's even rule makes 0.
    // Tumble on 210 × 500 gives 1 × 4 upright, and turned 100 × 150 cells give 2 × 2. That tie
    // keeps the upright grid.
    make_pages(2, 150, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(mode_name(c.kind)) + " " + c.prt_wd + " × " + c.prt_ht);
        answers.messages.clear();
        s.prt_wd = c.prt_wd;
        s.prt_ht = c.prt_ht;
        s.auto_rotate = c.auto_rotate;
        const bool ok = run(c.kind);
        // An empty pmode marks a case that must fail. Only the first case, a turn case, fails, so
        // the message names Work and Turn.
        if (*c.pmode == 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(answers.messages,
                      std::vector<std::string>{"Cannot impose for Work and Turn on this sheet size."});
            expect_no_output();
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(engine.pmode, c.pmode);
        EXPECT_EQ(engine.ocol, c.ocol);
        EXPECT_EQ(engine.orow, c.orow);
        // In a turned grid the copies stand 100 wide and 150 high instead of 150 × 100.
        const bool turned = *c.pmode == 'L';
        for (const placed_copy& copy : copies(1, 150, 100)) {
            EXPECT_NEAR(copy.right - copy.left, turned ? 100 : 150, eps);
            EXPECT_NEAR(copy.top - copy.bottom, turned ? 150 : 100, eps);
        }
        expect_valid_output();
    }
}

// empty lists cells that must hold no copy. same lists pairs of cells that must show the same
// page.
struct blanks_case {
    turn_kind kind;
    const char* columns;
    const char* rows;
    bool fill_blanks;
    std::vector<std::pair<int, int>> empty;                                // cells without a copy
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> same; // cells showing one page
};

TEST_F(turn_tumble, blank_cells_get_no_marks_and_fill_blanks_repeats_the_pages) {
    // 6 pages on 8 cells: positions 7 and 8 are padding, a front and its back.
    const blanks_case cases[] = {
        {T, "4", "2", false, {{2, 2}, {3, 2}}, {}},
        {T, "4", "2", true, {}, {{{2, 2}, {1, 1}}, {{3, 2}, {4, 1}}}},
        {U, "2", "4", false, {{2, 2}, {2, 3}}, {}},
        {U, "2", "4", true, {}, {{{2, 2}, {1, 1}}, {{2, 3}, {1, 4}}}},
    };
    // Turn visits row 2 as positions 5 7 8 6, so the padding positions 7 and 8 stand at (2,2) and
    // (3,2). With fill blanks they repeat pages 1 and 2, which stand at (1,1) and (4,1). Tumble
    // visits column 2 as 5 7 8 6, putting 7 and 8 at (2,2) and (2,3).
    make_pages(6, 100, 150);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(mode_name(c.kind)) + (c.fill_blanks ? " fill blanks" : " blanks"));
        s.columns = c.columns;
        s.rows = c.rows;
        s.fill_blanks = c.fill_blanks;
        s.cut_marks = s.inner = true;
        s.bleed = "0";
        s.bleed_length = "5";
        s.bleed_offset = "2";
        ASSERT_TRUE(run(c.kind));
        ASSERT_EQ(test_support::page_count(out), 1);
        std::map<std::pair<int, int>, std::string> shown;
        // Keyed by cell, so a cell counts once however it is found.
        for (const placed_copy& copy : copies(1, 100, 150)) shown[cell_of(copy)] = copy.name;
        EXPECT_EQ(shown.size(), 8 - c.empty.size());
        for (const auto& cell : c.empty) EXPECT_EQ(shown.count(cell), 0u) << cell.first << "," << cell.second;
        for (const auto& [a, b] : c.same) {
            ASSERT_TRUE(shown.count(a) && shown.count(b));
            EXPECT_EQ(shown[a], shown[b]);
        }
        // "Inner": two ticks on each edge of every placed cell, none for a blank.
        EXPECT_EQ(ops(1).segments.size(), 8 * shown.size());
        // A page placed in several cells is stored once.
        EXPECT_EQ(test_support::form_xobject_count(out), 6);
        expect_valid_output();
    }
}

// The 4 × 2 grid of 100-wide cells spans plm to plm + 400, with a mark offset of 2.
TEST_F(turn_tumble, outer_marks_skip_the_edges_of_blank_cells) {
    // Turn 4 × 2 with 6 pages: the top row's middle cells are blank, so the
    // top edge carries ticks only above columns 1 and 4.
    make_pages(6, 100, 150);
    s.columns = "4";
    s.rows = "2";
    s.cut_marks = true;
    s.bleed = "0";
    s.bleed_length = "5";
    s.bleed_offset = "2";
    ASSERT_TRUE(run(T));
    const double top = engine.pbm + 2 * engine.ch;
    const double l = engine.plm;
    std::set<long> xs;
    int side_ticks = 0;
    for (const auto& seg : ops(1).segments) {
        // Segments lying wholly more than 1 point above the grid's top edge are the top ticks.
        // Their x values, rounded to whole points, show which column edges carry ticks.
        if (seg.y0 > top + 1 && seg.y1 > top + 1) xs.insert(std::lround(seg.x0));
        // A horizontal segment is a side tick. It must end at or beyond the offset of 2 outside
        // the grid's left or right edge.
        if (std::fabs(seg.y0 - seg.y1) < eps) {
            // Side ticks stand outside the grid's left and right edges, as on
            // a front: the backs are not mirrored sides of their own.
            ++side_ticks;
            const bool left = seg.x0 <= l - 2 + eps && seg.x1 <= l - 2 + eps;
            const bool right = seg.x0 >= l + 402 - eps && seg.x1 >= l + 402 - eps;
            EXPECT_TRUE(left || right) << seg.x0 << " " << seg.x1;
        }
    }
    EXPECT_EQ(xs, (std::set<long>{std::lround(l), std::lround(l + 100), std::lround(l + 300),
                                  std::lround(l + 400)}));
    EXPECT_EQ(side_ticks, 8); // two per outer side of the four cells at the edges
}

// 5 mm is about 14.17 points, so the description starts at 600 + 14.17 = 614.17 across and 250 +
// 14.17 = 264.17 up.
TEST_F(turn_tumble, description_is_10_points_in_tumble_and_follows_the_grid) {
    // Pages 100 × 150, 2 × 2 on 1000 × 800: the grid spans 400..600 across and
    // 250..550 up; the description starts 5 mm right of it and 5 mm above its foot.
    make_pages(8, 100, 150);
    s.columns = "2";
    s.rows = "2";
    s.job_desc = "[FileName] [pageOF]";
    s.job_desc_size = "24";
    for (turn_kind kind : {T, U}) {
        SCOPED_TRACE(mode_name(kind));
        ASSERT_TRUE(run(kind));
        ASSERT_EQ(test_support::page_count(out), 2);
        for (int p = 1; p <= 2; ++p) {
            const std::string content = test_support::page_content(out, p);
            // Tumble writes at 10 points whatever job_desc_size says; turn uses the typed 24.
            EXPECT_EQ(font_sizes(content), std::vector<double>{kind == T ? 24.0 : 10.0});
            EXPECT_NE(test_support::page_text(out, p).find("in.pdf " + std::to_string(p) + " of 2"),
                      std::string::npos);
            // Moved there, then turned a quarter anticlockwise to run up the sheet.
            const auto cms = ops(p).cms;
            bool at_origin = false;
            for (std::size_t k = 0; k + 1 < cms.size(); ++k) {
                const auto& m = cms[k];
                // Only the translation to the description's origin is of interest. The matrix
                // after it must be the quarter turn [0 1 −1 0 0 0].
                if (std::fabs(m.e - 614.17) >= eps || std::fabs(m.f - 264.17) >= eps) continue;
                at_origin = true;
                const auto& r = cms[k + 1];
                EXPECT_NEAR(r.a, 0, eps);
                EXPECT_NEAR(r.b, 1, eps);
                EXPECT_NEAR(r.c, -1, eps);
                EXPECT_NEAR(r.d, 0, eps);
                EXPECT_NEAR(r.e, 0, eps);
                EXPECT_NEAR(r.f, 0, eps);
            }
            EXPECT_TRUE(at_origin);
        }
        expect_valid_output();
    }
    // An empty description writes no text and selects no font.
    s.job_desc.clear();
    ASSERT_TRUE(run(U));
    EXPECT_TRUE(font_sizes(test_support::page_content(out, 1)).empty());
}

// The centre line is told apart by the cut mark colour set here. All other segments are L mark
// arms.
TEST_F(turn_tumble, centre_line_halves_the_sheet_and_corner_marks_come_once_per_sheet) {
    make_pages(8, 100, 150);
    s.columns = "2";
    s.rows = "2";
    s.left_margin = "20"; // the grid off centre; the line stays in the middle
    s.cut_mark_color = "0 1 0 0";
    s.opa_dia = "4";
    s.w_margin = "0";
    for (turn_kind kind : {T, U}) {
        for (bool centre : {false, true}) {
            for (bool dots : {true, false}) { // "OPA" dots, else "L Marks"
                SCOPED_TRACE(std::string(mode_name(kind)) + (centre ? " centre" : "") +
                             (dots ? " opa" : " lmark"));
                s.sheet_centre = centre;
                s.opa = dots;
                s.lmark = !dots;
                ASSERT_TRUE(run(kind));
                for (int p = 1; p <= 2; ++p) {
                    const auto o = ops(p);
                    std::vector<test_support::segment> lines, arms;
                    for (const auto& seg : o.segments)
                        (seg.color == test_support::cmyk{0, 1, 0, 0} ? lines : arms).push_back(seg);
                    // The centre line runs from y = 0 to y = 800 at x = 500, half of the 1000-wide
                    // sheet, even though the margin moves the grid.
                    ASSERT_EQ(lines.size(), centre ? 1u : 0u);
                    if (centre) {
                        const auto& seg = lines[0];
                        EXPECT_NEAR(seg.x0, 500, eps);
                        EXPECT_NEAR(seg.x1, 500, eps);
                        EXPECT_NEAR(std::min(seg.y0, seg.y1), 0, eps);
                        EXPECT_NEAR(std::max(seg.y0, seg.y1), 800, eps);
                    }
                    // Four dots or four L marks of two arms, drawn after the last copy.
                    EXPECT_EQ(o.fills.size(), dots ? 4u : 0u);
                    // opa_dia sets both the dot size and the arm length to 4, as the length check
                    // below expects.
                    EXPECT_EQ(arms.size(), dots ? 0u : 8u);
                    for (const auto& seg : arms)
                        EXPECT_NEAR(std::hypot(seg.x1 - seg.x0, seg.y1 - seg.y0), 4, eps);
                    const auto& names = o.operators;
                    const auto last_do = std::find(names.rbegin(), names.rend(), "Do");
                    const auto last_paint =
                        std::find_if(names.rbegin(), names.rend(),
                                     [](const std::string& n) { return n == "f" || n == "f*" || n == "S"; });
                    // Counted from the end, the last painting operator comes before the last Do,
                    // which means the marks follow every copy in the stream.
                    EXPECT_LT(last_paint - names.rbegin(), last_do - names.rbegin());
                    // The left margin of 20 puts the first copy's left edge at 20, not at the
                    // centred position.
                    EXPECT_NEAR(copies(p, 100, 150).front().left, 20, eps);
                }
            }
        }
    }
}

TEST_F(turn_tumble, a_page_turned_minus_90_is_placed_like_one_turned_270) {
    std::string contents[2];
    const double rotations[2] = {-90, 270};
    for (int k = 0; k < 2; ++k) {
        test_support::make_pdf(in, {page(150, 100, rotations[k]), page(150, 100, rotations[k])});
        s.columns = "2";
        s.rows = "1";
        ASSERT_TRUE(run(T));
        // A rotation of −90 is stored as 270, which is why the two runs below must write identical
        // page content.
        EXPECT_EQ(engine.p_r[1], 270);
        // Shown upright 100 × 150, so the cells are that size.
        for (const placed_copy& copy : copies(1, 100, 150)) {
            EXPECT_NEAR(copy.right - copy.left, 100, eps);
            EXPECT_NEAR(copy.top - copy.bottom, 150, eps);
        }
        contents[k] = test_support::page_content(out, 1);
        expect_valid_output();
    }
    EXPECT_EQ(contents[0], contents[1]);
}

// With no pages, the bytes written are not a valid PDF. With an empty message, the job must
// succeed.
struct failure_case {
    const char* what;
    std::vector<page_spec> pages; // empty: `bytes` is written instead
    std::string message;          // empty: the job succeeds
};

TEST_F(turn_tumble, odd_counts_different_sizes_and_bad_inputs_end_with_a_message_and_no_file) {
    // With a tolerance of 1, a page 1 wider still passes, but a page 1.5 taller fails. A 100 × 150
    // box turned 90 shows 150 × 100 and fails; a 150 × 100 box turned −90 shows 100 × 150 and
    // matches.
    Module1::size_tol = 1;
    // The messages name the first neighbouring pair that differs: a a b b reports pages 2 and 3,
    // even though each pair is equal in itself.
    const page_spec a = page(100, 150), b = page(110, 150);
    const failure_case cases[] = {
        {"one page", {a}, "Page count is not even."},
        {"three pages", {a, a, a}, "Page count is not even."},
        {"the fourth page differs", {a, a, a, b}, "Pages 3 and 4 are of different sizes."},
        {"pairs equal in themselves", {a, a, b, b}, "Pages 2 and 3 are of different sizes."},
        {"taller by more than the tolerance", {a, page(100, 151.5)}, "Pages 1 and 2 are of different sizes."},
        {"wider by exactly the tolerance", {a, page(101, 150)}, ""},
        {"a portrait box turned 90 shows landscape",
         {a, page(100, 150, 90)},
         "Pages 1 and 2 are of different sizes."},
        {"a landscape box turned -90 shows portrait", {a, page(150, 100, -90)}, ""},
        {"not a PDF",
         {},
         "Unable to open in.pdf as a PDF file.\nThe PDF document is damaged and cannot be repaired."},
    };
    for (turn_kind kind : {T, U}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode_name(kind)) + ": " + c.what);
            answers.messages.clear();
            // These bytes start like a PDF header but are not a readable document, so opening the
            // input must fail.
            if (c.pages.empty())
                test_support::write_file(in, "%PDF-1.7\nnot really\n");
            else
                test_support::make_pdf(in, c.pages);
            const bool ok = run(kind);
            if (c.message.empty()) {
                EXPECT_TRUE(ok);
                EXPECT_TRUE(answers.messages.empty());
                expect_valid_output();
                continue;
            }
            EXPECT_FALSE(ok);
            EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
            expect_no_output();
        }
    }
    // No pages at all.
    test_support::make_zero_page_pdf(in);
    // Clearing the messages keeps those of the case loop out of this check.
    answers.messages.clear();
    EXPECT_FALSE(run(U));
    EXPECT_EQ(answers.messages, std::vector<std::string>{
                                    "Unable to open in.pdf as a PDF file.\nThe PDF document has no pages."});
    expect_no_output();
    // A grid typed far beyond any press sheet is refused, not laid out.
    test_support::make_pdf(in, {page(100, 150), page(100, 150)});
    // A grid of 100000 × 100000 cannot fit the sheet, so the fit fails with the tumble message and
    // writes no file.
    s.columns = s.rows = "100000";
    answers.messages.clear();
    EXPECT_FALSE(run(U));
    EXPECT_EQ(answers.messages,
              std::vector<std::string>{"Cannot impose for Work and Tumble on this sheet size."});
    expect_no_output();
}

// An existing output file is overwritten by a successful run, and the new file must pass the
// structural check.
TEST_F(turn_tumble, an_earlier_output_is_replaced) {
    make_pages(2, 100, 150);
    test_support::write_file(out, "old");
    ASSERT_TRUE(run(T));
    EXPECT_NE(test_support::read_file(out), "old");
    expect_valid_output();
}
