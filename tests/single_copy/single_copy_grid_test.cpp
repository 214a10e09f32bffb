// The grid of a single-copy job: counts, both rotation modes, gutters and
// gutter lists, margins of fronts and mirrored backs, the mark allowance and
// the rounding of every length, read back from the placed pages.
#include <clocale>
#include <functional>

#include "single_fixture.h"
#include "support/comma_locale.h"

using single_test::placed_page;

namespace {

// Tight enough to tell a length rounded to 0.01 point from one that is not.
constexpr double eps = 0.002;

// One grid case: the input page size, a change to the settings, then the values expected on the
// engine members of the same names, and positions read back from the placed pages.
struct grid_case {
    const char* name;
    double w, h; // input pages, points
    std::function<void(job_settings&)> set;
    int ocol, orow;
    const char* pmode;
    double cw, ch, plm, plmb, pbm, ogx, ogy;
    std::vector<double> gax, gay;
    int turn;                        // of every page on the fronts
    std::vector<double> front_lefts; // the bottom row of side 1, left to right
    std::vector<double> back_lefts;  // the bottom row of side 2 (duplex)
    std::vector<double> row_bottoms; // the first column of side 1, bottom up
};

} // namespace

class single_grid : public single_fixture {};

// Traced for the first case: 100 × 150 pages fit 5 columns upright (500 ≤ 581, while 600 does not)
// and 5 rows (750 ≤ 781). Centring leaves (600 − 500) / 2 = 50 at the left and (800 − 750) / 2 =
// 25 at the bottom. With one gap of 12, five columns span 548 (six would need 660), leaving a left
// margin of 26.
TEST_F(single_grid, lays_out_the_grid_each_setting_asks_for) {
    // 12 pages; sheet 600 × 800, print area 580 × 780 plus the 1 point tolerance.
    const grid_case cases[] = {
        {"fitted upright and centred",
         100,
         150,
         [](job_settings&) {},
         5,
         5,
         "p",
         100,
         150,
         50,
         50,
         25,
         0,
         0,
         {},
         {},
         0,
         {50, 150, 250, 350, 450},
         {},
         {25, 175, 325}},
        {"gutter list on the front and reversed on the back",
         100,
         150,
         [](job_settings& s) {
             // Three columns with gaps of 5 and 10 span 315, so the centred left margin is (600 −
             // 315) / 2 = 142.5. The back runs the gaps as 10 then 5, which gives 142.5, 252.5 and
             // 357.5.
             s.xg = "5,10";
             s.columns = "3";
             s.duplex = true;
         },
         3,
         5,
         "p",
         100,
         150,
         142.5,
         142.5,
         25,
         5,
         0,
         {5, 10},
         {},
         0,
         {142.5, 247.5, 357.5},
         {142.5, 252.5, 357.5},
         {25, 175}},
        {"a short list repeats its last gutter",
         100,
         150,
         [](job_settings& s) {
             // Five columns need four gaps, so the list 5,10 becomes 5,10,10,10. The span is 535
             // and the left margin 32.5.
             s.xg = "5,10";
             s.columns = "5";
         },
         5,
         5,
         "p",
         100,
         150,
         32.5,
         32.5,
         25,
         5,
         0,
         {5, 10, 10, 10},
         {},
         0,
         {32.5, 137.5, 247.5, 357.5, 467.5},
         {},
         {25, 175}},
        {"a long list is cut, a trailing comma is a gutter of 0",
         100,
         150,
         [](job_settings& s) {
             // The trailing comma adds a gap of 0, and a list longer than needed is cut to the two
             // gaps that three columns use. The span is 305 and the left margin 147.5.
             s.xg = "5,";
             s.columns = "3";
         },
         3,
         5,
         "p",
         100,
         150,
         147.5,
         147.5,
         25,
         5,
         0,
         {5, 0},
         {},
         0,
         {147.5, 252.5, 352.5},
         {},
         {25, 175, 325}},
        {"one column reads no gutter",
         100,
         150,
         [](job_settings& s) {
             // With one column no gap is placed, and the column stands centred at (600 − 100) / 2
             // = 250.
             s.xg = "5,10";
             s.columns = "1";
         },
         1,
         5,
         "p",
         100,
         150,
         250,
         250,
         25,
         5,
         0,
         {},
         {},
         0,
         {250},
         {},
         {25, 175, 325, 475, 625}},
        {"a single gutter counts and spaces the columns",
         100,
         150,
         [](job_settings& s) { s.xg = "12"; },
         5,
         5,
         "p",
         100,
         150,
         26,
         26,
         25,
         12,
         0,
         {},
         {},
         0,
         {26, 138, 250, 362, 474},
         {},
         {25, 175, 325}},
        {"row gutters from the bottom",
         100,
         150,
         [](job_settings& s) {
             // Row gaps of 4 and 8 over three rows of 150 span 462, so the bottom margin is 169.
             // The list counts from the bottom row up: 169, 169 + 150 + 4 = 323, 323 + 150 + 8 =
             // 481.
             s.yg = "4,8";
             s.rows = "3";
         },
         5,
         3,
         "p",
         100,
         150,
         50,
         50,
         169,
         0,
         4,
         {},
         {4, 8},
         0,
         {50, 150, 250, 350, 450},
         {},
         {169, 323, 481}},
        {"Auto Rotate takes the turned grid holding more",
         200,
         100,
         [](job_settings& s) { s.auto_rotate = true; },
         5,
         3,
         "l",
         100,
         200,
         50,
         50,
         100,
         0,
         0,
         {},
         {},
         270,
         {50, 150, 250, 350, 450},
         {},
         {100, 300, 500}},
        {"Auto Rotate keeps a tie upright",
         100,
         100,
         [](job_settings& s) { s.auto_rotate = true; },
         5,
         7,
         "p",
         100,
         100,
         50,
         50,
         50,
         0,
         0,
         {},
         {},
         0,
         {50, 150, 250, 350, 450},
         {},
         {50, 150, 250}},
        {"the turned grid counts with crossed gutters and keeps them",
         200,
         100,
         [](job_settings& s) {
             // 200 × 100 pages fit 2 × 7 = 14 upright and 5 × 3 = 15 turned, so the turned grid
             // wins; a tie, as with 100 × 100, stays upright. Turned cells are 100 × 200. Columns
             // count with the gap of 2 (508 fits 581; six would need 610) and rows with the gap of
             // 10 (620 fits 781). The gaps stay crossed (ogx 2, ogy 10), giving margins of 46 and
             // 90.
             s.auto_rotate = true;
             s.xg = "10";
             s.yg = "2";
         },
         5,
         3,
         "l",
         100,
         200,
         46,
         46,
         90,
         2,
         10,
         {},
         {},
         270,
         {46, 148, 250, 352, 454},
         {},
         {90, 300, 510}},
        {"Rotate turns every page of the upright count",
         100,
         150,
         [](job_settings& s) {
             // Rotate keeps the upright count of 3 columns and 5 rows but turns each page by 90,
             // so the cells are 150 × 100. The left margin is (600 − 450) / 2 = 75 and the bottom
             // margin (800 − 500) / 2 = 150. A typed count of "2.9" likewise gives 2 columns and a
             // left margin of 200.
             s.columns = "3";
             s.auto_rotate = true;
             s.auto_rotate_caption = "Rotate";
         },
         3,
         5,
         "p",
         150,
         100,
         75,
         75,
         150,
         0,
         0,
         {},
         {},
         90,
         {75, 225, 375},
         {},
         {150, 250, 350, 450}},
        {"typed counts drop the fraction",
         100,
         150,
         [](job_settings& s) { s.columns = "2.9"; },
         2,
         5,
         "p",
         100,
         150,
         200,
         200,
         25,
         0,
         0,
         {},
         {},
         0,
         {200, 300},
         {},
         {25, 175, 325, 475, 625}},
        {"typed counts may run past the sheet",
         100,
         150,
         [](job_settings& s) { s.columns = "10"; },
         10,
         5,
         "p",
         100,
         150,
         -200,
         -200,
         25,
         0,
         0,
         {},
         {},
         0,
         {-200, -100, 0, 100, 200, 300, 400, 500, 600, 700},
         {},
         {25, 175}},
        {"a typed left margin mirrors on the back",
         100,
         150,
         [](job_settings& s) {
             // The front columns end at 20 + 310 = 330, leaving 270 at the right. The mirrored
             // back uses 270 as its left margin, giving 270, 375 and 480.
             s.left_margin = "20";
             s.columns = "3";
             s.xg = "5";
             s.duplex = true;
         },
         3,
         5,
         "p",
         100,
         150,
         20,
         270,
         25,
         5,
         0,
         {},
         {},
         0,
         {20, 125, 230},
         {270, 375, 480},
         {25, 175}},
        {"a typed left margin stays on a simplex back",
         100,
         150,
         [](job_settings& s) {
             // Without duplex, the back keeps the typed 20.
             s.left_margin = "20";
             s.columns = "3";
             s.xg = "5";
         },
         3,
         5,
         "p",
         100,
         150,
         20,
         20,
         25,
         5,
         0,
         {},
         {},
         0,
         {20, 125, 230},
         {},
         {25, 175, 325}},
        {"a typed left margin with a gutter list",
         100,
         150,
         [](job_settings& s) {
             // The list 5,10 puts the front columns at 20, 125 and 235, ending at 335, so the
             // right margin is 265. The back starts at 265 with the gaps reversed: 375 and 480.
             s.left_margin = "20";
             s.columns = "3";
             s.xg = "5,10";
             s.duplex = true;
         },
         3,
         5,
         "p",
         100,
         150,
         20,
         265,
         25,
         5,
         0,
         {5, 10},
         {},
         0,
         {20, 125, 235},
         {265, 375, 480},
         {25, 175}},
        {"typed margins, sign dropped",
         100,
         150,
         [](job_settings& s) {
             // The sign of a typed margin is dropped: -30 places the first column at 30.
             s.left_margin = "-30";
             s.bottom_margin = "40";
         },
         5,
         5,
         "p",
         100,
         150,
         30,
         30,
         40,
         0,
         0,
         {},
         {},
         0,
         {30, 130, 230, 330, 430},
         {},
         {40, 190, 340}},
        {"Center Individual page",
         100,
         150,
         [](job_settings& s) {
             // Each cell takes an equal share of the sheet, 600 / 3 = 200 across and 800 / 5 = 160
             // up, with the page centred in it. That gives margins of 50 and 5 and gaps of 100 and
             // 10, the same on the back.
             s.columns = "3";
             s.centre_page = true;
             s.duplex = true;
         },
         3,
         5,
         "p",
         100,
         150,
         50,
         50,
         5,
         100,
         10,
         {},
         {},
         0,
         {50, 250, 450},
         {50, 250, 450},
         {5, 165}},
        {"Equal Margins wins over Center Individual page",
         100,
         150,
         [](job_settings& s) {
             // Equal Margins splits the spare room into one more share than the count. The 300
             // spare across, split into 4, gives 75; the 50 spare up over 5 rows, split into 6,
             // gives 50 / 6.
             s.columns = "3";
             s.centre_page = true;
             s.equal_margins = true;
         },
         3,
         5,
         "p",
         100,
         150,
         75,
         75,
         50.0 / 6,
         75,
         50.0 / 6,
         {},
         {},
         0,
         {75, 250, 425},
         {},
         {50.0 / 6, 150 + 100.0 / 6, 300 + 150.0 / 6}},
        {"a print width equal to the page holds one column",
         100,
         150,
         [](job_settings& s) { s.prt_wd = "100"; },
         1,
         5,
         "p",
         100,
         150,
         250,
         250,
         25,
         0,
         0,
         {},
         {},
         0,
         {250},
         {},
         {25, 175, 325, 475, 625}},
        {"cut marks take length plus offset off the print area once",
         100,
         150,
         [](job_settings& s) {
             // Taking length plus offset (5) off once leaves 500, and with the tolerance 501,
             // which holds five columns. Taken at both sides it would leave 496 and only four
             // columns. The height works the same way: 750 + 1 holds five rows.
             s.prt_wd = "505";
             s.prt_ht = "755";
             s.cut_marks = true;
             s.bleed_length = "3";
             s.bleed_offset = "2";
         },
         5,
         5,
         "p",
         100,
         150,
         50,
         50,
         25,
         0,
         0,
         {},
         {},
         0,
         {50, 150, 250, 350, 450},
         {},
         {25, 175, 325}},
        {"a negative offset reduces nothing",
         100,
         150,
         [](job_settings& s) {
             // With the 1 point tolerance, a print width of 499 holds exactly 500, which is five
             // columns; taking off any part of the length or the offset would drop one.
             s.prt_wd = "499";
             s.cut_marks = true;
             s.bleed_length = "3";
             s.bleed_offset = "-3";
         },
         5,
         5,
         "p",
         100,
         150,
         50,
         50,
         25,
         0,
         0,
         {},
         {},
         0,
         {50, 150, 250, 350, 450},
         {},
         {25, 175, 325}},
        {"millimetres are rounded to 0.01 point before use",
         100,
         150,
         [](job_settings& s) {
             // 210 × 297 mm convert to 595.28 × 841.89 points. The 5 mm margin becomes 14.17, and
             // the gaps of 3, 3.5 and 1 mm become 8.5, 9.92 and 2.83. Each length is rounded to
             // 0.01 point before the lefts 14.17, 122.67 and 232.59 are summed.
             s.unit = "mm";
             s.sh_wd = "210";
             s.sh_ht = "297";
             s.prt_wd = "200";
             s.prt_ht = "287";
             s.columns = "3";
             s.rows = "2";
             s.xg = "3,3.5";
             s.yg = "1";
             s.left_margin = "5";
         },
         3,
         2,
         "p",
         100,
         150,
         14.17,
         14.17,
         (841.89 - 300 - 2.83) / 2,
         8.5,
         2.83,
         {8.5, 9.92},
         {},
         0,
         {14.17, 122.67, 232.59},
         {},
         {(841.89 - 300 - 2.83) / 2, (841.89 - 300 - 2.83) / 2 + 152.83}},
    };
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from default settings on the shared sheet with zero gaps, so only its
        // own changes apply.
        s = job_settings{};
        s.unit = "pt";
        s.sh_wd = "600";
        s.sh_ht = "800";
        s.prt_wd = "580";
        s.prt_ht = "780";
        s.xg = s.yg = "0";
        c.set(s);
        make_pages(12, c.w, c.h);
        ASSERT_TRUE(run());
        const single_copy_engine& e = engine;
        EXPECT_EQ(e.ocol, c.ocol);
        EXPECT_EQ(e.orow, c.orow);
        EXPECT_EQ(e.pmode, c.pmode);
        EXPECT_NEAR(e.cw, c.cw, eps);
        EXPECT_NEAR(e.ch, c.ch, eps);
        EXPECT_NEAR(e.plm, c.plm, eps);
        EXPECT_NEAR(e.plmb, c.plmb, eps);
        EXPECT_NEAR(e.pbm, c.pbm, eps);
        EXPECT_NEAR(e.ogx, c.ogx, eps);
        EXPECT_NEAR(e.ogy, c.ogy, eps);
        // Sizes are compared first; each loop then walks only the shorter list, so a wrong size
        // cannot read past either one.
        EXPECT_EQ(e.gax.size(), c.gax.size());
        for (std::size_t k = 0; k < std::min(e.gax.size(), c.gax.size()); ++k)
            EXPECT_NEAR(e.gax[k], c.gax[k], eps);
        EXPECT_EQ(e.gay.size(), c.gay.size());
        for (std::size_t k = 0; k < std::min(e.gay.size(), c.gay.size()); ++k)
            EXPECT_NEAR(e.gay[k], c.gay[k], eps);

        // Every page stands in its cell at page 1's size, turned as the mode says.
        const auto front = placed(1);
        // The front must hold the whole bottom row and the first page of the top listed row. With
        // 5 columns and 3 row bottoms, that is at least (3 − 1) × 5 + 1 = 11 pages.
        ASSERT_GE(front.size(), std::max(c.front_lefts.size(),
                                         (c.row_bottoms.size() - 1) * static_cast<std::size_t>(c.ocol) + 1));
        for (const placed_page& p : front) {
            EXPECT_EQ(p.turn, c.turn);
            EXPECT_NEAR(p.right - p.left, c.cw, eps);
            EXPECT_NEAR(p.top - p.bottom, c.ch, eps);
        }
        for (std::size_t k = 0; k < c.front_lefts.size(); ++k) {
            EXPECT_NEAR(front[k].left, c.front_lefts[k], eps) << "column " << k + 1;
            EXPECT_NEAR(front[k].bottom, c.row_bottoms[0], eps) << "column " << k + 1;
        }
        for (std::size_t r = 0; r < c.row_bottoms.size(); ++r) {
            // Placed pages run row by row from the bottom, so index r × ocol is the first column
            // of row r.
            const placed_page& p = front[r * static_cast<std::size_t>(c.ocol)];
            EXPECT_NEAR(p.bottom, c.row_bottoms[r], eps) << "row " << r + 1;
            EXPECT_NEAR(p.left, c.front_lefts[0], eps) << "row " << r + 1;
        }
        if (!c.back_lefts.empty()) {
            const auto back = placed(2);
            ASSERT_GE(back.size(), c.back_lefts.size());
            for (std::size_t k = 0; k < c.back_lefts.size(); ++k)
                EXPECT_NEAR(back[k].left, c.back_lefts[k], eps) << "back column " << k + 1;
        }
    }
}

