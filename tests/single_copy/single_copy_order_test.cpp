// Which page goes where: reading and cut-and-stack order with duplex backs,
// the question that pads the last sheet, and the turn of every page on fronts
// and backs in each layout.
#include <filesystem>

#include "single_fixture.h"

using single_test::eps;
using single_test::placed_page;

// Every test starts from a 2 × 2 grid and may change the grid before run(); pages_on reduces what
// placed() reports for a side to its page numbers in drawing order.
class single_order : public single_fixture {
protected:
    single_order() {
        s.columns = "2";
        s.rows = "2";
    }
    // Sides are numbered from 1, as the loop over the expected sides below passes k + 1.
    std::vector<int> pages_on(int side) const {
        std::vector<int> v;
        for (const placed_page& p : placed(side)) v.push_back(p.page);
        return v;
    }
};

TEST_F(single_order, places_every_page_once_in_reading_or_cut_and_stack_order) {
    struct order_case {
        int pages;
        const char* columns;
        bool duplex, cut_stack;
        std::vector<std::string> questions;
        std::vector<std::vector<int>> sides; // pages in drawing order, blanks left out
    };
    // Each padding question asks for the slots the sides hold minus the pages: 10 pages on 3 sides
    // of 4 cells leave 2, and 10 pages on 4 duplex sides leave 6. With cut and stack on 3 simplex
    // sheets, a cell takes every third page (1, 4, 7, 10). In duplex a back mirrors its front left
    // to right, so page 2, the back of page 1, stands in the second column.
    const order_case cases[] = {
        {10, "2", false, false, {"Add 2 pages at end and proceed ?"}, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10}}},
        {10, "2", false, true, {"Add 2 pages at end and proceed ?"}, {{1, 4, 7, 10}, {2, 5, 8}, {3, 6, 9}}},
        {16, "2", true, false, {}, {{1, 3, 5, 7}, {4, 2, 8, 6}, {9, 11, 13, 15}, {12, 10, 16, 14}}},
        {16, "2", true, true, {}, {{1, 5, 9, 13}, {6, 2, 14, 10}, {3, 7, 11, 15}, {8, 4, 16, 12}}},
        {10, "2", true, true, {"Add 6 pages at end and proceed ?"}, {{1, 5, 9}, {6, 2, 10}, {3, 7}, {8, 4}}},
        {5, "3", false, true, {"Add 1 pages at end and proceed ?"}, {{1, 3, 5}, {2, 4}}},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.pages << " pages, " << c.columns << " columns" << (c.duplex ? ", duplex" : "")
                     << (c.cut_stack ? ", cut and stack" : ""));
        answers.questions.clear();
        s.columns = c.columns;
        // Three columns go with a single row, so a side holds 3 cells; every other case keeps the
        // 2 × 2 grid.
        s.rows = c.columns[0] == '3' ? "1" : "2";
        s.duplex = c.duplex;
        s.cut_stack = c.cut_stack;
        make_pages(c.pages, 100, 150);
        ASSERT_TRUE(run());
        EXPECT_EQ(answers.questions, c.questions);
        ASSERT_EQ(test_support::page_count(out), static_cast<int>(c.sides.size()));
        for (std::size_t k = 0; k < c.sides.size(); ++k)
            EXPECT_EQ(pages_on(static_cast<int>(k) + 1), c.sides[k]) << "side " << k + 1;
        // The padding: page 0 at page 1's size and rotation.
        ASSERT_EQ(engine.p_p.size(), engine.p_w.size());
        // p_p keeps slot 0 unused and the input pages at 1 to n, so any padding starts at pages +
        // 1: for 10 pages on 12 slots, slots 11 and 12 must hold page 0.
        for (std::size_t k = static_cast<std::size_t>(c.pages) + 1; k < engine.p_p.size(); ++k) {
            EXPECT_EQ(engine.p_p[k], 0);
            EXPECT_EQ(engine.p_w[k], engine.p_w[1]);
            EXPECT_EQ(engine.p_h[k], engine.p_h[1]);
            EXPECT_EQ(engine.p_r[k], engine.p_r[1]);
        }
    }
}

