/*
 * Checks where the multiple-copies engine places each copy. Cases cover grid counts, first-copy
 * corner and spacing under fitting, turning, typed counts, margins, centring and units. They also
 * cover duplex backs mirrored and turned, rotated pages, crop-box fallback and one stored page per
 * sheet. Each case runs a fresh ups_engine on a copy of the fixture's 1000 × 800 pt settings. It
 * reads the placed copies back from the output page's content and compares positions within eps
 * points.
 */
#include <functional>

#include "ups_fixture.h"

using test_support::placed_copy;

namespace {

constexpr double eps = 0.01;

// Expected result of one setting: cols × rows copies turned by turn degrees. The first copy sits
// at (left, bottom), and each further column or row is step_x or step_y beyond it.
struct grid_case {
    const char* name;
    double w, h; // page, points
    std::function<void(job_settings&)> set;
    int cols, rows, turn;
    double left, bottom, step_x, step_y; // first copy and distance between copies
};

} // namespace

class ups_grid : public ups_fixture {};

TEST_F(ups_grid, lays_out_the_grid_each_setting_asks_for) {
    // In the first case, four 200-point columns with 10-point gutters take 830 of 1000, so left is
    // (1000 − 830) / 2 = 85. Two 300-point rows take 600 of 800, so bottom is 100.
    const grid_case cases[] = {
        {"fitted upright and centred", 200, 300, [](job_settings& s) { s.xg = "10"; }, 4, 2, 0, 85, 100, 210,
         300},
        {"turned grid exchanges the gutters", 300, 400,
         [](job_settings& s) {
             // Upright, 300 × 400 fits only 3 × 1. Turned, each copy is 400 wide with the gutters
             // exchanged (20 across, 10 up), giving 2 × 2 in 820 × 610. That yields left 90,
             // bottom 95 and steps 420 and 310.
             s.xg = "10";
             s.yg = "20";
             s.auto_rotate = true;
         },
         2, 2, 90, 90, 95, 420, 310},
        {"a tie keeps the upright grid", 400, 400, [](job_settings& s) { s.auto_rotate = true; }, 2, 2, 0,
         100, 0, 400, 400},
        {"typed counts are truncated", 200, 300,
         [](job_settings& s) {
             // 2.9 columns truncate to 2. 400 points centred across 1000 give left 300, and one
             // 300-point row gives bottom 250.
             s.columns = "2.9";
             s.rows = "1";
         },
         2, 1, 0, 300, 250, 200, 300},
        {"a larger turned grid replaces typed counts", 300, 400,
         [](job_settings& s) {
             // The turned 2 × 2 holds more than the typed 1 × 1 and replaces it. Its 800 × 600
             // centred on the sheet gives left 100 and bottom 100.
             s.columns = "1";
             s.rows = "1";
             s.auto_rotate = true;
         },
         2, 2, 90, 100, 100, 400, 300},
        {"typed counts holding more stay upright, past the sheet", 300, 400,
         [](job_settings& s) {
             // The typed 4 × 2 holds more than the turned 2 × 2 and stays upright. 1200 points of
             // columns centred on a 1000 sheet give a left of −100.
             s.columns = "4";
             s.rows = "2";
             s.auto_rotate = true;
         },
         4, 2, 0, -100, 0, 300, 400},
        {"typed margins, sign dropped", 200, 300,
         [](job_settings& s) {
             // The −10 bottom margin is used as 10. The 15 left margin does not cost a column,
             // since five 200-point columns fill 1000 exactly.
             s.left_margin = "15";
             s.bottom_margin = "-10";
         },
         5, 2, 0, 15, 10, 200, 300},
        {"only a left margin: centred up the sheet", 200, 300, [](job_settings& s) { s.left_margin = "15"; },
         5, 2, 0, 15, 100, 200, 300},
        {"Center Individual page", 200, 300,
         [](job_settings& s) {
             // Each copy is centred in its share of the sheet. 500 × 400 cells give (500 − 200) /
             // 2 = 150 and (400 − 300) / 2 = 50.
             s.columns = "2";
             s.rows = "2";
             s.centre_page = true;
         },
         2, 2, 0, 150, 50, 500, 400},
        {"Equal Margins", 200, 300,
         [](job_settings& s) {
             // Leftover space is split into one more gap than copies. That is (1000 − 400) / 3 =
             // 200 across and (800 − 600) / 3 up, and each gap is added to the step too.
             s.columns = "2";
             s.rows = "2";
             s.equal_margins = true;
         },
         2, 2, 0, 200, 200.0 / 3, 400, 300 + 200.0 / 3},
        {"millimetres, three columns fit", 283.46, 425.2,
         [](job_settings& s) {
             // In millimetres the sheet is 907.09 × 1275.59 points. The 300 mm print width just
             // holds three 283.46-point columns (850.38), and the copies are centred on the sheet,
             // not the print area.
             s.unit = "mm";
             s.sh_wd = "320";
             s.sh_ht = "450";
             s.prt_wd = "300";
             s.prt_ht = "440";
         },
         3, 2, 0, (907.09 - 3 * 283.46) / 2, (1275.59 - 2 * 425.2) / 2, 283.46, 425.2},
        {"cut-mark allowance takes a column", 283.46, 425.2,
         [](job_settings& s) {
             // With cut marks, a 1 mm length plus 1 mm offset leaves room for only two columns.
             s.unit = "mm";
             s.sh_wd = "320";
             s.sh_ht = "450";
             s.prt_wd = "300";
             s.prt_ht = "440";
             s.cut_marks = true;
             s.bleed_length = "1";
             s.bleed_offset = "1";
         },
         2, 2, 0, (907.09 - 2 * 283.46) / 2, (1275.59 - 2 * 425.2) / 2, 283.46, 425.2},
        {"length plus offset of 0 takes nothing", 283.46, 425.2,
         [](job_settings& s) {
             // A length and offset summing to zero reserve nothing, so three columns fit as
             // without cut marks.
             s.unit = "mm";
             s.sh_wd = "320";
             s.sh_ht = "450";
             s.prt_wd = "300";
             s.prt_ht = "440";
             s.cut_marks = true;
             s.bleed_length = "1";
             s.bleed_offset = "-1";
         },
         3, 2, 0, (907.09 - 3 * 283.46) / 2, (1275.59 - 2 * 425.2) / 2, 283.46, 425.2},
    };
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.name);
        ups_engine e;
        job_settings js = s;
        c.set(js);
        make_input({{c.w, c.h}});
        ASSERT_TRUE(e.write_pdf(js, in, observer)) << ::testing::PrintToString(answers.messages);
        // ocol and orow are read after the job as the grid the engine chose.
        EXPECT_EQ(e.ocol, c.cols);
        EXPECT_EQ(e.orow, c.rows);
        const auto placed = copies(1, c.w, c.h);
        ASSERT_EQ(placed.size(), static_cast<std::size_t>(c.cols * c.rows));
        // A copy turned 90 spans the page's height across and its width up.
        const double cw = c.turn ? c.h : c.w, ch = c.turn ? c.w : c.h;
        for (int r = 0; r < c.rows; ++r) {
            for (int k = 0; k < c.cols; ++k) {
                // Copies are expected row by row from the bottom, left to right within each row.
                const placed_copy& p = placed[r * c.cols + k];
                EXPECT_NEAR(p.left, c.left + k * c.step_x, eps) << "row " << r + 1 << " col " << k + 1;
                EXPECT_NEAR(p.bottom, c.bottom + r * c.step_y, eps) << "row " << r + 1 << " col " << k + 1;
                EXPECT_NEAR(p.right - p.left, cw, eps);
                EXPECT_NEAR(p.top - p.bottom, ch, eps);
                EXPECT_EQ(p.turn, c.turn);
            }
        }
        EXPECT_TRUE(test_support::qpdf_check(out).ok);
    }
}

