/*
 * These tests cover the pure ordering helpers of the single-copy layout. blanks_to_fill counts the
 * blank pages that complete the last sheet, and padded appends them to a 1-based page table.
 * plan_sides turns that table into one list of page numbers per printed side, in reading order or
 * in cut-and-stack order, with duplex backs mirrored by column. gutter_list spreads a
 * comma-separated gutter text over a number of gaps.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/module1.h"
#include "single_copy/single_copy_layout.h"

namespace {

// The page table after padding: 1..pages, then blanks (0) up to whole sheets.
std::vector<int> padded(int pages, int cells, bool duplex) {
    // Index 0 holds a leading 0, so page i sits at index i. Blanks are 0 entries after the last
    // page.
    std::vector<int> p_p{0};
    for (int i = 1; i <= pages; ++i) p_p.push_back(i);
    for (long long k = blanks_to_fill(pages, cells, duplex); k > 0; --k) p_p.push_back(0);
    return p_p;
}

// Sides as "1 2 3 4 / 5 6 7 8".
std::string text(const std::vector<std::vector<int>>& sides) {
    std::ostringstream s;
    for (std::size_t k = 0; k < sides.size(); ++k) {
        // Sides are joined with " / " and the cells of one side with single spaces, so a
        // single-cell side prints as just its number.
        if (k) s << " / ";
        for (std::size_t m = 0; m < sides[k].size(); ++m) s << (m ? " " : "") << sides[k][m];
    }
    return s.str();
}

} // namespace

TEST(single_copy_layout, fills_the_last_sheet_and_orders_pages_for_reading_and_for_cut_and_stack) {
    struct order_case {
        int pages, cols, rows;
        bool duplex, cut_stack;
        long long blanks;
        const char* sides;
    };
    // For example, 10 pages on 2 × 2 simplex need 2 blanks to make 12, which is 3 sheets. In
    // cut-and-stack order each cell holds a run of 3 consecutive pages: position 0 holds 1, 2, 3
    // and position 3 holds 10 followed by the two blanks. Duplex fills whole front-and-back pairs,
    // so 10 pages need 16 slots and 6 blanks. On a one-sheet job both orders give the same sides.
    const order_case cases[] = {
        {10, 2, 2, false, false, 2, "1 2 3 4 / 5 6 7 8 / 9 10 0 0"},
        {10, 2, 2, false, true, 2, "1 4 7 10 / 2 5 8 0 / 3 6 9 0"},
        {8, 2, 2, true, false, 0, "1 3 5 7 / 4 2 8 6"},
        {8, 2, 2, true, true, 0, "1 3 5 7 / 4 2 8 6"},
        {16, 2, 2, true, false, 0, "1 3 5 7 / 4 2 8 6 / 9 11 13 15 / 12 10 16 14"},
        {16, 2, 2, true, true, 0, "1 5 9 13 / 6 2 14 10 / 3 7 11 15 / 8 4 16 12"},
        {10, 2, 2, true, false, 6, "1 3 5 7 / 4 2 8 6 / 9 0 0 0 / 0 10 0 0"},
        {10, 2, 2, true, true, 6, "1 5 9 0 / 6 2 0 10 / 3 7 0 0 / 8 4 0 0"},
        {12, 3, 2, true, false, 0, "1 3 5 7 9 11 / 6 4 2 12 10 8"},
        {12, 3, 2, true, true, 0, "1 3 5 7 9 11 / 6 4 2 12 10 8"},
        {5, 3, 1, false, true, 1, "1 3 5 / 2 4 0"},
        {3, 2, 2, false, false, 1, "1 2 3 0"},
        {3, 1, 1, false, true, 0, "1 / 2 / 3"},
        {3, 1, 1, true, false, 1, "1 / 2 / 3 / 0"},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pages << " pages on " << c.cols << " x " << c.rows
                                          << (c.duplex ? " duplex" : " simplex")
                                          << (c.cut_stack ? " cut and stack" : " reading order"));
        // The blank count is checked separately with cells = cols × rows, and then the padded
        // table is laid out.
        EXPECT_EQ(blanks_to_fill(c.pages, c.cols * c.rows, c.duplex), c.blanks);
        EXPECT_EQ(text(plan_sides(padded(c.pages, c.cols * c.rows, c.duplex), c.cols, c.rows, c.duplex,
                                  c.cut_stack)),
                  c.sides);
    }
}

TEST(single_copy_layout, the_piles_cut_from_a_duplex_stack_run_in_page_order) {
    // 3 × 2 duplex, 36 pages: 6 sides; the pile of position m, read from the
    // front of sheet 1 to the last back, must be 6m + 1 … 6m + 6. A back cell
    // lies behind the front cell of the mirrored column.
    const int cols = 3, rows = 2;
    const auto sides = plan_sides(padded(36, cols * rows, true), cols, rows, true, true);
    ASSERT_EQ(sides.size(), 6u);
    for (int m = 0; m < cols * rows; ++m) {
        const int row = m / cols, col = m % cols;
        std::vector<int> pile;
        for (std::size_t s = 0; s < sides.size(); ++s) {
            // Even sides are fronts and read cell m directly. Backs read the same row at the
            // mirrored column, so for cols 3, m = 0 (row 0, column 0) reads back cell 2.
            const int at = s % 2 == 0 ? m : row * cols + (cols - 1 - col);
            pile.push_back(sides[s][static_cast<std::size_t>(at)]);
        }
        // The pile of position 1, for instance, must read pages 7 to 12 from the first front to
        // the last back.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(pile[static_cast<std::size_t>(k)], 6 * m + 1 + k) << "pile " << m;
    }
}

// Items fill the gaps in order, the last item repeats for the gaps left over and extra items are
// dropped. An empty item counts as 0. Zero gaps, a single number with no comma and an empty text
// all give an empty list.
TEST(single_copy_layout, gutter_lists_give_one_gutter_per_gap) {
    // Each item is converted with Module1::val, the same conversion the layout applies to its own
    // fields.
    const auto points = [](const std::string& t) { return Module1::val(t); };
    struct list_case {
        const char* text;
        int gaps;
        std::vector<double> gutters;
    };
    const list_case cases[] = {
        {"5,10", 2, {5, 10}},
        {"5,10", 4, {5, 10, 10, 10}},
        {"5,10,15,20", 2, {5, 10}},
        {"5,", 2, {5, 0}},
        {",7", 3, {0, 7, 7}},
        {"5,10", 0, {}},
        {"12", 3, {}},
        {"", 3, {}},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " over " + std::to_string(c.gaps) + " gaps");
        EXPECT_EQ(gutter_list(c.text, c.gaps, points), c.gutters);
    }
}