TEST_F(single_order, declining_the_padding_ends_the_job_without_output_or_message) {
    make_pages(3, 100, 150);
    test_support::write_file(out, "an older output");
    // A false answer declines the question "Add 1 pages", which 3 pages on 4 cells raise.
    answers.answers.push_back(false);
    EXPECT_FALSE(engine.write_pdf(s, in, observer));
    EXPECT_EQ(answers.questions, std::vector<std::string>{"Add 1 pages at end and proceed ?"});
    EXPECT_TRUE(answers.messages.empty());
    expect_no_output();
    EXPECT_FALSE(Module1::pdfo->has_output());
    // Four entries are slot 0 and the three input pages, so declining appends no padding.
    EXPECT_EQ(engine.p_p.size(), 4u); // the input pages only
    EXPECT_TRUE(engine.side_pages.empty());
}

TEST_F(single_order, turns_pages_by_layout_side_and_flip_back) {
    struct turn_case {
        const char* name;
        double w, h;
        const char* caption; // nullptr: the rotation box unticked
        bool duplex, flip_back;
        int front, back;
    };
    const turn_case cases[] = {
        {"upright", 100, 150, nullptr, true, false, 0, 0},
        {"upright, flip back", 100, 150, nullptr, true, true, 0, 180},
        {"upright, simplex", 100, 150, nullptr, false, false, 0, 0},
        {"Rotate", 100, 150, "Rotate", true, false, 90, 90},
        {"Rotate, flip back", 100, 150, "Rotate", true, true, 90, 270},
        {"turned grid", 200, 100, "Auto Rotate", true, false, 270, 90},
        {"turned grid, flip back", 200, 100, "Auto Rotate", true, true, 270, 270},
        {"turned grid, simplex", 200, 100, "Auto Rotate", false, false, 270, 270},
    };
    for (const turn_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rotation box is ticked only when a caption is given; the caption then picks between
        // the "Rotate" mode and the fitted "Auto Rotate" mode.
        s.auto_rotate = c.caption != nullptr;
        s.auto_rotate_caption = c.caption ? c.caption : "Auto Rotate";
        const bool fitted = c.caption && std::string(c.caption) == "Auto Rotate";
        // Fitted: only the turned grid holds a cell (one); typed: one cell.
        s.columns = s.rows = fitted ? "" : "1";
        // A 150 × 250 print area holds the 200 × 100 page only when it is turned to 100 × 200, so
        // the fitted grid has one cell. The typed 1 × 1 grid gets room enough for an upright page.
        s.prt_wd = fitted ? "150" : "580";
        s.prt_ht = fitted ? "250" : "780";
        s.duplex = c.duplex;
        s.flip_back = c.flip_back;
        make_pages(2, c.w, c.h);
        ASSERT_TRUE(run());
        ASSERT_EQ(engine.ocol * engine.orow, 1);
        // In "Rotate" mode the back turns by the same 90 as the front, or by 270 with flip back.
        // On the turned grid the front turns by 270 and a plain duplex back by 90, while flip back
        // or simplex keeps 270.
        const int turns[2] = {c.front, c.back};
        for (int side = 1; side <= 2; ++side) {
            const auto p = placed(side);
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].turn, turns[side - 1]) << "side " << side;
            // Turned or not, the page covers its cell.
            EXPECT_NEAR(p[0].left, engine.plm, eps);
            EXPECT_NEAR(p[0].bottom, engine.pbm, eps);
            EXPECT_NEAR(p[0].right - p[0].left, engine.cw, eps);
            EXPECT_NEAR(p[0].top - p[0].bottom, engine.ch, eps);
        }
    }
}
