/*
 * Checks the marks the multiple-copies engine draws on an imposed sheet: cut and fold marks, sheet
 * centre lines, the job description, corner dots and L marks. Each test sets the fixture's
 * settings s, runs the engine through run() or its own ups_engine::write_pdf, and reads back a
 * page's drawing operations with ops(page). Segments are compared as unordered, undirected lines:
 * lines_of turns them into lines, sorted puts each line's smaller end first and orders the list,
 * and expect_same_lines compares the result with an expected list to within eps.
 */
#include <algorithm>
#include <cmath>
#include <tuple>

#include "ups_fixture.h"

using test_support::segment;

namespace {

// Tolerance in points; it absorbs the rounding of values such as 94/3 and of millimetre
// conversions.
constexpr double eps = 0.01;

struct line {
    double x0, y0, x1, y1;
};

std::vector<line> sorted(std::vector<line> v) {
    // Comparing end points lexicographically, e.g. (98, 103)–(88, 103) becomes (88, 103)–(98,
    // 103), so both drawing directions compare equal.
    for (line& l : v) { // direction does not matter
        if (std::tie(l.x1, l.y1) < std::tie(l.x0, l.y0)) {
            std::swap(l.x0, l.x1);
            std::swap(l.y0, l.y1);
        }
    }
    // Lexicographic order on all four coordinates, so the order the engine draws in does not
    // matter.
    std::sort(v.begin(), v.end(), [](const line& a, const line& b) {
        return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
    });
    return v;
}

std::vector<line> lines_of(const std::vector<segment>& segments) {
    std::vector<line> v;
    for (const segment& s : segments) v.push_back({s.x0, s.y0, s.x1, s.y1});
    return sorted(v);
}

void expect_same_lines(const std::vector<line>& actual, const std::vector<line>& expected) {
    // Only expected is sorted here, so actual must already come from lines_of; the size check
    // comes first so the loop cannot index past either list.
    ASSERT_EQ(actual.size(), expected.size());
    const auto e = sorted(expected);
    for (std::size_t k = 0; k < e.size(); ++k) {
        EXPECT_NEAR(actual[k].x0, e[k].x0, eps) << "line " << k;
        EXPECT_NEAR(actual[k].y0, e[k].y0, eps) << "line " << k;
        EXPECT_NEAR(actual[k].x1, e[k].x1, eps) << "line " << k;
        EXPECT_NEAR(actual[k].y1, e[k].y1, eps) << "line " << k;
    }
}

} // namespace

