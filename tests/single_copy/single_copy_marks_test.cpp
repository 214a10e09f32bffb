// What a single-copy sheet carries besides its pages: cut and fold marks on
// the outer or every edge (blank cells included, backs not mirrored), corner
// dots and L marks, centre lines, the job description and the drawing order.
#include <cmath>

#include "single_fixture.h"

using single_test::eps;
using single_test::expect_same_lines;
using single_test::line;

// Each test fills the settings s, calls run() and then inspects the drawing operators of a side
// through ops(n), counting sides from 1.
class single_marks : public single_fixture {
protected:
    // One 200 × 100 cell at (100, 100) on a 400 × 400 sheet, with a bleed of
    // 3, marks 10 long starting 2 outside.
    void one_cell() {
        make_pages(1, 200, 100);
        s.sh_wd = s.prt_wd = s.sh_ht = s.prt_ht = "400";
        s.columns = s.rows = "1";
        s.left_margin = s.bottom_margin = "100";
        s.cut_marks = true;
        s.bleed = "3";
        s.bleed_length = "10";
        s.bleed_offset = "2";
        s.fold_h = "1";
        s.fold_v = "2.9";
        s.cut_mark_color = "0.1 0.2 0.3 0.4";
    }
    // Ticks on the left edge of that cell (x from 98 to 88).
    int left_ticks() const {
        // A left tick starts 2 outside the cell at x = 98 and runs 10 further out to 88. The count
        // is corner ticks plus fold ticks on that edge.
        int n = 0;
        for (const auto& sg : ops(1).segments)
            if (std::fabs(sg.x0 - 98) < eps && std::fabs(sg.x1 - 88) < eps) ++n;
        return n;
    }
};

TEST_F(single_marks, cut_and_fold_marks_continue_the_trim_lines_of_a_cell) {
    // Upright: fold_v (2.9, so 2) divides the left and right edges, fold_h (1) the others.
    one_cell();
    ASSERT_TRUE(run());
    // The left edge runs from 103 to 197, which is 94 long. fold_v 2.9 gives 2 folds that cut it
    // into thirds, at 103 + 94/3 and 103 + 2·94/3. fold_h 1 marks the middle of the top and bottom
    // edges: (103 + 297)/2 = 200.
    const double y1 = 103 + 94.0 / 3, y2 = 103 + 2 * 94.0 / 3;
    const auto o = ops(1);
    expect_same_lines(o.segments, {
                                      {88, 103, 98, 103},
                                      {88, 197, 98, 197},
                                      {88, y1, 98, y1},
                                      {88, y2, 98, y2},
                                      {302, 103, 312, 103},
                                      {302, 197, 312, 197},
                                      {302, y1, 312, y1},
                                      {302, y2, 312, y2},
                                      {103, 88, 103, 98},
                                      {297, 88, 297, 98},
                                      {200, 88, 200, 98},
                                      {103, 202, 103, 212},
                                      {297, 202, 297, 212},
                                      {200, 202, 200, 212},
                                  });
    // Every tick uses the CMYK cut_mark_color and a line width of 1.
    for (const auto& sg : o.segments) {
        EXPECT_EQ(sg.color, (test_support::cmyk{0.1, 0.2, 0.3, 0.4}));
        EXPECT_EQ(sg.line_width, 1);
    }
    // All ticks of the cell are built as one path and stroked by a single "S".
    EXPECT_EQ(std::count(o.operators.begin(), o.operators.end(), "S"), 1); // one stroke per cell
}

