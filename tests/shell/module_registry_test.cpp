// The module registry as the user meets it: every registered module's button
// opens exactly one window of that module, its HELP button shows its own
// help page, and the job runner finds the module's runs.
#include "imposition/module_window_ui.h"
#include "shell/help_texts.h"
#include "shell/module_windows.h"
#include "shell/registry/module_registry.h"
#include "shell_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <set>

namespace {

using tessarin::shell::module_row;
using tessarin::shell::module_rows;

// Returns every visible top-level widget whose object name equals the given name, in the order Qt
// lists them. The tests rely on a module window carrying its row's name as its object name, so an
// empty result means no window is showing and two entries mean a second window was opened.
std::vector<QWidget*> shown_windows_named(const std::string& name) {
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().toStdString() == name) found.push_back(w);
    return found;
}

// Closing alone may leave a window whose deletion is only posted. Delivering the pending
// DeferredDelete events destroys it now, before the next check reads Module1::openwindows or the
// top-level widget list.
void close_and_flush(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(shell_test, every_registered_module_has_a_window_a_button_and_a_help_page) {
    ASSERT_FALSE(module_rows().empty());
    EXPECT_TRUE(tessarin::shell::windows_match_rows());
    main_menu& m = start();
    std::set<std::string> words;
    for (const module_row& row : module_rows()) {
        EXPECT_NE(m.menu_button(row.launcher), nullptr) << row.name;
        EXPECT_EQ(main_menu::module_name(row.launcher), row.name);
        EXPECT_NE(help_page_for(row.help_page), nullptr) << row.name;
        for (const auto& job : row.jobs) {
            // One set collects the job words of all rows, so insert reports false on the second
            // use of a word in any module, not only within one row.
            EXPECT_TRUE(words.insert(job.word).second) << "job word used twice: " << job.word;
            // Compares addresses: the runner must hand back the row's own job entry, not an equal
            // copy of it.
            EXPECT_EQ(tessarin::shell::find_job(job.word), &job);
        }
    }
}

TEST_F(shell_test, every_module_button_opens_exactly_one_window_of_its_module) {
    main_menu& m = start();
    ASSERT_TRUE(started);
    m.show();
    for (const module_row& row : module_rows()) {
        QPushButton* button = m.menu_button(row.launcher);
        ASSERT_NE(button, nullptr) << row.name;
        QTest::mouseClick(button, Qt::LeftButton);
        std::vector<QWidget*> opened = shown_windows_named(row.name);
        ASSERT_EQ(opened.size(), 1u) << row.name;
        EXPECT_NE(qobject_cast<tessarin::imposition::module_window*>(opened[0]), nullptr) << row.name;
        // openwindows must hold exactly this one name, so a window of an earlier row that stayed
        // registered fails here too.
        EXPECT_EQ(Module1::openwindows, std::vector<std::string>{row.name});

        QTest::mouseClick(button, Qt::LeftButton);
        // A second click must bring back the same window. The whole pointer list is compared, so
        // both a new window and a replaced one fail.
        EXPECT_EQ(shown_windows_named(row.name), opened) << row.name;
        EXPECT_EQ(Module1::openwindows, std::vector<std::string>{row.name});

        // Closed, it can be opened again, as a new window.
        close_and_flush(opened[0]);
        EXPECT_TRUE(Module1::openwindows.empty()) << row.name;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown_windows_named(row.name).size(), 1u) << row.name;
        // The reopened window is closed as well, so each row starts with no module window open.
        close_and_flush(shown_windows_named(row.name).front());
    }
    // A button without a registered module opens nothing.
    for (int index : {1, 2, 3, 100, 101}) {
        // Indices that have a module were checked above; only launcher indices without one are
        // clicked here.
        if (tessarin::shell::module_for_launcher(index)) continue;
        QTest::mouseClick(m.menu_button(index), Qt::LeftButton);
        EXPECT_TRUE(Module1::openwindows.empty()) << index;
    }
    m.hide();
}

