// The layout of work-and-turn and work-and-tumble sheets without any PDF: grid
// counts and the even rule (through the shared grid fitting), the padding of the last sheet, which position
// stands in which cell, and the turns of fronts and backs.
#include "multiple_copies/turn_tumble_layout.h"

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "multiple_copies/ups_engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <set>
#include <sstream>

using namespace tessarin::multiple_copies;

namespace {

// T and U abbreviate the two kinds so that each case table row stays short; name() turns a kind
// back into a word for the scoped traces.
const turn_kind T = turn_kind::turn;
const turn_kind U = turn_kind::tumble;

const char* name(turn_kind k) { return k == T ? "turn" : "tumble"; }

// Runs the shared grid fitting with these engines' rules on a print area
// given directly in points, lengths typed in points; a failure's message
// lands in `dialogs`.
struct grid_fixture {
    scripted_dialogs dialogs;
    // Members are built in declaration order, so dialogs exists before the handler that routes
    // messages into it. The routing lasts only as long as the fixture.
    scoped_dialog_handler handler{dialogs};
    ups_engine e;

    grid_fixture() {
        Module1::shared_pdf();
        e.unit = "pt";
    }
    // Writes the typed gutters, counts and auto-rotate flag into e.fs and the print area into
    // e.opx and e.opy, then fits with the rules for the given kind. Callers read the result back
    // from e.ocol, e.orow, e.pmode, e.cw and e.ch, and also check the returned flag.
    bool fit(turn_kind kind, double opx, double opy, const char* xg, const char* yg, double w, double h,
             const char* columns, const char* rows, bool auto_rotate) {
        e.fs.xg = xg;
        e.fs.yg = yg;
        e.fs.columns = columns;
        e.fs.rows = rows;
        e.fs.auto_rotate = auto_rotate;
        e.opx = opx;
        e.opy = opy;
        return e.fit_grid(w, h, turn_tumble_grid_rules(kind));
    }
};

// One row per case. ocol and orow are the expected counts, where -1 accepts any count below 1.
// pmode is "P" for an upright grid and "L" for a turned one.
struct grid_case {
    const char* what;
    turn_kind kind;
    double opx, opy;
    const char* xg;
    const char* yg;
    double w, h;
    const char* columns;
    const char* rows;
    bool auto_rotate;
    int ocol, orow;
    const char* pmode;
};

TEST(turn_tumble_grid, counts_obey_the_even_rule_and_the_turned_grid_keeps_its_gutters) {
    const char* const turn_msg = "Cannot impose for Work and Turn on this sheet size.";
    const char* const tumble_msg = "Cannot impose for Work and Tumble on this sheet size.";
    // Worked numbers: 3 × 100 plus two gutters of 10 is exactly 320, so 3 columns fit, and turn's
    // even rule takes them to 2. Tumble with 460 high and a gutter of 5 fits 3 rows (3 × 150 +
    // 10), which drop to 2. In the turned tumble case, upright gives 3 columns and 310/100 = 3
    // rows, cut to 2, so 6 cells. The turned 100 × 150 cells give 4 columns and 310/150 = 2 rows,
    // so 8 cells, and that grid is taken.
    const grid_case cases[] = {
        {"three columns fit exactly; turn keeps two", T, 320, 150, "10", "", 100, 150, "", "", false, 2, 1,
         "P"},
        {"three columns fit exactly; tumble keeps three", U, 320, 300, "10", "", 100, 150, "", "", false, 3,
         2, "P"},
        {"a hair short of the third column", U, 319.99, 300, "10", "", 100, 150, "", "", false, 2, 2, "P"},
        {"tumble drops the odd row, keeps odd columns", U, 320, 460, "10", "5", 100, 150, "", "", false, 3, 2,
         "P"},
        {"typed 3 columns give 2 in turn", T, 1000, 1000, "", "", 100, 150, "3", "2", false, 2, 2, "P"},
        {"typed 3 rows give 2 in tumble", U, 1000, 1000, "", "", 100, 150, "3", "3", false, 3, 2, "P"},
        {"typed 2.9 drops the fraction", T, 1000, 1000, "", "", 100, 150, "2.9", "", false, 2, 6, "P"},
        {"typed 1 column is no grid in turn", T, 1000, 1000, "", "", 100, 150, "1", "", false, 0, 6, "P"},
        {"a lone blank is typed and reads 0", U, 1000, 1000, "", "", 100, 150, "", " ", false, 10, 0, "P"},
        {"fits once upright: no grid without auto rotate", T, 210, 500, "", "", 150, 100, "", "", false, 0, 5,
         "P"},
        {"fits twice across only when turned", T, 210, 500, "", "", 150, 100, "", "", true, 2, 3, "L"},
        {"a turned grid with as many cells stays upright", T, 400, 400, "", "", 100, 200, "", "", true, 4, 2,
         "P"},
        {"the even rule applies to the turned grid before comparing", U, 600, 310, "", "", 100, 60, "", "",
         true, 6, 4, "P"},
        {"tumble's turned grid has even rows", U, 450, 310, "", "", 150, 100, "", "", true, 4, 2, "L"},
        {"both counts typed: never turned", T, 2000, 2000, "", "", 150, 100, "2", "2", true, 2, 2, "P"},
        // Page 100 × 50, gutter 50 up. Upright 3 -> 2 columns, 350/100 = 3 rows.
        // Turned, gutters kept: 300/50 = 6 columns, 350/150 = 2 rows: taken.
        // Crossed gutters would have counted 2 × 3 and stayed upright.
        {"the turned grid keeps each gutter in its direction", T, 300, 300, "", "50", 100, 50, "", "", true,
         6, 2, "L"},
        {"zero page and gutter: no division, no grid", T, 300, 300, "", "", 0, 0, "", "", true, 0, 0, "P"},
        {"a print area below zero counts no cells", U, -20, -20, "5", "5", 100, 150, "", "", true, -1, -1,
         "P"},
    };
    // Each case gets a fresh fixture, so no engine state or recorded message carries over from the
    // case before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid_fixture f;
        const bool ok = f.fit(c.kind, c.opx, c.opy, c.xg, c.yg, c.w, c.h, c.columns, c.rows, c.auto_rotate);
        // -1 in the table: any count below 1.
        if (c.ocol < 0)
            EXPECT_LT(f.e.ocol, 1);
        else
            EXPECT_EQ(f.e.ocol, c.ocol);
        if (c.orow < 0)
            EXPECT_LT(f.e.orow, 1);
        else
            EXPECT_EQ(f.e.orow, c.orow);
        EXPECT_EQ(f.e.pmode, c.pmode);
        // The fit reports success exactly when both counts are at least 1. Otherwise a single
        // message names the kind.
        const bool empty = c.ocol < 1 || c.orow < 1;
        EXPECT_EQ(ok, !empty);
        if (empty)
            EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{c.kind == T ? turn_msg : tumble_msg});
        else
            EXPECT_TRUE(f.dialogs.messages.empty());
        // A turned grid swaps the page's width and height for the cell size; an upright one keeps
        // them.
        const bool turned = std::string(c.pmode) == "L";
        EXPECT_EQ(f.e.cw, turned ? c.h : c.w);
        EXPECT_EQ(f.e.ch, turned ? c.w : c.h);
    }
}