class marks : public ups_fixture {
protected:
    // One cell: the w × h page sits at (100, 100) on a 400 × 400 sheet, with bleed 3, marks 10
    // long starting 2 out; fold_v "2.9" takes effect as 2, as the fold marks of the test below
    // show.
    void one_cell(double w, double h) {
        make_input({{w, h}});
        s.sh_wd = s.prt_wd = "400";
        s.sh_ht = s.prt_ht = "400";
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
};

TEST_F(marks, cut_and_fold_marks_continue_the_trim_lines_of_a_cell) {
    // Cell at (100, 100), 200 × 100; trim lines 3 inside; marks from 2 to 12 out.
    // Upright: fold_v (2) divides the left and right edges, fold_h (1) the others.
    one_cell(200, 100);
    ASSERT_TRUE(run());
    const auto o = ops(1);
    // The trim lines are 103 and 197 high, so the height between them is 94, and two fold marks
    // divide it into thirds; the single fold_h mark halves the width 194 at x = 200.
    const double y1 = 103 + 94.0 / 3, y2 = 103 + 2 * 94.0 / 3;
    expect_same_lines(lines_of(o.segments), {
                                                {98, 103, 88, 103},
                                                {98, 197, 88, 197},
                                                {98, y1, 88, y1},
                                                {98, y2, 88, y2},
                                                {302, 103, 312, 103},
                                                {302, 197, 312, 197},
                                                {302, y1, 312, y1},
                                                {302, y2, 312, y2},
                                                {103, 98, 103, 88},
                                                {297, 98, 297, 88},
                                                {200, 98, 200, 88},
                                                {103, 202, 103, 212},
                                                {297, 202, 297, 212},
                                                {200, 202, 200, 212},
                                            });
    for (const segment& sg : o.segments) {
        // The colour text is read as four CMYK values, and every mark is drawn 1 wide.
        EXPECT_EQ(sg.color, (test_support::cmyk{0.1, 0.2, 0.3, 0.4}));
        EXPECT_EQ(sg.line_width, 1);
    }
}

TEST_F(marks, a_negative_offset_starts_the_marks_inside_and_a_zero_length_still_marks) {
    // Cell at (100, 100), 200 × 100, no folds.
    struct offset_case {
        const char* name;
        const char* bleed;
        const char* offset;
        const char* length;
        std::vector<line> lines;
    };
    const offset_case cases[] = {
        {"offset -4, length 5, bleed 3",
         "3",
         "-4",
         "5",
         {{104, 103, 99, 103},
          {104, 197, 99, 197},
          {296, 103, 301, 103},
          {296, 197, 301, 197},
          {103, 104, 103, 99},
          {297, 104, 297, 99},
          {103, 196, 103, 201},
          {297, 196, 297, 201}}},
        {"offset 1, length 0",
         "0",
         "1",
         "0",
         {{99, 100, 99, 100},
          {99, 200, 99, 200},
          {301, 100, 301, 100},
          {301, 200, 301, 200},
          {100, 99, 100, 99},
          {300, 99, 300, 99},
          {100, 201, 100, 201},
          {300, 201, 300, 201}}},
    };
    for (const offset_case& c : cases) {
        SCOPED_TRACE(c.name);
        one_cell(200, 100);
        // Folds off, so each case yields only the eight corner marks.
        s.fold_h = s.fold_v = "0";
        s.bleed = c.bleed;
        s.bleed_offset = c.offset;
        s.bleed_length = c.length;
        // A fresh engine per case, run directly with the changed settings.
        ups_engine e;
        ASSERT_TRUE(e.write_pdf(s, in, observer));
        expect_same_lines(lines_of(ops(1).segments), c.lines);
    }
}

TEST_F(marks, a_sheet_draws_centre_lines_description_each_copy_with_its_marks_then_corner_dots) {
    make_input({{200, 300}});
    s.columns = "3";
    s.rows = "1";
    s.centre_page = true;
    s.sheet_centre = true;
    s.job_desc = "job";
    s.job_desc_size = "10";
    s.cut_marks = true;
    s.bleed_length = "10";
    s.opa = true;
    s.opa_dia = "10";
    s.w_margin = "2";
    ASSERT_TRUE(run());
    // The expected steps follow the order in the test's name, for three copies on one row.
    EXPECT_EQ(test_support::drawing_steps(ops(1)), "LLTCMCMCMDDDDDDDD");
}

TEST_F(marks, fold_counts_exchange_when_the_pages_lie_turned) {
    // A 100 × 200 page fits only turned: the cell is 200 × 100 again, and now
    // fold_h (1) goes to the left and right edges, fold_v (2) to the others.
    one_cell(100, 200);
    // The counts are cleared so the layout comes from the sizes; the pmode check confirms the
    // turned placement before the lines are checked.
    s.columns.clear();
    s.rows.clear();
    s.sh_wd = s.prt_wd = "250";
    s.sh_ht = s.prt_ht = "150";
    s.left_margin = s.bottom_margin = "100";
    s.auto_rotate = true;
    s.cut_marks = true;
    ASSERT_TRUE(run());
    ASSERT_EQ(engine.pmode, "l");
    const auto o = ops(1);
    // Turned, fold_h's single mark halves the height 94 at y = 150, and fold_v's two marks split
    // the width 194 into thirds.
    const double x1 = 103 + 194.0 / 3, x2 = 103 + 2 * 194.0 / 3;
    expect_same_lines(lines_of(o.segments), {
                                                {98, 103, 88, 103},
                                                {98, 197, 88, 197},
                                                {98, 150, 88, 150},
                                                {302, 103, 312, 103},
                                                {302, 197, 312, 197},
                                                {302, 150, 312, 150},
                                                {103, 98, 103, 88},
                                                {297, 98, 297, 88},
                                                {x1, 98, x1, 88},
                                                {x2, 98, x2, 88},
                                                {103, 202, 103, 212},
                                                {297, 202, 297, 212},
                                                {x1, 202, x1, 212},
                                                {x2, 202, x2, 212},
                                            });
}

// Outer marks only frame the block, so all lie outside it (16 for 2 × 2); inner marks every cell
// (32), some inside the block; with one column or one row each cell's free sides are marked too.
TEST_F(marks, outer_marks_frame_the_block_inner_marks_every_cell_and_backs_mirror) {
    struct edge_case {
        const char* name;
        bool inner;
        const char* cols;
        const char* rows;
        std::size_t lines;
        bool outside;
    };
    const edge_case cases[] = {
        {"outer, 2 × 2", false, "2", "2", 16, true},
        {"Inner, 2 × 2", true, "2", "2", 32, false},
        {"one column marks both sides of every cell", false, "1", "2", 12, true},
        {"one row marks bottom and top of every cell", false, "3", "1", 16, true},
    };
    for (const edge_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_input({{200, 100}, {200, 100}});
        ups_engine e;
        // A copy of s, so each case starts from the fixture's settings.
        job_settings js = s;
        js.columns = c.cols;
        js.rows = c.rows;
        js.xg = js.yg = "40";
        js.left_margin = "50"; // off centre, so that a back is not its front's copy
        js.cut_marks = true;
        js.bleed_length = "10";
        js.bleed_offset = "2";
        js.inner = c.inner;
        js.duplex = true;
        ASSERT_TRUE(e.write_pdf(js, in, observer));
        // Measured from the counts the engine chose: two columns give 2 × 200 + 40 = 440.
        const double grid_w = e.ocol * 200 + (e.ocol - 1) * 40.0, grid_h = e.orow * 100 + (e.orow - 1) * 40.0;
        for (int page = 1; page <= 2; ++page) {
            // The back of a duplex sheet is mirrored across the 1000-wide sheet: with left margin
            // 50 its grid starts at 1000 − 50 − grid_w, which differs from the front.
            const double left = page == 1 ? 50 : 1000 - 50 - grid_w, bottom = e.pbm;
            const auto l = lines_of(ops(page).segments);
            EXPECT_EQ(l.size(), c.lines);
            // A mark counts as outside when its midpoint lies off the grid on any side.
            const bool all_outside = std::all_of(l.begin(), l.end(), [&](const line& m) {
                const double mx = (m.x0 + m.x1) / 2, my = (m.y0 + m.y1) / 2;
                return mx < left || mx > left + grid_w || my < bottom || my > bottom + grid_h;
            });
            EXPECT_EQ(all_outside, c.outside) << "page " << page;
        }
    }
}

TEST_F(marks, sheet_centre_lines_divide_the_whole_sheet) {
    make_input({{200, 300}});
    s.columns = "3";
    s.rows = "2";
    s.centre_page = true;
    s.sheet_centre = true;
    s.cut_mark_color = "None";
    ASSERT_TRUE(run());
    const auto o = ops(1);
    // Three columns and two rows give lines at thirds of the 1000 width and one at half the 800
    // height, spanning the whole sheet; colour "None" draws them with all four CMYK values at 0.
    expect_same_lines(lines_of(o.segments), {
                                                {1000.0 / 3, 0, 1000.0 / 3, 800},
                                                {2000.0 / 3, 0, 2000.0 / 3, 800},
                                                {0, 400, 1000, 400},
                                            });
    for (const segment& sg : o.segments) EXPECT_EQ(sg.color, (test_support::cmyk{0, 0, 0, 0}));

    ups_engine plain;
    s.sheet_centre = false;
    // Without sheet_centre no lines are drawn at all, since cut marks are off.
    ASSERT_TRUE(plain.write_pdf(s, in, observer));
    EXPECT_TRUE(ops(1).segments.empty());
}

class corner_marks : public ups_fixture {
protected:
    corner_marks() {
        // The blue square lies under the first corner dot, so the render below can tell white
        // ring, dark dot and untouched page apart.
        test_support::page_spec blue_corner; // A4 with a blue square under the first dot
        blue_corner.marks.push_back({0, 0, 100, 100, {0, 0, 1}});
        test_support::make_pdf(in, std::vector<test_support::page_spec>{blue_corner});
        s.unit = "mm";
        s.sh_wd = s.prt_wd = "320";
        s.sh_ht = s.prt_ht = "475";
        s.columns = s.rows = "1";
        s.left_margin = s.bottom_margin = "0";
        s.s_margin = "3";
        s.t_margin = "12.5";
        s.w_margin = "2";
        s.opa_dia = "4";
    }
};

// Dot radius is opa_dia / 2 = 2 mm = 5.67 pt, and the ring adds w_margin: 4 mm = 11.34 pt; centres
// sit 3 + 2 = 5 mm (14.17) in from the sides and 12.5 + 2 = 14.5 mm (41.10) from bottom and top,
// e.g. top = (475 − 14.5) mm = 1305.36.
TEST_F(corner_marks, opa_draws_white_rings_then_black_dots_at_the_insets) {
    s.opa = true;
    ASSERT_TRUE(run());
    const auto fills = ops(1).fills;
    const double cx[4] = {14.17, 892.92, 14.17, 892.92}, cy[4] = {41.10, 41.10, 1305.36, 1305.36};
    // The four white rings come first, then the four black dots, in the same corner order.
    ASSERT_EQ(fills.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const auto& f = fills[k];
        EXPECT_NEAR((f.left + f.right) / 2, cx[k % 4], eps);
        EXPECT_NEAR((f.bottom + f.top) / 2, cy[k % 4], eps);
        EXPECT_NEAR((f.right - f.left) / 2, k < 4 ? 11.34 : 5.67, eps);
        EXPECT_EQ(f.color, (test_support::cmyk{0, 0, 0, k < 4 ? 0.0 : 1.0}));
        EXPECT_TRUE(f.even_odd);
    }
    // Over the blue square of the copy the ring is knocked out white round a dark dot.
    test_support::rendered_page img(out, 1, 72);
    const auto dot = img.pixel(14.17, 41.10);
    EXPECT_TRUE(dot.r < 64 && dot.g < 64 && dot.b < 64) << dot.r << " " << dot.g << " " << dot.b;
    EXPECT_EQ(img.pixel(14.17 + 8.5, 41.10), (test_support::rgb{255, 255, 255}));
    EXPECT_EQ(img.pixel(14.17 + 20, 41.10), (test_support::rgb{0, 0, 255}));

    ups_engine no_ring;
    // With no w_margin no rings are drawn, only the four dots.
    s.w_margin = "";
    ASSERT_TRUE(no_ring.write_pdf(s, in, observer));
    EXPECT_EQ(ops(1).fills.size(), 4u);
}

TEST_F(corner_marks, l_marks_have_arms_twice_the_rounded_radius) {
    s.lmark = true;
    ASSERT_TRUE(run());
    const auto o = ops(1);
    // Arms a are twice the 2 mm dot radius (11.34); S and T are the 3 mm and 12.5 mm insets, W and
    // H the 320 × 475 mm sheet, and each arm points in from its corner.
    const double a = 11.34, W = 907.09, H = 1346.46, S = 8.5, T = 35.43;
    expect_same_lines(lines_of(o.segments), {
                                                {S, T, S + a, T},
                                                {S, T, S, T + a},
                                                {W - S, T, W - S - a, T},
                                                {W - S, T, W - S, T + a},
                                                {S, H - T, S + a, H - T},
                                                {S, H - T, S, H - T - a},
                                                {W - S, H - T, W - S - a, H - T},
                                                {W - S, H - T, W - S, H - T - a},
                                            });
    for (const segment& sg : o.segments) EXPECT_EQ(sg.color, (test_support::cmyk{0, 0, 0, 1}));
    EXPECT_TRUE(o.fills.empty());
}

TEST_F(marks, the_description_stands_beside_the_grid_with_its_placeholders_filled) {
    make_input({{200, 300}, {200, 300}, {200, 300}});
    Module1::set_fixed_date("01-02-2025");
    s.columns = "2";
    s.rows = "1";
    s.xg = "10";
    s.job_desc = "[FileName] p[page] [pageof] [date]";
    s.job_desc_size = "12";
    ASSERT_TRUE(run());
    // Page 3 of the output holds the third input page, so [page] gives 3, and the placeholders are
    // matched without regard to case.
    const std::string text = test_support::page_text(out, 3);
    EXPECT_NE(text.find("in.pdf p3 3 of 3 01-02-2025"), std::string::npos) << text;
    // Baseline from (grid right + 5 mm, grid bottom + 5 mm), turned a quarter.
    const auto cms = ops(3).cms;
    // The grid is 2 × 200 + 10 = 410 wide, centred on 1000, so its right edge is 705; the bottom
    // is 250, and 5 mm is 14.17 pt.
    const double x = (1000 - 410) / 2.0 + 410 + 14.17, y = 250 + 14.17;
    const auto at = std::find_if(cms.begin(), cms.end(), [&](const test_support::matrix& m) {
        return m.a == 1 && m.d == 1 && std::fabs(m.e - x) < eps && std::fabs(m.f - y) < eps;
    });
    ASSERT_NE(at, cms.end());
    ASSERT_NE(at + 1, cms.end());
    // The matrix after the plain translation is a quarter turn (a = 0, b = 1, c = −1).
    EXPECT_EQ((at + 1)->a, 0);
    EXPECT_EQ((at + 1)->b, 1);
    EXPECT_EQ((at + 1)->c, -1);
    ASSERT_EQ(ops(3).texts.size(), 1u);
    EXPECT_EQ(ops(3).texts[0].color, (test_support::cmyk{0, 0, 0, 1}));
}

TEST_F(marks, an_empty_description_writes_no_text) {
    make_input({{200, 300}});
    // The fixture leaves job_desc empty, so no text may be drawn.
    ASSERT_TRUE(run());
    EXPECT_TRUE(ops(1).texts.empty());
}