// A gutter entry takes a unit as a length field does: a number with a unit is
// converted into the job's unit with two decimals (12 pt is 4.23 mm, 11.99
// points), a plain number is in the job's unit, an empty entry is 0. The
// lists split at commas under a decimal-comma locale too.
TEST_F(single_grid, gutter_entries_take_a_unit_as_the_length_fields_do) {
    struct unit_case {
        const char* xg;
        const char* yg;
        std::vector<double> across; // the two gaps between the three columns
        double up;                  // the gap between the two rows
    };
    // Traced: "3" is 3 mm, which is 8.5 points. Spaces around numbers and units are accepted.
    // Units match without regard to case ("12PT", "8.5In"). An empty first entry or an empty field
    // gives 0, and a trailing comma in the row list adds nothing that two rows would use.
    const unit_case cases[] = {
        {"8.5in", "1in", {612, 612}, 72},
        {"3", "3", {8.5, 8.5}, 8.5},
        {"2cm, 5mm", "12pt", {56.69, 14.17}, 11.99},
        {" 1 in , 2 mm ", "0.5 cm", {72, 5.67}, 14.17},
        {", .5in", "2cm,", {0, 36}, 56.69},
        {"12PT,8.5In", "", {11.99, 612}, 0},
    };
    s.unit = "mm"; // the sheet 600 × 800 mm
    s.columns = "3";
    s.rows = "2";
    s.left_margin = s.bottom_margin = "10"; // 28.35 points
    // The locale name is copied into a string, since a later setlocale call may overwrite the
    // buffer it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const unit_case& c : cases) {
        for (const bool comma_locale : {false, true}) {
            SCOPED_TRACE(std::string("Gutter X \"") + c.xg + "\", Y \"" + c.yg + "\"" +
                         (comma_locale ? " under a decimal-comma locale" : ""));
            s.xg = c.xg;
            s.yg = c.yg;
            make_pages(6, 100, 150);
            // Only the job runs under that locale: the test reads the sheet in its own.
            ASSERT_TRUE(!comma_locale || test_support::use_comma_locale()) << "no decimal-comma locale";
            const bool ok = run();
            // The locale is restored before any assertion, so a failed run never leaves the test
            // reading numbers under the comma locale.
            std::setlocale(LC_ALL, previous.c_str());
            ASSERT_TRUE(ok);
            const auto front = placed(1);
            ASSERT_EQ(front.size(), 6u);
            // With 10 mm margins (28.35 points) and pages 100 points wide, each column's left is
            // the margin plus the widths and gaps before it. For example, "8.5in" gives 612, so
            // column 2 stands at 28.35 + 100 + 612.
            const double lefts[] = {28.35, 28.35 + 100 + c.across[0], 28.35 + 200 + c.across[0] + c.across[1]};
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(front[k].left, lefts[k], eps) << "column " << k + 1;
            EXPECT_NEAR(front[0].bottom, 28.35, eps);
            EXPECT_NEAR(front[3].bottom, 28.35 + 150 + c.up, eps) << "row 2";
        }
    }
}