TEST_F(single_marks, fold_counts_exchange_when_the_pages_lie_turned) {
    // A 100 × 200 page fits only turned, in a 200 × 100 cell at (100, 100):
    // now fold_h (1) marks the left and right edges, fold_v (2) the others.
    one_cell();
    make_pages(1, 100, 200);
    s.columns = s.rows = "";
    s.sh_wd = s.prt_wd = "250";
    s.sh_ht = s.prt_ht = "150";
    s.auto_rotate = true;
    ASSERT_TRUE(run());
    // "l" is the mode the engine records for pages placed turned.
    ASSERT_EQ(engine.pmode, "l");
    // The marks now follow the cell's edges: fold_h's single fold sits at y 150 on the left and
    // right edges, and fold_v's two folds cut the 194-long top and bottom edges into thirds.
    const double x1 = 103 + 194.0 / 3, x2 = 103 + 2 * 194.0 / 3;
    expect_same_lines(ops(1).segments, {
                                           {88, 103, 98, 103},
                                           {88, 197, 98, 197},
                                           {88, 150, 98, 150},
                                           {302, 103, 312, 103},
                                           {302, 197, 312, 197},
                                           {302, 150, 312, 150},
                                           {103, 88, 103, 98},
                                           {297, 88, 297, 98},
                                           {x1, 88, x1, 98},
                                           {x2, 88, x2, 98},
                                           {103, 202, 103, 212},
                                           {297, 202, 297, 212},
                                           {x1, 202, x1, 212},
                                           {x2, 202, x2, 212},
                                       });
}

TEST_F(single_marks, fold_fields_give_whole_counts_and_no_marks_below_one) {
    // Empty, zero, negative and non-numeric texts give no folds, 2.9 is cut down to 2, and a huge
    // number stops at 1000.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"", 0}, {"-1.5", 0}, {"none", 0}, {"1", 1}, {"2.9", 2}, {"99999999999999999999", 1000},
    };
    for (const auto& [text, folds] : cases) {
        SCOPED_TRACE(text);
        one_cell();
        s.fold_v = text;
        ASSERT_TRUE(run());
        // The left edge always carries its 2 corner ticks, plus one tick per fold.
        EXPECT_EQ(left_ticks(), 2 + folds);
    }
}

TEST_F(single_marks, outer_edges_or_every_edge_and_blank_cells_are_marked_too) {
    // 3 × 2 cells of 100 × 150 with 5 pages: the top right cell is blank.
    // Marks 5 long, 2 outside, no bleed; each marked edge has two ticks.
    make_pages(5, 100, 150);
    s.columns = "3";
    s.rows = "2";
    s.cut_marks = true;
    s.bleed = "0";
    s.bleed_length = "5";
    s.bleed_offset = "2";
    // Inner marks all 4 edges of all 6 cells with 2 ticks each, which gives 48 ticks.
    for (const bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "Inner" : "outer edges");
        s.inner = inner;
        ASSERT_TRUE(run());
        const auto o = ops(1);
        EXPECT_EQ(o.placements.size(), 5u);
        // Outer: corners two edges, middle cells one: 2 × (2 + 1 + 2) × 2 ticks.
        EXPECT_EQ(o.segments.size(), inner ? 48u : 20u);
        // The blank cell's right edge is the block's: ticks at its top corner.
        const double right = engine.plm + 3 * engine.cw, top = engine.pbm + 2 * engine.ch;
        int at_blank = 0;
        for (const auto& sg : o.segments)
            if (std::fabs(sg.y0 - top) < eps && std::fabs(sg.x0 - (right + 2)) < eps) ++at_blank;
        EXPECT_EQ(at_blank, 1);
    }
}

TEST_F(single_marks, backs_are_marked_on_their_own_outer_edges_not_mirrored) {
    // 2 × 1 cells of 100 × 150, gutter 20, duplex: the back's block lies at
    // 190 … 410 like the front's, and its left column gets the left ticks.
    make_pages(4, 100, 150);
    s.columns = "2";
    s.rows = "1";
    s.xg = "20";
    s.duplex = true;
    s.cut_marks = true;
    s.bleed = "0";
    s.bleed_length = "5";
    s.bleed_offset = "2";
    ASSERT_TRUE(run());
    // The back's block starts at 190 and is 2 × 100 + 20 = 220 wide, so it ends at 410 like the
    // front's. The test checks the back keeps this position and is not mirrored.
    ASSERT_NEAR(engine.plmb, 190, eps);
    ASSERT_NEAR(engine.pbm, 325, eps);
    // The left ticks run from 188 out to 183 (190 − 2 − 5). Each column gets its own top and
    // bottom ticks at 190, 290, 310 and 410, while only the outer left and right edges get side
    // ticks.
    expect_same_lines(ops(2).segments, {
                                           {183, 325, 188, 325},
                                           {183, 475, 188, 475},
                                           {412, 325, 417, 325},
                                           {412, 475, 417, 475},
                                           {190, 318, 190, 323},
                                           {290, 318, 290, 323},
                                           {310, 318, 310, 323},
                                           {410, 318, 410, 323},
                                           {190, 477, 190, 482},
                                           {290, 477, 290, 482},
                                           {310, 477, 310, 482},
                                           {410, 477, 410, 482},
                                       });
}