// Typed counts beyond the int range end at INT_MAX. Turn's even rule takes the odd INT_MAX down to
// INT_MAX − 1 columns, while the rows keep INT_MAX.
TEST(turn_tumble_grid, huge_typed_counts_do_not_overflow_the_comparison) {
    grid_fixture f;
    EXPECT_TRUE(f.fit(T, 100, 100, "", "", 10, 20, "99999999999999999999", "99999999999", true));
    EXPECT_EQ(f.e.ocol, INT_MAX - 1);
    EXPECT_EQ(f.e.orow, INT_MAX);
    EXPECT_EQ(f.e.pmode, "P");
}

// Space-separated, so a whole vector compares against one string in the case tables.
std::string joined(const std::vector<int>& v) {
    std::ostringstream s;
    for (std::size_t i = 0; i < v.size(); ++i) s << (i ? " " : "") << v[i];
    return s.str();
}

// ipage lists, for each sheet, the position standing in each cell in the order the cells are
// visited. In padding, 0 marks a blank position and other numbers name the page repeated there.
struct assignment_case {
    const char* what;
    turn_kind kind;
    int ocol, orow, n;
    bool fill_blanks;
    std::vector<std::string> ipage; // one entry per sheet
    std::string padding;            // the pages given to the padding positions
};