// An entry that is not a length stops the job before anything is written.
TEST_F(single_grid, a_gutter_entry_that_is_not_a_length_is_refused) {
    struct refused_case {
        const char* xg;
        const char* yg;
        const char* message;
    };
    // Per the cases, letters alone, a number followed by unknown text, a unit with no number,
    // exponent notation and the unit name "inch" are each refused. The message quotes the entry
    // without its surrounding spaces.
    const refused_case cases[] = {
        {"5,abc", "0", "Gutter X: \"abc\" is not a length."},
        {"abc", "0", "Gutter X: \"abc\" is not a length."},
        {"5x", "0", "Gutter X: \"5x\" is not a length."},
        {"1, in ,2", "0", "Gutter X: \"in\" is not a length."},
        {"1e3", "0", "Gutter X: \"1e3\" is not a length."},
        {"5", "2mm, 3 inch", "Gutter Y: \"3 inch\" is not a length."},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(std::string("Gutter X \"") + c.xg + "\", Y \"" + c.yg + "\"");
        s.columns = "3";
        s.rows = "2";
        s.xg = c.xg;
        s.yg = c.yg;
        make_pages(6, 100, 150);
        // Messages are cleared on each pass, so the list holds only the current case's message.
        answers.messages.clear();
        // The engine is called directly and must report failure for the refused entry.
        EXPECT_FALSE(engine.write_pdf(s, in, observer));
        EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
        expect_no_output();
    }
}