TEST_F(single_marks, corner_dots_knock_out_a_white_ring_and_l_marks_have_arms_of_the_dot_size) {
    // Millimetres: sheet 320 × 475, side 3, top 12.5, dot 4, white 2.
    struct corner_case {
        const char* name;
        bool opa, lmark;
        const char* w_margin;
        const char* opa_dia;
        double white, black, arm; // radii and arm length; 0: none drawn
    };
    // In points, the 4 mm dot has a radius of 2 mm = 5.67. The ring's radius adds the 2 mm white
    // margin, giving 4 mm = 11.34. An L arm is the dot's 4 mm size, 11.34. For a 4.01 dot, half is
    // 2.005 mm = 5.6835, which rounds to 5.68 and doubles to 11.36.
    const corner_case cases[] = {
        {"dots with a white ring", true, false, "2", "4", 11.34, 5.67, 0},
        {"no ring for a white margin of 0", true, false, "0", "4", 0, 5.67, 0},
        {"a negative white margin counts as its size", true, false, "-2", "4", 11.34, 5.67, 0},
        {"L marks", false, true, "2", "4", 0, 0, 11.34},
        {"arms are twice the rounded half", false, true, "2", "4.01", 0, 0, 11.36},
    };
    make_pages(1, 100, 150);
    for (const corner_case& c : cases) {
        SCOPED_TRACE(c.name);
        s.unit = "mm";
        s.sh_wd = s.prt_wd = "320";
        s.sh_ht = s.prt_ht = "475";
        s.xg = s.yg = "0";
        s.columns = s.rows = "1";
        s.s_margin = "3";
        s.t_margin = "12.5";
        s.opa_dia = c.opa_dia;
        s.w_margin = c.w_margin;
        s.opa = c.opa;
        s.lmark = c.lmark;
        ASSERT_TRUE(run());
        const auto o = ops(1);
        // The sheet is 320 × 475 mm, which is 907.09 × 1346.46 pt. The margins are 3 mm = 8.5 pt
        // at the side and 12.5 mm = 35.43 pt at the top.
        const double W = 907.09, H = 1346.46, S = 8.5, T = 35.43;
        // Dots and L marks are centred r inside the side and top margins, where r is the dot
        // radius or half the arm.
        const double r = c.black > 0 ? c.black : c.arm / 2;
        const double cx[4] = {S + r, W - S - r, S + r, W - S - r};
        const double cy[4] = {T + r, T + r, H - T - r, H - T - r};
        std::vector<double> radii;
        // The four white ring discs are filled first and the black dots after them, so the
        // expected radii list follows that order.
        if (c.white > 0) radii.insert(radii.end(), 4, c.white);
        if (c.black > 0) radii.insert(radii.end(), 4, c.black);
        ASSERT_EQ(o.fills.size(), radii.size());
        for (std::size_t k = 0; k < radii.size(); ++k) {
            const auto& f = o.fills[k];
            const bool white = k < 4 && c.white > 0;
            EXPECT_EQ(f.color, (test_support::cmyk{0, 0, 0, white ? 0.0 : 1.0})) << k;
            // Every disc is filled with the even-odd rule.
            EXPECT_TRUE(f.even_odd);
            EXPECT_NEAR((f.left + f.right) / 2, cx[k % 4], eps) << k;
            EXPECT_NEAR((f.bottom + f.top) / 2, cy[k % 4], eps) << k;
            EXPECT_NEAR((f.right - f.left) / 2, radii[k], eps) << k;
        }
        if (c.arm > 0) {
            const double a = c.arm;
            // Each corner gets two arms of length a that run inward along the sheet edges from the
            // margin corner.
            expect_same_lines(o.segments, {{S, T, S + a, T},
                                           {S, T, S, T + a},
                                           {W - S - a, T, W - S, T},
                                           {W - S, T, W - S, T + a},
                                           {S, H - T, S + a, H - T},
                                           {S, H - T - a, S, H - T},
                                           {W - S - a, H - T, W - S, H - T},
                                           {W - S, H - T - a, W - S, H - T}});
            // L marks are black whatever the cut mark colour is.
            for (const auto& sg : o.segments) EXPECT_EQ(sg.color, (test_support::cmyk{0, 0, 0, 1}));
        } else {
            EXPECT_TRUE(o.segments.empty());
        }
    }
}