// From the unit menu, Tab reaches each module button in the order the buttons
// stand on the window (left to right, then the lower row), and Space opens
// the button's module.
TEST_F(shell_test, module_buttons_are_reached_by_tab_and_pressed_by_space) {
    main_menu& m = start();
    ASSERT_TRUE(started);
    m.show();
    int tabs_before = 0;
    // tabs_before carries the previous count, so each button must take strictly more Tab presses
    // from the unit menu than the one before it. This is what ties the order of the list to the
    // tab order.
    for (int index : {1, 3, 2, 101, 100}) { // as they stand on the window
        QPushButton* button = m.menu_button(index);
        ASSERT_NE(button, nullptr) << index;
        QApplication::setActiveWindow(&m);
        // Focus goes back to the unit menu on each pass, so every count starts from the same
        // widget.
        unit_menu()->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), unit_menu());
        int tabs = 0;
        // The cap of 20 presses turns a button that Tab never reaches into a failed assertion
        // below, instead of an endless loop.
        while (QApplication::focusWidget() != button && tabs < 20) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ++tabs;
        }
        ASSERT_EQ(QApplication::focusWidget(), button) << button->text().toStdString();
        EXPECT_GT(tabs, tabs_before) << button->text().toStdString();
        tabs_before = tabs;

        const module_row* row = tessarin::shell::module_for_launcher(index);
        QTest::keyClick(button, Qt::Key_Space);
        // A launcher with no registered module must open nothing on Space either.
        if (!row) {
            EXPECT_TRUE(Module1::openwindows.empty()) << index;
            continue;
        }
        std::vector<QWidget*> opened = shown_windows_named(row->name);
        ASSERT_EQ(opened.size(), 1u) << row->name;
        EXPECT_EQ(Module1::openwindows, std::vector<std::string>{row->name});
        close_and_flush(opened[0]);
    }
    // A click opens the module without taking the focus from the field.
    QApplication::setActiveWindow(&m);
    auto* tolerance = m.findChild<QLineEdit*>("tolerance");
    ASSERT_NE(tolerance, nullptr);
    QTest::mouseClick(tolerance, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), tolerance);
    QTest::mouseClick(m.menu_button(1), Qt::LeftButton);
    // The row for index 1 is used without a check, so this part needs launcher 1 to have a
    // registered module.
    std::vector<QWidget*> opened = shown_windows_named(tessarin::shell::module_for_launcher(1)->name);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(m.focusWidget(), tolerance);
    close_and_flush(opened[0]);
    m.hide();
}

TEST_F(shell_test, every_help_page_has_text_and_each_window_shows_its_own) {
    for (const help_page& page : help_pages) {
        EXPECT_GT(std::string(page.title).size(), 0u) << page.name;
        EXPECT_GT(std::string(page.text).size(), 100u) << page.name;
    }
    main_menu& m = start();
    for (const module_row& row : module_rows()) {
        m.menu_button(row.launcher)->click();
        std::vector<QWidget*> opened = shown_windows_named(row.name);
        ASSERT_EQ(opened.size(), 1u) << row.name;
        auto* help_button = opened[0]->findChild<QAbstractButton*>("help_button");
        ASSERT_NE(help_button, nullptr) << row.name;

        QString shown_title, shown_text;
        // The help page opens as a modal dialog, so the click below does not return until that
        // dialog closes. The zero-delay timer is queued first and fires inside the dialog's event
        // loop, where it reads the title and text and closes the dialog. With no modal widget
        // showing, both strings stay empty and the checks below fail.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            shown_title = modal->windowTitle();
            if (auto* text = modal->findChild<QPlainTextEdit*>("TextArea1")) shown_text = text->toPlainText();
            modal->close();
        });
        help_button->click();
        const help_page* page = help_page_for(row.help_page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(shown_title.toStdString(), page->title) << row.name;
        // The expected text turns each carriage return into a newline before it is compared with
        // what the text area holds.
        EXPECT_EQ(shown_text, QString::fromUtf8(page->text).replace('\r', '\n')) << row.name;
        close_and_flush(opened[0]);
    }
}

} // namespace