// Tracing turn 4 × 2: row 1 is visited first and holds 1 3 4 2. Columns 1 and 2 take the fronts 1
// and 3. Their backs stand mirrored: 2 in column 4 and 4 in column 3. Six pages make 8 positions,
// and positions 7 and 8 get pages 1 and 2 or blanks. Ten pages on 4 cells make 12 positions over
// three sheets.
TEST(turn_tumble_assignment, sheets_pair_fronts_with_mirrored_backs_and_pad_the_last_sheet) {
    const assignment_case cases[] = {
        {"8 pages fill one sheet", T, 4, 2, 8, true, {"1 3 4 2 5 7 8 6"}, ""},
        {"6 pages, fill blanks", T, 4, 2, 6, true, {"1 3 4 2 5 7 8 6"}, "1 2"},
        {"6 pages, blanks", T, 4, 2, 6, false, {"1 3 4 2 5 7 8 6"}, "0 0"},
        {"2 pages repeat four times", T, 4, 2, 2, true, {"1 3 4 2 5 7 8 6"}, "1 2 1 2 1 2"},
        {"12 pages, two sheets",
         T,
         4,
         2,
         12,
         false,
         {"1 3 4 2 5 7 8 6", "9 11 12 10 13 15 16 14"},
         "0 0 0 0"},
        {"one row, 10 pages restart at page 1",
         T,
         4,
         1,
         10,
         true,
         {"1 3 4 2", "5 7 8 6", "9 11 12 10"},
         "1 2"},
        {"6 columns, 4 pages", T, 6, 2, 4, true, {"1 3 5 6 4 2 7 9 11 12 10 8"}, "1 2 3 4 1 2 3 4"},
        {"tumble 2 × 4, 6 pages", U, 2, 4, 6, true, {"1 3 4 2 5 7 8 6"}, "1 2"},
        {"tumble 3 × 2, 4 pages in blanks", U, 3, 2, 4, false, {"1 2 3 4 5 6"}, "0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + ": " + c.what);
        // q is the cell count of one sheet. Padding must round the pages up to a whole number of
        // sheets.
        const int q = c.ocol * c.orow;
        const std::vector<int> pad = padding_pages(c.n, q, c.fill_blanks);
        EXPECT_EQ(joined(pad), c.padding);
        const int positions = c.n + static_cast<int>(pad.size());
        EXPECT_EQ(positions % q, 0);
        const auto ipage = build_ipage(c.kind, positions, c.ocol, c.orow);
        ASSERT_EQ(ipage.size(), c.ipage.size());
        for (std::size_t s = 0; s < ipage.size(); ++s)
            EXPECT_EQ(joined(ipage[s]), c.ipage[s]) << "sheet " << s;
    }
}

// Checks the mirror rule on three full sheets of positions 1 to 3q for several grid shapes in both
// modes.
TEST(turn_tumble_assignment, every_back_stands_in_the_mirrored_cell_of_the_same_sheet) {
    for (turn_kind kind : {T, U}) {
        for (auto [ocol, orow] : {std::pair{2, 1}, {4, 3}, {6, 2}, {3, 4}, {1, 2}, {2, 6}}) {
            // Skips grids that are odd in the mirrored direction: turn needs even columns, tumble
            // needs even rows.
            if ((kind == T ? ocol : orow) % 2) continue;
            SCOPED_TRACE(std::string(name(kind)) + " " + std::to_string(ocol) + "x" + std::to_string(orow));
            const int q = ocol * orow;
            const auto ipage = build_ipage(kind, 3 * q, ocol, orow);
            ASSERT_EQ(ipage.size(), 3u);
            std::set<int> seen;
            for (std::size_t s = 0; s < ipage.size(); ++s) {
                ASSERT_EQ(ipage[s].size(), static_cast<std::size_t>(q));
                for (int k = 0; k < q; ++k) {
                    const int pos = ipage[s][k];
                    seen.insert(pos);
                    const cell_index c = visited_cell(kind, k, ocol, orow);
                    // Fronts (odd) in the first half, backs (even) in the second.
                    EXPECT_EQ(in_second_half(kind, c, ocol, orow), pos % 2 == 0);
                    if (pos % 2 == 0) continue;
                    // Turn mirrors across the columns (ocol + 1 − col, same row); tumble mirrors
                    // across the rows.
                    const cell_index m =
                        kind == T ? cell_index{ocol + 1 - c.col, c.row} : cell_index{c.col, orow + 1 - c.row};
                    // Searches the visiting order for the index of the mirrored cell, so the back
                    // is looked up at the same index in the sheet's list.
                    int back_k = -1;
                    for (int j = 0; j < q; ++j) {
                        const cell_index d = visited_cell(kind, j, ocol, orow);
                        if (d.col == m.col && d.row == m.row) back_k = j;
                    }
                    ASSERT_GE(back_k, 0);
                    EXPECT_EQ(ipage[s][back_k], pos + 1);
                }
            }
            // A set of 3q distinct integers whose smallest is 1 and largest is 3q holds each
            // position from 1 to 3q exactly once.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(3 * q));
            EXPECT_EQ(*seen.begin(), 1);
            EXPECT_EQ(*seen.rbegin(), 3 * q);
        }
    }
}

TEST(turn_tumble_assignment, cells_are_visited_rows_first_in_turn_and_columns_first_in_tumble) {
    // 3 columns, 2 rows: the fourth cell visited.
    EXPECT_EQ(visited_cell(T, 3, 3, 2).col, 1);
    EXPECT_EQ(visited_cell(T, 3, 3, 2).row, 2);
    // Tumble fills a column before moving on: k = 0 and 1 lie in column 1, so k = 3 lands in
    // column 2, row 2. In turn, k = 0 to 2 fill row 1, so k = 3 is column 1, row 2.
    EXPECT_EQ(visited_cell(U, 3, 3, 2).col, 2);
    EXPECT_EQ(visited_cell(U, 3, 3, 2).row, 2);
}

// first is the net turn of a front. second and second_flipped are the net turns of a back without
// and with flipping.
struct turning_case {
    turn_kind kind;
    bool landscape, head;
    int first, second, second_flipped; // net turns in degrees
};

TEST(turn_tumble_turning, net_turns_of_fronts_and_backs) {
    const turning_case cases[] = {
        {T, false, false, 0, 0, 180},  {T, false, true, 0, 0, 180}, // head changes nothing upright
        {T, true, false, 90, 270, 90}, {T, true, true, 270, 90, 270},
        {U, false, false, 0, 180, 0},  {U, false, true, 0, 180, 0}, // tumble never reads head
        {U, true, false, 90, 90, 270}, {U, true, true, 90, 90, 270},
    };
    // turn_angles gives a list of turns applied in sequence, so only their sum modulo 360 is
    // compared. For example, 270 + 180 + 180 = 630, which nets to 270.
    auto net = [](const std::vector<int>& a) { return std::accumulate(a.begin(), a.end(), 0) % 360; };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + (c.landscape ? " L" : " P") + (c.head ? " head" : ""));
        for (bool flip : {false, true})
            EXPECT_EQ(net(turn_angles(c.kind, c.landscape, c.head, flip, false)), c.first)
                << "a front is never flipped";
        EXPECT_EQ(net(turn_angles(c.kind, c.landscape, c.head, false, true)), c.second);
        EXPECT_EQ(net(turn_angles(c.kind, c.landscape, c.head, true, true)), c.second_flipped);
    }
    // The quarter turn comes first, then the halves.
    EXPECT_EQ(turn_angles(T, true, true, true, true), (std::vector<int>{270, 180, 180}));
}

} // namespace