// Page 1 (300 × 400) turns to 2 × 2 as in the grid table. Page 2 (200 × 380) fits 4 × 2 upright
// with the typed gutters, in 830 × 780, against 2 × 3 turned. So the gutter exchange made for page
// 1 must not carry over.
TEST_F(ups_grid, each_sheet_takes_its_own_pages_size_and_the_typed_gutters_again) {
    s.xg = "10";
    s.yg = "20";
    s.auto_rotate = true;
    make_input({{300, 400}, {200, 380}});
    ASSERT_TRUE(run());
    const auto turned = copies(1, 300, 400);
    ASSERT_EQ(turned.size(), 4u);
    EXPECT_EQ(turned[0].turn, 90);
    const auto upright = copies(2, 200, 380);
    ASSERT_EQ(upright.size(), 8u); // 4 × 2 with the typed gutters, not the exchanged ones
    EXPECT_EQ(upright[0].turn, 0);
    // The steps are 200 + 10 across and 380 + 20 up.
    EXPECT_NEAR(upright[1].left - upright[0].left, 210, eps);
    EXPECT_NEAR(upright[4].bottom - upright[0].bottom, 400, eps);
    EXPECT_EQ(test_support::media_box(out, 2), (std::array<double, 4>{0, 0, 1000, 800}));
}

namespace {

// Expected copies of a two-page input, where sheet 2 is the back when duplex. Bottoms are shared
// by both sides.
struct side_case {
    const char* name;
    std::function<void(job_settings&)> set;
    double w, h;
    std::vector<double> front_left, back_left; // in placing order
    std::vector<int> front_turn, back_turn;
    std::vector<double> bottoms; // of the copies, both sides
};

} // namespace

