// A page within the size tolerance of page 1 is drawn at page 1's size: it
// fills its cell within a thousandth of a point, on any sheet up to 5 m.
#include "single_fixture.h"

TEST_F(single_fixture, a_page_stretched_to_page_1s_size_fills_its_cell) {
    struct case_ {
        const char* name;
        double w1, h1, w2, h2; // the two input pages, side by side on one sheet
        const char* sheet_w;
        const char* sheet_h;
        const char* print_w;
        const char* print_h;
    };
    const case_ cases[] = {
        {"A4 and a page a little larger", 595.28, 841.89, 595.8, 842.4, "1240", "900", "1220", "880"},
        {"a page a little smaller", 600, 800, 599.3, 799.6, "1240", "900", "1220", "880"},
        {"pages 7000 pt wide on a 5 m sheet", 7000, 5000, 7000.9, 5000.7, "14173", "5100", "14153", "5080"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::page_spec p1, p2;
        p1.media = test_support::box{0, 0, c.w1, c.h1};
        p2.media = test_support::box{0, 0, c.w2, c.h2};
        test_support::make_pdf(in, {p1, p2});
        s.sh_wd = c.sheet_w;
        s.sh_ht = c.sheet_h;
        s.prt_wd = c.print_w;
        s.prt_ht = c.print_h;
        s.columns = "2";
        s.rows = "1";
        ASSERT_TRUE(run());
        const auto o = ops(1);
        ASSERT_EQ(o.placements.size(), 2u);
        // each copy read with its own page's box
        const auto first = test_support::placed_copies(o, c.w1, c.h1).at(0);
        const auto second = test_support::placed_copies(o, c.w2, c.h2).at(1);
        ASSERT_EQ(first.turn, 0);
        EXPECT_NEAR(first.right - first.left, c.w1, 1e-9);
        EXPECT_NEAR(second.left, first.right, 0.001);
        EXPECT_NEAR(second.right, first.right + c.w1, 0.001);
        EXPECT_NEAR(second.bottom, first.bottom, 0.001);
        EXPECT_NEAR(second.top, first.top, 0.001);
    }
}
