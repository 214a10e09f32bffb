/*
 * Checks that Module1::page_rotate, for 90, 180 and 270, writes one cm into the page whose matrix
 * brings a w × h page back onto the box at the origin, and writes nothing for any other angle.
 * Each test puts a fresh pdf_document, on a file in its own temporary folder, into the static
 * Module1::pdfo and frees it afterwards.
 */
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class page_rotate_test : public testing::Test {
protected:
    test_support::temp_folder dir;
    void SetUp() override {
        Module1::pdfo = std::make_unique<pdf_document>();
        Module1::pdfo->create_new_pdf(dir.path() + "/out.pdf");
    }
    void TearDown() override {
        // free_pdf is called while pdfo still holds the document, and the reset then leaves the
        // pointer empty for the next SetUp.
        Module1::pdfo->free_pdf();
        Module1::pdfo.reset();
    }
};

// A w x h page placed at the origin after the turn must fill the box that
// starts at the origin: h wide and w high for 90 and 270, w by h for 180.
TEST_F(page_rotate_test, turned_page_fills_the_box_at_the_origin) {
    const double w = 200, h = 100;
    const struct {
        int angle;
        test_support::matrix cm;
        double box_w, box_h;
    } cases[] = {
        {90, {0, 1, -1, 0, h, 0}, h, w},
        {180, {-1, 0, 0, -1, w, h}, w, h},
        {270, {0, -1, 1, 0, 0, w}, h, w},
    };
    int page = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Module1::pdfo->append();
        ++page;
        Module1::page_rotate(c.angle, w, h);
        auto ops = test_support::parse_content(Module1::pdfo->page_content(page));
        ASSERT_EQ(ops.cms.size(), 1u);
        const test_support::matrix& m = ops.cms[0];
        // The comparison is exact, so every entry must come out as exactly 0, ±1, w or h, with no
        // rounding residue.
        EXPECT_EQ((std::array<double, 6>{m.a, m.b, m.c, m.d, m.e, m.f}),
                  (std::array<double, 6>{c.cm.a, c.cm.b, c.cm.c, c.cm.d, c.cm.e, c.cm.f}));
        double xs[4], ys[4];
        const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        for (int k = 0; k < 4; ++k) {
            auto p = m.apply(corners[k][0], corners[k][1]);
            xs[k] = p[0];
            ys[k] = p[1];
        }
        // For 90, corner (0, 0) lands at (h, 0) and corner (w, 0) at (h, w), so x spans 0..h and y
        // spans 0..w.
        EXPECT_EQ(*std::min_element(xs, xs + 4), 0);
        EXPECT_EQ(*std::max_element(xs, xs + 4), c.box_w);
        EXPECT_EQ(*std::min_element(ys, ys + 4), 0);
        EXPECT_EQ(*std::max_element(ys, ys + 4), c.box_h);
    }
}

TEST_F(page_rotate_test, other_angles_write_nothing) {
    Module1::pdfo->append();
    const std::string before = Module1::pdfo->page_content(1);
    // Turns that equal 90 or 270 modulo 360, such as -90 and 450, still count as other angles and
    // must leave the page untouched.
    for (int angle : {0, 45, -90, 360, 450}) Module1::page_rotate(angle, 200, 100);
    EXPECT_EQ(Module1::pdfo->page_content(1), before);
    EXPECT_TRUE(test_support::parse_content(Module1::pdfo->page_content(1)).cms.empty());
}

} // namespace