TEST_F(ups_grid, duplex_backs_mirror_their_fronts_and_turn_as_asked) {
    // Three 100-point copies with 5-point gutters from a 10-point margin sit at lefts 10, 115 and
    // 220, bottom (400 − 100) / 2 = 150. A mirrored back puts each at 320 − left − 100, giving
    // 210, 105 and 0.
    const auto three_across = [](job_settings& s) {
        s.sh_wd = s.prt_wd = "320";
        s.sh_ht = s.prt_ht = "400";
        s.columns = "3";
        s.rows = "1";
        s.xg = "5";
        s.left_margin = "10";
    };
    // One column of four 105-point rows fills the 420-high sheet: bottoms 0, 105, 210, 315.
    // Head-Head turns every second row by 180.
    const auto four_up = [](job_settings& s) {
        s.sh_wd = s.prt_wd = "100";
        s.sh_ht = s.prt_ht = "420";
        s.columns = "1";
        s.rows = "4";
        s.left_margin = "0";
        s.head = true;
    };
    // Pages 100 wide and 105 high fit only turned: four columns across 440.
    const auto turned_four = [](job_settings& s) {
        // Upright, no 105-high row fits in 100. Turned, four 105-wide copies take 420 of 440, so
        // the lefts start at 10.
        s.sh_wd = s.prt_wd = "440";
        s.sh_ht = s.prt_ht = "100";
        s.auto_rotate = true;
        s.head = true;
    };
    const side_case cases[] = {
        {"duplex back mirrored",
         [&](job_settings& s) {
             three_across(s);
             s.duplex = true;
         },
         100,
         100,
         {10, 115, 220},
         {210, 105, 0},
         {0, 0, 0},
         {0, 0, 0},
         {150, 150, 150}},
        {"without duplex every sheet is a front",
         three_across,
         100,
         100,
         {10, 115, 220},
         {10, 115, 220},
         {0, 0, 0},
         {0, 0, 0},
         {150, 150, 150}},
        {"Flip Back Side",
         [&](job_settings& s) {
             three_across(s);
             s.duplex = true;
             // Flip Back Side adds 180 to each back copy's turn, so 0 becomes 180 and 90 becomes
             // 270.
             s.flip_back = true;
         },
         100,
         100,
         {10, 115, 220},
         {210, 105, 0},
         {0, 0, 0},
         {180, 180, 180},
         {150, 150, 150}},
        {"Head-Head upright: even rows",
         [&](job_settings& s) {
             four_up(s);
             s.duplex = true;
         },
         100,
         105,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 180, 0, 180},
         {0, 180, 0, 180},
         {0, 105, 210, 315}},
        {"Head-Head with Flip Back Side",
         [&](job_settings& s) {
             four_up(s);
             s.duplex = true;
             s.flip_back = true;
         },
         100,
         105,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 180, 0, 180},
         {180, 0, 180, 0},
         {0, 105, 210, 315}},
        {"Head-Head turned: even columns in placing order",
         [&](job_settings& s) {
             // Turned Head-Head alternates 90 and 270 along the columns, and the mirrored back
             // reverses the lefts.
             turned_four(s);
             s.duplex = true;
         },
         100,
         105,
         {10, 115, 220, 325},
         {325, 220, 115, 10},
         {90, 270, 90, 270},
         {90, 270, 90, 270},
         {0, 0, 0, 0}},
        {"turned Head-Head with Flip Back Side",
         [&](job_settings& s) {
             turned_four(s);
             s.duplex = true;
             s.flip_back = true;
         },
         100,
         105,
         {10, 115, 220, 325},
         {325, 220, 115, 10},
         {90, 270, 90, 270},
         {270, 90, 270, 90},
         {0, 0, 0, 0}},
    };
    for (const side_case& c : cases) {
        SCOPED_TRACE(c.name);
        ups_engine e;
        job_settings js = s;
        c.set(js);
        make_input({{c.w, c.h}, {c.w, c.h}});
        ASSERT_TRUE(e.write_pdf(js, in, observer)) << ::testing::PrintToString(answers.messages);
        for (int page = 1; page <= 2; ++page) {
            SCOPED_TRACE(page == 1 ? "front" : "back");
            const auto& lefts = page == 1 ? c.front_left : c.back_left;
            const auto& turns = page == 1 ? c.front_turn : c.back_turn;
            const auto placed = copies(page, c.w, c.h);
            ASSERT_EQ(placed.size(), lefts.size());
            for (std::size_t k = 0; k < placed.size(); ++k) {
                EXPECT_NEAR(placed[k].left, lefts[k], eps) << "copy " << k + 1;
                EXPECT_NEAR(placed[k].bottom, c.bottoms[k], eps) << "copy " << k + 1;
                EXPECT_EQ(placed[k].turn, turns[k]) << "copy " << k + 1;
            }
        }
        // After two sheets, fb is left at back in duplex and at front otherwise.
        EXPECT_EQ(e.fb, js.duplex ? tessarin::imposition::sheet_side::back
                                  : tessarin::imposition::sheet_side::front);
    }
}

