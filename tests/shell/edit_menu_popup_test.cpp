// The Edit menu opened as a user opens it, with the mouse on the menu bar:
// its popup opens for real, and on closing Qt hands the focus back to the
// main menu's own field. The commands must still act on the field the user
// last went into, in the main menu or in a module window.
#include "shell_fixture.h"

#include "imposition/module_window_ui.h"
#include "shell/menu_bar.h"
#include "shell/module_windows.h"
#include "support_ui/window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class edit_menu_popup : public shell_test {
protected:
    window_test::saved_globals saved;
    std::map<std::string, QWidget*> windows; // "main", "ups", "single_copy"

    ~edit_menu_popup() override { close_windows(); }

    void open_windows() {
        main_menu& m = start();
        window_test::show_active(&m);
        windows["main"] = &m;
        for (const char* name : {"ups", "single_copy"}) {
            QWidget* w = tessarin::shell::module_window_for(name);
            ASSERT_NE(w, nullptr) << name;
            window_test::show_active(w);
            windows[name] = w;
        }
    }

    void close_windows() {
        for (const char* name : {"ups", "single_copy"})
            if (windows.count(name)) windows[name]->close();
        windows.clear();
        window_test::flush_deletes();
        menu.reset();
    }

    QLineEdit* field(const std::string& window, const char* name) {
        auto* f = windows.at(window)->findChild<QLineEdit*>(name);
        EXPECT_NE(f, nullptr) << window << " " << name;
        return f;
    }

    // The click on the menu bar activates the main menu first, as the window
    // system does; the popup then opens under the mouse and the item is
    // clicked in it.
    void choose_from_edit_menu(const char* item) {
        auto* bar = menu->findChild<MenuBar1*>("MenuBar1");
        auto* edit = menu->findChild<QMenu*>("EditMenu");
        auto* action = menu->findChild<QAction*>(item);
        ASSERT_TRUE(bar && edit && action);
        QApplication::setActiveWindow(menu.get());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        ASSERT_EQ(QApplication::activePopupWidget(), edit) << item;
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(action).center());
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << item;
        QCoreApplication::processEvents();
    }
};

// What the user does before going to the menu bar:
//   "click W F" activates window W and clicks into its field F;
//   "type W F text" types into that field; "tab W" presses Tab in window W;
//   "activate W" brings window W to the front without clicking a field.
struct step_case {
    std::vector<std::string> steps;
    std::string window, field; // the field Edit must act on
};

TEST_F(edit_menu_popup, acts_on_the_field_the_user_went_into_last) {
    const step_case cases[] = {
        // The main menu's field first, then a module window's field.
        {{"click main tolerance", "click ups job_desc", "type ups job_desc Job 7"}, "ups", "job_desc"},
        {{"click main tolerance", "click single_copy job_desc", "type single_copy job_desc Run 3"},
         "single_copy",
         "job_desc"},
        // A module window's field first, then the main menu's field.
        {{"click ups job_desc", "type ups job_desc Job 7", "click main tolerance"}, "main", "tolerance"},
        {{"click single_copy job_desc", "click main tolerance"}, "main", "tolerance"},
        // Tab moves into the next field, which then counts.
        {{"click main tolerance", "click ups job_desc", "tab ups"}, "ups", "job_desc_size"},
        // Bringing a window to the front hands its field the focus back, which
        // does not count; typing into that field does.
        {{"click ups job_desc", "type ups job_desc Job 7", "click main tolerance", "activate ups"},
         "main",
         "tolerance"},
        {{"click single_copy job_desc", "click main tolerance", "activate single_copy",
          "type single_copy job_desc Run 3"},
         "single_copy",
         "job_desc"},
    };
    for (const step_case& c : cases) {
        open_windows();
        std::string where;
        for (const std::string& step : c.steps) {
            where += step + "; ";
            std::istringstream in(step);
            std::string verb, window, name, text;
            in >> verb >> window >> name;
            std::getline(in, text);
            QWidget* w = windows.at(window);
            if (verb == "activate") {
                QApplication::setActiveWindow(w);
            } else if (verb == "tab") {
                QApplication::setActiveWindow(w);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            } else if (verb == "click") {
                QApplication::setActiveWindow(w);
                QTest::mouseClick(field(window, name.c_str()), Qt::LeftButton);
            } else if (verb == "type") {
                QTest::keyClicks(field(window, name.c_str()), QString::fromStdString(text.substr(1)));
            }
            QCoreApplication::processEvents();
        }
        // Every field's text before the menu is used.
        std::map<QLineEdit*, QString> before;
        for (const auto& [window, name] : {std::pair<const char*, const char*>{"main", "tolerance"},
                                           {"ups", "job_desc"},
                                           {"ups", "job_desc_size"},
                                           {"single_copy", "job_desc"}})
            before[field(window, name)] = field(window, name)->text();
        const double tolerance_in_force = Module1::size_tol;
        QLineEdit* target = field(c.window, c.field.c_str());
        ASSERT_FALSE(target->text().isEmpty()) << where;

        choose_from_edit_menu("EditSelectAll");
        EXPECT_EQ(target->selectedText(), before[target]) << where;
        choose_from_edit_menu("EditCut");
        for (const auto& [f, text] : before)
            EXPECT_EQ(f->text(), f == target ? QString() : text) << where << f->objectName().toStdString();
        if (c.field != "tolerance") {
            EXPECT_EQ(Module1::size_tol, tolerance_in_force) << where;
        }
        close_windows();
    }
}

} // namespace
