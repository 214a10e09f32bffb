// The inspector's box table with a long list: the six columns fit beside the
// vertical scroll bar, whole, and rows of one text line leave room for more
// than five of them.
#include "pdf_info_window_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

using namespace test_support;
using pdf_info_test::pdf_info_window_test;

TEST_F(pdf_info_window_test, forty_pages_of_boxes_fit_the_table_without_a_sideways_scroll) {
    std::vector<page_spec> pages;
    for (int i = 0; i < 40; ++i) {
        // Up to five-digit sizes, the widest numbers a page gives.
        page_spec p = sized(595.28 + 300 * i, 841.89 + 300 * i);
        p.trim = box{10, 10, 585.28, 831.89};
        p.bleed = box{5, 5, 590.28, 836.89};
        pages.push_back(p);
    }
    drop({pdf("forty.pdf", pages)});
    w->page_no->setText("");
    w->view_bbox->click();
    QCoreApplication::processEvents();

    QTableWidget* t = w->property_list;
    ASSERT_EQ(t->rowCount(), 160);
    EXPECT_EQ(t->item(156, 4)->text(), "12295.28"); // the last media box
    EXPECT_TRUE(t->verticalScrollBar()->isVisible());
    EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";

    const int width = t->viewport()->width();
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const int left = t->horizontalHeader()->sectionViewportPosition(c);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + t->columnWidth(c), width);
        int needed = t->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < t->rowCount(); ++r)
            needed = std::max(needed, t->sizeHintForIndex(t->model()->index(r, c)).width());
        EXPECT_GE(t->columnWidth(c), needed) << "heading or a cell cut off";
    }

    // Rows of one text line: every row alike, taller than the text, no taller
    // than the style's own rows, and more than five in view.
    const int row = t->rowHeight(0);
    for (int r = 0; r < t->rowCount(); ++r) ASSERT_EQ(t->rowHeight(r), row) << r;
    EXPECT_GT(row, t->fontMetrics().height());
    EXPECT_LE(row, t->style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical, nullptr, t));
    EXPECT_GT(t->viewport()->height() / row, 5);
}
