// Creep by narrowing draws each page at the width it was given, on any sheet
// up to 5 m: its scale is written with the digits that takes.
#include "book_fixture.h"

TEST_F(book_fixture, pages_narrowed_for_creep_land_within_a_thousandth_of_a_point) {
    struct case_ {
        const char* name;
        bool hor;
        double w, h; // of the input pages
    };
    const case_ cases[] = {
        {"700 pt pages, Hor", true, 700, 500},
        {"7000 pt pages across a 14000 pt sheet, Hor", true, 7000, 800},
        {"7000 pt pages up a 14000 pt sheet, Ver", false, 800, 7000},
    };
    // k·c on each side of a 16-page saddle-stitched book 0.5 pt thick
    const std::vector<double> creep = {0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5};
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        make_pages(16, c.w, c.h);
        s = book_settings{};
        s.unit = "pt";
        s.hor = c.hor;
        s.creep_scale = true;
        s.thick = "0.5";
        ASSERT_TRUE(run());
        for (int side = 1; side <= 8; ++side) {
            SCOPED_TRACE(side);
            const double k = creep[static_cast<std::size_t>(side - 1)];
            const auto copies = test_support::placed_copies(ops(side), c.w, c.h);
            ASSERT_EQ(copies.size(), 2u);
            // The spine edges stay put; the outer edges move in by k.
            const std::array<double, 4> want[2] = {c.hor ? std::array<double, 4>{k, 0, c.w, c.h}
                                                         : std::array<double, 4>{0, k, c.w, c.h},
                                                   c.hor ? std::array<double, 4>{c.w, 0, 2 * c.w - k, c.h}
                                                         : std::array<double, 4>{0, c.h, c.w, 2 * c.h - k}};
            for (int i = 0; i < 2; ++i) {
                const auto& p = copies[static_cast<std::size_t>(i)];
                const std::array<double, 4> got = {p.left, p.bottom, p.right, p.top};
                for (std::size_t e = 0; e < 4; ++e)
                    EXPECT_NEAR(got[e], want[i][e], 0.001) << "page " << i + 1 << " edge " << e;
            }
        }
    }
}