TEST_F(single_marks, centre_lines_divide_the_whole_sheet_by_the_grid) {
    make_pages(6, 100, 150);
    s.sheet_centre = true;
    s.cut_mark_color = "1 0 0 0";
    for (const auto& [cols, rows] : {std::pair{"2", "3"}, std::pair{"1", "1"}}) {
        SCOPED_TRACE(std::string(cols) + " × " + rows);
        s.columns = cols;
        s.rows = rows;
        ASSERT_TRUE(run());
        const auto o = ops(1);
        if (std::string(cols) == "1") {
            EXPECT_TRUE(o.segments.empty());
            continue;
        }
        // On this 600 × 800 sheet, 2 columns give one vertical line at 300 and 3 rows give
        // horizontals at 800/3 and 1600/3. Each line spans the full sheet and uses the cut mark
        // colour. A 1 × 1 grid draws no lines.
        expect_same_lines(
            o.segments,
            {{300, 0, 300, 800}, {0, 800.0 / 3, 600, 800.0 / 3}, {0, 1600.0 / 3, 600, 1600.0 / 3}});
        for (const auto& sg : o.segments) EXPECT_EQ(sg.color, (test_support::cmyk{1, 0, 0, 0}));
        EXPECT_EQ(std::count(o.operators.begin(), o.operators.end(), "S"), 3); // a stroke each
    }
}

TEST_F(single_marks, a_side_draws_centre_lines_description_each_cell_with_its_marks_then_corner_dots) {
    // 3 × 1 with 2 pages: the third cell is blank but still gets its marks.
    make_pages(2, 100, 150);
    s.columns = "3";
    s.rows = "1";
    s.sheet_centre = true;
    s.job_desc = "job";
    s.cut_marks = true;
    s.bleed_length = "10";
    s.opa = true;
    s.opa_dia = "10";
    s.w_margin = "2";
    ASSERT_TRUE(run());
    // The sequence holds the centre lines first, then the description text, then each placed page
    // followed by its marks. The blank third cell has marks without a page. The eight dot fills
    // come last, four white rings before four black dots.
    EXPECT_EQ(test_support::drawing_steps(ops(1)), "LLTCMCMMDDDDDDDD");
}

namespace {

// The font the description is set in, measured as the engine measures it.
struct font_metrics {
    double descent, width;
};
font_metrics measure(const std::string& text, double size) {
    // A fresh document with the default font at the given size yields the descent and width that
    // the description placement uses.
    pdf_document doc;
    doc.set_font(Module1::default_font, size);
    return {doc.get_descent(), doc.get_text_width(text)};
}

// True when any "cm" transform in the side's content matches m, entry by entry, within eps.
bool has_matrix(const test_support::content_ops& o, const test_support::matrix& m) {
    for (const auto& c : o.cms)
        if (std::fabs(c.a - m.a) < eps && std::fabs(c.b - m.b) < eps && std::fabs(c.c - m.c) < eps &&
            std::fabs(c.d - m.d) < eps && std::fabs(c.e - m.e) < eps && std::fabs(c.f - m.f) < eps)
            return true;
    return false;
}

} // namespace

