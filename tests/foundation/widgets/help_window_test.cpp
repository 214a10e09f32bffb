// The help window on a page of its own: text as given, wrapped, read only;
// one window per page; the modal form waits until it is closed.
#include "foundation/widgets/help_window.h"
#include "foundation/widgets/product.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Page lines are separated by "\r". The window shows them as separate lines, keeps leading spaces
// and turns "\r\r" into an empty line. The first field becomes the window's object name and is the
// key that find and close_help use.
const help_page long_page{"help_test", "TEST - Help", 20,
                          "FIRST LINE\r\r  indented line\rA line long enough to wrap in the text area, "
                          "because the text area has no horizontal scroll bar to reach its end with"};
const help_page other_page{"help_other", "OTHER - Help", 14, "one line"};

TEST(help_window, shows_the_page_wrapped_and_read_only) {
    help_window* window = help_window::show_help(long_page);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "help_test");
    EXPECT_EQ(window->windowTitle(), "TEST - Help");
    EXPECT_EQ(window->size(), QSize(600, 400));
    auto* text = window->findChild<QPlainTextEdit*>("TextArea1");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText().split('\n'),
              QStringList({"FIRST LINE", "", "  indented line",
                           "A line long enough to wrap in the text area, because the text area has no "
                           "horizontal scroll bar to reach its end with"}));
    // Without a horizontal scroll bar a long line must wrap, whatever the
    // size of the system font.
    QFont large = text->font();
    // The font is doubled and events processed so the text lays out again. A scroll maximum of 0
    // means no line runs past the right edge.
    large.setPointSizeF(large.pointSizeF() * 2);
    text->setFont(large);
    QApplication::processEvents();
    EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);

    auto* label = window->findChild<QLabel*>("copyright_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), Module1::copyright);
    EXPECT_GE(label->width(), label->sizeHint().width());
    window->close();
}

TEST(help_window, each_page_has_one_window_which_closes_by_name) {
    help_window* first = help_window::show_help(long_page);
    // Showing a page that is already open returns its window instead of building another.
    EXPECT_EQ(help_window::show_help(long_page), first);
    help_window* other = help_window::show_help(other_page);
    EXPECT_NE(other, first);

    // close_help hides the window and removes it from find, leaving other pages' windows in place.
    help_window::close_help("help_test");
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(help_window::find("help_test"), nullptr);
    EXPECT_EQ(help_window::find("help_other"), other);

    // Opened again it is a new window.
    help_window* again = help_window::show_help(long_page);
    EXPECT_TRUE(again->isVisible());
    help_window::close_help("help_test");
    help_window::close_help("help_other");
    help_window::close_help("help_test"); // closing a closed one is harmless
    EXPECT_EQ(help_window::find("help_other"), nullptr);
}

TEST(help_window, modal_form_waits_until_closed_and_reuses_an_open_window) {
    help_window* open_before = help_window::show_help(other_page);
    bool was_modal = false, same_window = false;
    // The zero-delay timer fires inside show_modal's event loop. That is where the test can check
    // the modal window and close it so show_modal returns.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        was_modal = modal && modal == help_window::find("help_other");
        // Matching the window opened before shows that show_modal reuses an open window for the
        // same page.
        same_window = modal == open_before;
        if (modal) modal->close();
    });
    help_window::show_modal(other_page);
    EXPECT_TRUE(was_modal);
    EXPECT_TRUE(same_window);
    // Closing the modal window also removes it from find.
    EXPECT_EQ(help_window::find("help_other"), nullptr);
}

} // namespace
