// Sheet sets chosen by the user in the windows that offer them: a pick
// applies the set each time, also when the row is the one already selected.
#include "imposition/module_window_ui.h"
#include "shell/module_windows.h"
#include "support_ui/window_fixture.h"

#include <QAbstractItemView>
#include <QTest>

#include <string>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace window_test;

class sheet_set_pick : public ::testing::Test {
protected:
    saved_globals saved;
    recording_dialogs script;
    scoped_dialog_handler scope{script};
    QWidget* w = nullptr;

    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::openwindows.clear();
        Module1::default_group_name = {"Small", "Spot"};
        Module1::default_group_val = {"Small:pref_unit:mm\nSmall:sh_wd:100",
                                      "Spot:pref_unit:mm\nSpot:sh_wd:300"};
    }
    void TearDown() override {
        if (w) w->close();
        flush_deletes();
    }

    QLineEdit* sh_wd() const { return w->findChild<QLineEdit*>("sh_wd"); }

    // Opens the list from the keyboard and picks `row` with the mouse or
    // with the arrow keys and Return.
    static void pick(QComboBox* menu, int row, bool with_mouse) {
        menu->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(menu, Qt::Key_F4);
        QAbstractItemView* list = menu->view();
        ASSERT_TRUE(list->isVisible());
        if (with_mouse) {
            const QRect at = list->visualRect(menu->model()->index(row, 0));
            QTest::mouseMove(list->viewport(), at.center());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        } else {
            for (int i = menu->currentIndex(); i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
            for (int i = menu->currentIndex(); i > row; --i) QTest::keyClick(list, Qt::Key_Up);
            QTest::keyClick(list, Qt::Key_Return);
        }
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(menu->currentIndex(), row);
        QCoreApplication::processEvents();
    }
};

TEST_F(sheet_set_pick, applies_the_chosen_set_every_time) {
    for (const char* window : {"ups", "single_copy"}) {
        for (const bool with_mouse : {true, false}) {
            const std::string where = std::string(window) + (with_mouse ? " mouse" : " keys");
            w = tessarin::shell::module_window_for(window);
            ASSERT_NE(w, nullptr) << where;
            show_active(w);
            auto* sets = w->findChild<QComboBox*>("set_names");
            ASSERT_EQ(sets->currentText(), "Small") << where;
            ASSERT_EQ(sh_wd()->text(), "100.00") << where;

            // The row already selected, after the user changed the width.
            sh_wd()->setText("222");
            pick(sets, 1, with_mouse);
            EXPECT_EQ(sh_wd()->text(), "100.00") << where;

            // Another row, then that row again: the counts are emptied again too.
            pick(sets, 2, with_mouse);
            EXPECT_EQ(sh_wd()->text(), "300.00") << where;
            sh_wd()->setText("222");
            w->findChild<QLineEdit*>("columns")->setText("3");
            pick(sets, 2, with_mouse);
            EXPECT_EQ(sh_wd()->text(), "300.00") << where;
            EXPECT_EQ(w->findChild<QLineEdit*>("columns")->text(), "") << where;

            // "Custom" again too.
            pick(sets, 0, with_mouse);
            sh_wd()->setText("222");
            pick(sets, 0, with_mouse);
            EXPECT_EQ(sh_wd()->text(), "320.00") << where;

            w->close();
            flush_deletes();
            w = nullptr;
        }
    }
}

} // namespace