TEST_F(single_marks, the_description_stands_outside_the_marks_where_job_location_says) {
    // Three columns of 150 from 100 with gutters of 10 (R = 570), bottom 50,
    // marks 10 long 3 outside, text size 10.
    struct location_case {
        const char* name;
        const char* location;
        const char* xg;
        bool cut_marks;
        double right; // R
        bool turned;
    };
    const location_case cases[] = {
        {"Right Bottom", "Right Bottom", "10", true, 570, true},
        {"Bottom Right", "Bottom Right", "10", true, 570, false},
        {"any case", "bottom right", "10", true, 570, false},
        {"Right Bottom without cut marks", "Right Bottom", "10", false, 570, true},
        {"a gutter list counts its gaps", "Right Bottom", "5,10", true, 565, true},
    };
    make_pages(6, 150, 200);
    const std::string text = "JOB 42";
    const font_metrics m = measure(text, 10);
    // The descent is negative, so subtracting it moves the text outward and adding it moves the
    // text inward.
    ASSERT_LT(m.descent, 0);
    for (const location_case& c : cases) {
        SCOPED_TRACE(c.name);
        s.columns = "3";
        s.rows = "1";
        s.xg = c.xg;
        s.left_margin = "100";
        s.bottom_margin = "50";
        s.duplex = true; // the back's block is shifted; the text is not
        s.cut_marks = c.cut_marks;
        s.bleed_offset = "3";
        s.bleed_length = "10";
        s.job_desc = text;
        s.job_location = c.location;
        ASSERT_TRUE(run());
        const double marks = c.cut_marks ? 13 : 0;
        // "Right Bottom" turns the text by 90° and places it right of R and above the bottom,
        // beyond the marks plus 10. "Bottom Right" keeps it level and ends it at R minus the
        // marks, below the block. Without cut marks the 13 drops out.
        const test_support::matrix at =
            c.turned
                ? test_support::matrix{1,
                                       0,
                                       0,
                                       1,
                                       c.right + marks + 10 - m.descent,
                                       50 + marks + 10 - m.descent}
                : test_support::matrix{1, 0, 0, 1, c.right - marks - m.width, 50 - marks - 10 + m.descent};
        // The back's block is shifted, yet both sides must carry the same text matrix.
        ASSERT_NE(engine.plmb, engine.plm);
        for (int side = 1; side <= 2; ++side) {
            const auto o = ops(side);
            EXPECT_TRUE(has_matrix(o, at)) << "side " << side;
            EXPECT_EQ(has_matrix(o, {0, 1, -1, 0, 0, 0}), c.turned) << "side " << side;
            ASSERT_EQ(o.texts.size(), 1u);
            EXPECT_EQ(o.texts[0].color, (test_support::cmyk{0, 0, 0, 1}));
        }
    }
}

TEST_F(single_marks, the_description_fills_its_six_placeholders_for_each_side) {
    make_pages(10, 100, 150);
    s.duplex = true;
    s.columns = s.rows = "2";
    // Level text lets page_text read the line in order.
    s.job_location = "Bottom Right"; // level text, as poppler reads it
    // Fixes the date so that [date] has a known value.
    Module1::set_fixed_date("05-03-2024");
    s.job_desc = "[FILENAME] [date] [page] [pageof] [Stack]/[stackpage]/";
    ASSERT_TRUE(run());
    ASSERT_EQ(test_support::page_count(out), 4);
    for (int side = 1; side <= 4; ++side) {
        // [FILENAME] becomes the input's file name, [page] the side number, [pageof] "n of 4" and
        // [Stack] 1. [stackpage] is empty here, and matching is case-insensitive. Ten pages on 2 ×
        // 2 duplex fill 16 slots, which is 4 sides.
        const std::string expected =
            "in.pdf 05-03-2024 " + std::to_string(side) + " " + std::to_string(side) + " of 4 1//";
        EXPECT_NE(test_support::page_text(out, side).find(expected), std::string::npos)
            << test_support::page_text(out, side);
    }
    s.job_desc.clear(); // an empty description writes no text and sets no font
    ASSERT_TRUE(run());
    EXPECT_TRUE(ops(1).texts.empty());
    // No "Tf" operator appears when the description is empty.
    EXPECT_EQ(test_support::page_content(out, 1).find("Tf"), std::string::npos);
}