// For 90 and 270 the engine must measure the page as a viewer shows it, 300 × 200. The red
// square's place on a one-copy sheet at the origin must match between −270 and 90 and between −90
// and 270.
TEST_F(ups_grid, rotated_pages_stand_as_a_viewer_shows_them_and_minus_90_is_270) {
    // A 200 × 300 page with a red square in its own lower-left corner; where
    // the square shows on the sheet tells how the copy stands.
    struct rotation_case {
        double rotate;
        double w, h;
        double mark_x, mark_y;
    };
    const rotation_case cases[] = {
        {0, 200, 300, 25, 25},    {90, 300, 200, 25, 175},  {-270, 300, 200, 25, 175},
        {270, 300, 200, 275, 25}, {-90, 300, 200, 275, 25}, {180, 200, 300, 175, 275},
    };
    s.columns = s.rows = "1";
    s.left_margin = s.bottom_margin = "0";
    for (const rotation_case& c : cases) {
        SCOPED_TRACE(c.rotate);
        ups_engine e;
        test_support::page_spec p;
        p.media = test_support::box{0, 0, 200, 300};
        p.rotate = c.rotate;
        p.marks.push_back({0, 0, 50, 50, {1, 0, 0}});
        test_support::make_pdf(in, std::vector<test_support::page_spec>{p});
        ASSERT_TRUE(e.write_pdf(s, in, observer));
        // p_w and p_h hold a zero at index 0, with page 1's size at index 1.
        EXPECT_EQ(e.p_w, (std::vector<double>{0, c.w}));
        EXPECT_EQ(e.p_h, (std::vector<double>{0, c.h}));
        test_support::rendered_page img(out, 1, 36);
        EXPECT_EQ(img.pixel(c.mark_x, c.mark_y), (test_support::rgb{255, 0, 0}));
        // The point mirrored through the copy's centre must be white, so the square shows in one
        // corner only.
        EXPECT_EQ(img.pixel(c.w - c.mark_x, c.h - c.mark_y), (test_support::rgb{255, 255, 255}));
    }
}

// A crop box under one point wide gives way to the media box. So 0.5 wide gives 400 × 600, while
// exactly 1 wide keeps the 1 × 490 crop.
TEST_F(ups_grid, a_crop_box_under_one_point_wide_gives_way_to_the_media_box) {
    struct crop_case {
        test_support::box crop;
        double w, h;
    };
    const crop_case cases[] = {
        {{10, 10, 10.5, 500}, 400, 600},
        {{10, 10, 11, 500}, 1, 490},
        {{300, 500, 100, 100}, 200, 400}, // reversed corners are normalised
    };
    for (const crop_case& c : cases) {
        ups_engine e;
        test_support::page_spec p;
        p.media = test_support::box{0, 0, 400, 600};
        p.crop = c.crop;
        test_support::make_pdf(in, std::vector<test_support::page_spec>{p});
        s.sh_wd = s.prt_wd = "2000";
        s.sh_ht = s.prt_ht = "2000";
        s.columns = s.rows = "1";
        ASSERT_TRUE(e.write_pdf(s, in, observer));
        EXPECT_NEAR(e.p_w[1], c.w, 1e-9);
        EXPECT_NEAR(e.p_h[1], c.h, 1e-9);
    }
}

// Eight copies of one A4 page must share a single form XObject. The sheet's media box must be 320
// × 450 mm in points.
TEST_F(ups_grid, an_eight_up_sheet_stores_its_page_once) {
    test_support::make_a4_pdf(in, 1);
    s.unit = "mm";
    s.sh_wd = s.prt_wd = "320";
    s.sh_ht = s.prt_ht = "450";
    s.columns = "4";
    s.rows = "2";
    s.cut_marks = true;
    s.bleed_length = "3";
    s.bleed_offset = "2";
    ASSERT_TRUE(run());
    EXPECT_EQ(copies(1, 595.28, 841.89).size(), 8u);
    EXPECT_EQ(test_support::form_xobject_count(out), 1);
    EXPECT_EQ(test_support::media_box(out, 1), (std::array<double, 4>{0, 0, 907.09, 1275.59}));
    const auto check = test_support::qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
}
