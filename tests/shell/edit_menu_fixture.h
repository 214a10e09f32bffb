// The windows' Edit menus driven as a user drives them: the module windows
// opened from the main menu's launchers, clicks and keys on real windows, and
// the Edit popup opened with the mouse on a window's own menu bar.
#pragma once

#include "shell_fixture.h"

#include "support_ui/window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace edit_menu_test {

// The module windows and the launcher buttons of the main menu that open them.
inline const std::map<std::string, int> launcher_of = {
    {"ups", 1}, {"centre_pin", 2}, {"single_copy", 3}, {"pdf_info", 100}, {"defaults", 101},
};

class edit_menu_popup : public shell_test {
protected:
    window_test::saved_globals saved;
    std::map<std::string, QWidget*> windows; // "main" and the module windows opened

    ~edit_menu_popup() override { close_windows(); }

    void start_main() {
        main_menu& m = start();
        window_test::show_active(&m);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        windows["main"] = &m;
    }

    void close_windows() {
        for (auto& [name, w] : windows)
            if (name != "main") w->close();
        windows.clear();
        window_test::flush_deletes();
        menu.reset();
    }

    QWidget* window(const std::string& name) {
        EXPECT_TRUE(windows.count(name)) << name << " is not open";
        return windows.count(name) ? windows.at(name) : nullptr;
    }

    QLineEdit* field(const std::string& in, const std::string& name) {
        QWidget* w = window(in);
        auto* f = w ? w->findChild<QLineEdit*>(QString::fromStdString(name)) : nullptr;
        EXPECT_NE(f, nullptr) << in << " " << name;
        return f;
    }

    // The window system activates a window the user clicks in.
    static void activate(QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // A click on the launcher button; the window opens and, as the window
    // system does, comes to the front active.
    void open(const std::string& name) {
        QWidget* m = window("main");
        activate(m);
        QTest::mouseClick(menu->menu_button(launcher_of.at(name)), Qt::LeftButton);
        QWidget* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QString::fromStdString(name)) opened = w;
        ASSERT_NE(opened, nullptr) << name << " did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
        activate(opened);
        windows[name] = opened;
    }

    // "open W": the launcher of W clicked; "click W F": a click into field F
    // of window W; "type W text": typed in window W; "tab W", "backtab W":
    // the Tab or Shift+Tab key in window W; "activate W": a click on an empty
    // spot of window W; "select W F start length": the keyboard moves the
    // cursor of the focused field F to `start` and selects `length`
    // characters from there; "menu W": the Edit menu of W opened with the
    // mouse and closed by a click on its title; "menu-escape W": opened with
    // the mouse and left with Escape.
    void run_step(const std::string& step) {
        std::istringstream in(step);
        std::string verb, name, control;
        in >> verb >> name >> control;
        if (verb == "open") return open(name);
        QWidget* w = window(name);
        ASSERT_NE(w, nullptr);
        activate(w);
        if (verb == "click") {
            QLineEdit* f = field(name, control);
            ASSERT_NE(f, nullptr);
            QTest::mouseClick(f, Qt::LeftButton);
        } else if (verb == "type") {
            for (char c : control) QTest::keyClick(w->windowHandle(), c);
        } else if (verb == "tab") {
            QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
        } else if (verb == "backtab") {
            QTest::keyClick(w->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (verb == "select") {
            QLineEdit* f = field(name, control);
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), f) << step;
            int start = 0, length = 0;
            in >> start >> length;
            QTest::keyClick(w->windowHandle(), Qt::Key_Home);
            for (int i = 0; i < start; ++i) QTest::keyClick(w->windowHandle(), Qt::Key_Right);
            for (int i = 0; i < length; ++i)
                QTest::keyClick(w->windowHandle(), Qt::Key_Right, Qt::ShiftModifier);
        } else if (verb == "menu") {
            QMenu* edit = open_edit_menu(name);
            ASSERT_NE(edit, nullptr);
            auto* bar = w->findChild<QMenuBar*>("MenuBar1");
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << step;
        } else if (verb == "menu-escape") {
            // Escape closes the popup and gives the keyboard back.
            QMenu* edit = open_edit_menu(name);
            ASSERT_NE(edit, nullptr);
            QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << step;
        } else if (verb == "activate") {
            QWidget* content = name == "main" ? static_cast<QMainWindow*>(w)->centralWidget()
                                              : w->findChild<QWidget*>("body");
            ASSERT_NE(content, nullptr);
            QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(8, 8));
        } else {
            FAIL() << "unknown step " << step;
        }
        QCoreApplication::processEvents();
    }

    // Opens the Edit menu of the window's own menu bar with the mouse; the
    // open popup, or nullptr after a failure.
    QMenu* open_edit_menu(const std::string& in) {
        QWidget* w = window(in);
        auto* bar = w ? w->findChild<QMenuBar*>("MenuBar1") : nullptr;
        auto* edit = bar ? bar->findChild<QMenu*>("EditMenu") : nullptr;
        EXPECT_NE(edit, nullptr) << in << " has no Edit menu";
        if (!edit) return nullptr;
        activate(w);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        const bool shown = QTest::qWaitFor([edit] { return edit->isVisible(); });
        EXPECT_TRUE(shown) << in;
        // The offscreen platform reports the popup as the window with the
        // focus; handled while it is open, that report is ignored, as a
        // window system that never focuses popups would have it.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), edit) << in;
        return shown && QApplication::activePopupWidget() == edit ? edit : nullptr;
    }

    // Opens the Edit menu of the window's own menu bar with the mouse and
    // clicks the item in the popup; whether the item was enabled. A click on
    // a disabled item leaves the popup open: a click on the bar's title
    // closes it then.
    bool choose_from_edit_menu(const std::string& in, const char* item) {
        QMenu* edit = open_edit_menu(in);
        auto* action = edit ? edit->findChild<QAction*>(item) : nullptr;
        EXPECT_TRUE(edit && action) << in << " " << item;
        if (!edit || !action) return false;
        const bool enabled = action->isEnabled();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(action).center());
        if (!enabled) {
            EXPECT_EQ(QApplication::activePopupWidget(), edit) << in << " " << item << " disabled";
            auto* bar = window(in)->findChild<QMenuBar*>("MenuBar1");
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << in << " " << item;
        QCoreApplication::processEvents();
        return enabled;
    }

    // The text of every field of every open window.
    std::map<QLineEdit*, QString> all_fields() const {
        std::map<QLineEdit*, QString> texts;
        for (const auto& [name, w] : windows)
            for (QLineEdit* f : w->findChildren<QLineEdit*>()) texts[f] = f->text();
        return texts;
    }
};

} // namespace edit_menu_test
