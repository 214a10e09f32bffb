/*
 * Tests the main menu through the shell_test fixture. start() builds the menu and started reports
 * success. dialogs_ records the messages and questions the menu raises and supplies queued
 * answers. The tests cover: the unit menu refusing changes while Module1::openwindows has entries;
 * the tolerance field turning typed units into points in Module1::size_tol; the view-imposed box;
 * reopening a listed module; and captions not being cut. The quit tests check that open module
 * windows close newest first, followed by the save question and the writing of pref.txt. Module1's
 * settings are shared across tests, so tests that leave names in openwindows empty it before
 * returning.
 */
#include "shell_fixture.h"


#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

namespace {

// Stands in for a module window: closing it takes its entry out of the list
// of open windows, as every module window does, and notes the order.
class module_stand_in : public QWidget {
public:
    // Adding the name to openwindows and showing the widget is enough for the menu to treat it as
    // an open module window.
    module_stand_in(const char* name, std::vector<std::string>& closed) : closed_(closed) {
        setObjectName(name);
        Module1::openwindows.push_back(name);
        show();
    }

protected:
    // The name is erased from openwindows and then appended to the shared vector, so a test can
    // compare the order in which windows were closed.
    void closeEvent(QCloseEvent* event) override {
        const std::string name = objectName().toStdString();
        auto& open = Module1::openwindows;
        open.erase(std::find(open.begin(), open.end(), name));
        closed_.push_back(name);
        // Accepting the event lets the close proceed, so the widget becomes hidden.
        event->accept();
    }

private:
    std::vector<std::string>& closed_;
};

// Compared verbatim with dialogs_.questions, so any change to the menu's wording must be made here
// as well.
const char* const open_windows_question = "There are Open Windows. Do you wish to close them and logout?";

} // namespace

TEST_F(shell_test, unit_menu_refuses_changes_while_a_module_window_is_open) {
    start();
    ASSERT_TRUE(started);
    // No window is shown; a single name in the list alone must trigger the refusal.
    Module1::openwindows = {"defaults"};
    unit_menu()->setCurrentText("in");
    EXPECT_EQ(dialogs_.messages,
              std::vector<std::string>{"Please close all open windows before changing units."});
    // The refusal puts the combo box back to "mm" and leaves the preference unchanged, so the
    // rejected choice leaves no trace.
    EXPECT_EQ(unit_menu()->currentText(), "mm");
    EXPECT_EQ(Module1::pref_unit, "mm");

    // Choosing the unit in force says nothing.
    unit_menu()->setCurrentText("mm");
    // The message count stays at 1.
    EXPECT_EQ(dialogs_.messages.size(), 1u);

    Module1::openwindows.clear();
    // With the list empty, the same kind of change goes through silently.
    unit_menu()->setCurrentText("cm");
    EXPECT_EQ(Module1::pref_unit, "cm");
    EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST_F(shell_test, tolerance_field_converts_typed_units_to_points) {
    start();
    ASSERT_TRUE(started);
    // Each case gives the keys typed, the text the field shows afterwards, and the value size_tol
    // must then hold.
    struct {
        const char* typed;
        const char* shown;
        double size_tol;
    } cases[] = {
        {"2.5MM", "7.09", 7.09}, {"1 cm", "28.35", 28.35}, {"3pt", "3pt", 3}, {"1in", "72.00", 72},
        {"mm", "0.00", 0},       {"abc", "abc", 0},        {"5m", "5m", 5},   {"-1in", "-72.00", -72},
    };
    // Worked case: "2.5MM" converts as 2.5 × 72 / 25.4 = 7.0866, shown as "7.09" and stored as
    // exactly 7.09, so the stored value is rounded too. Unit letters match in any case. Texts
    // without a known unit stay as typed: "3pt" stores 3, "5m" stores 5 and "abc" stores 0.
    for (const auto& c : cases) {
        tolerance()->clear();
        // Key by key, as a user types: the conversion happens on the last letter.
        for (QChar ch : QString(c.typed)) tolerance()->insert(QString(ch));
        EXPECT_EQ(tolerance()->text().toStdString(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(Module1::size_tol, c.size_tol) << c.typed;
    }
    tolerance()->clear();
    // An empty field resets the tolerance to 0.
    EXPECT_DOUBLE_EQ(Module1::size_tol, 0);
}

TEST_F(shell_test, view_imposed_box_sets_the_setting) {
    start();
    // Each click toggles the box, and the setting follows it both ways.
    view_imposed_pdf()->click();
    EXPECT_TRUE(Module1::view_imposed);
    view_imposed_pdf()->click();
    EXPECT_FALSE(Module1::view_imposed);
}

TEST_F(shell_test, a_module_already_listed_is_not_opened_again) {
    main_menu& m = start();
    ASSERT_TRUE(started);
    // The name is listed before the module button is clicked.
    Module1::openwindows = {"ups"};
    // The click must neither add a second entry nor show a window.
    m.menu_button(1)->click();
    EXPECT_EQ(Module1::openwindows, std::vector<std::string>{"ups"});
    // No top-level widget may be visible afterwards.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    Module1::openwindows.clear();
}

TEST_F(shell_test, captions_are_not_cut) {
    main_menu& m = start();
    for (QLabel* label : m.findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    for (QAbstractButton* button : m.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty()) continue;
        // A check box needs its full size hint, which includes the indicator. Other buttons need
        // the text's advance plus 8 pixels.
        const int needed = qobject_cast<QCheckBox*>(button)
                               ? button->sizeHint().width()
                               : button->fontMetrics().horizontalAdvance(button->text()) + 8;
        EXPECT_GE(button->width(), needed) << button->text().toStdString();
    }
    // "28.35" is the widest value the conversion cases above produce, here 1 cm.
    EXPECT_GE(tolerance()->width(), tolerance()->fontMetrics().horizontalAdvance("28.35") + 8);
}

TEST_F(shell_test, quitting_closes_windows_last_opened_first_then_asks_to_save) {
    main_menu& m = start();
    ASSERT_TRUE(started);
    bool ended = false;
    QObject::connect(&m, &main_menu::closed, [&] { ended = true; });
    std::vector<std::string> closed;
    // "ups" is opened before "defaults"; the expected close order below is the reverse.
    module_stand_in ups("ups", closed), defaults("defaults", closed);

    // Clicking the button named PushButton1 starts the quit path.
    m.findChild<QPushButton*>("PushButton1")->click();

    // The open-windows question comes first and the save question second.
    EXPECT_EQ(dialogs_.questions, (std::vector<std::string>{open_windows_question, "Save Preferences ?"}));
    EXPECT_EQ(closed, (std::vector<std::string>{"defaults", "ups"}));
    EXPECT_TRUE(ended);
    // pref.txt holds key~value pairs joined by "|" on one line; on a first run the values are mm,
    // a tolerance of 1 and the box unticked.
    EXPECT_EQ(read_file(app_file("pref.txt")), "pref_unit~mm|tolerance~1|view_imposed~0\n");
}

TEST_F(shell_test, no_to_the_open_windows_question_cancels_the_quit) {
    main_menu& m = start();
    bool ended = false;
    QObject::connect(&m, &main_menu::closed, [&] { ended = true; });
    std::vector<std::string> closed;
    module_stand_in ups("ups", closed);
    // One "no" is queued for each of the two quit attempts below.
    dialogs_.answers = {false, false};

    m.findChild<QPushButton*>("PushButton1")->click();
    m.close(); // the close box asks the same

    EXPECT_EQ(dialogs_.questions, (std::vector<std::string>{open_windows_question, open_windows_question}));
    EXPECT_TRUE(closed.empty());
    EXPECT_TRUE(ups.isVisible());
    EXPECT_EQ(Module1::openwindows, std::vector<std::string>{"ups"});
    EXPECT_FALSE(ended);
    // A cancelled quit writes no preferences file.
    EXPECT_FALSE(fs::exists(app_file("pref.txt")));
    Module1::openwindows.clear();
}

// The main menu's unit menu, tolerance field and "View Imposed PDF" box.
struct settings_controls {
    QComboBox* units;
    QLineEdit* tolerance;
    QCheckBox* view_imposed;
};

struct quit_case {
    const char* name;
    const char* pref; // nullptr: no pref.txt
    std::function<void(const settings_controls&)> change;
    bool answer;
    bool asked;
    const char* written; // nullptr: pref.txt as it was
};

// Lets gtest print the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const quit_case& c, std::ostream* os) { *os << c.name; }

class quit_cases : public shell_test, public ::testing::WithParamInterface<quit_case> {};

TEST_P(quit_cases, save_preferences_when_they_changed) {
    const quit_case& c = GetParam();
    // The folder is created first so the prepared pref.txt can be written before start() runs.
    fs::create_directories(app_folder());
    if (c.pref) write_file(app_file("pref.txt"), c.pref);
    main_menu& m = start();
    ASSERT_TRUE(started);
    if (c.change) c.change({unit_menu(), tolerance(), view_imposed_pdf()});
    // A single answer is queued, for the save question.
    dialogs_.answers = {c.answer};
    m.close();

    EXPECT_EQ(dialogs_.questions,
              c.asked ? std::vector<std::string>{"Save Preferences ?"} : std::vector<std::string>{});
    // If no expected output is given, the file must equal what was prepared, or must still not
    // exist.
    if (c.written)
        EXPECT_EQ(read_file(app_file("pref.txt")), c.written);
    else if (c.pref)
        EXPECT_EQ(read_file(app_file("pref.txt")), c.pref);
    else
        EXPECT_FALSE(fs::exists(app_file("pref.txt")));
}

// Prepared preferences: inches, a tolerance of 2 and the box ticked. The unchanged case shows that
// loading them and quitting asks nothing.
const char* const saved = "pref_unit~in|tolerance~2|view_imposed~1\n";

INSTANTIATE_TEST_SUITE_P(
    shell, quit_cases,
    ::testing::Values(
        quit_case{"first_run_yes", nullptr, {}, true, true, "pref_unit~mm|tolerance~1|view_imposed~0\n"},
        quit_case{"first_run_no", nullptr, {}, false, true, nullptr},
        quit_case{"unchanged", saved, {}, true, false, nullptr},
        quit_case{"unit_there_and_back", saved,
                  [](const settings_controls& s) {
                      // Going to mm and back to in leaves the values as loaded, so no question is
                      // asked; what counts is the values, not the change events. The other cases
                      // write the typed tolerance text: "1 cm" becomes 28.35, while "5|x" is
                      // written as typed.
                      s.units->setCurrentText("mm");
                      s.units->setCurrentText("in");
                  },
                  true, false, nullptr},
        quit_case{"unit_changed", saved, [](const settings_controls& s) { s.units->setCurrentText("pt"); },
                  true, true, "pref_unit~pt|tolerance~2|view_imposed~1\n"},
        quit_case{"tolerance_typed_in_cm", saved,
                  [](const settings_controls& s) { s.tolerance->setText("1 cm"); }, true, true,
                  "pref_unit~in|tolerance~28.35|view_imposed~1\n"},
        quit_case{"tolerance_with_separator", saved,
                  [](const settings_controls& s) { s.tolerance->setText("5|x"); }, true, true,
                  "pref_unit~in|tolerance~5|x|view_imposed~1\n"},
        quit_case{"box_unticked_but_declined", saved,
                  [](const settings_controls& s) { s.view_imposed->setChecked(false); }, false, true,
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(shell_test, failed_preferences_write_is_reported) {
    // The folder also keeps the file from being written while the save runs.
    fs::create_directories(app_file("pref.txt")); // nothing can replace a folder
    main_menu& m = start();
    // Messages raised during start() are dropped so that only the save failure is compared.
    dialogs_.messages.clear();
    m.close();
    EXPECT_EQ(dialogs_.questions, std::vector<std::string>{"Save Preferences ?"});
    EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Unable to save the preferences file."});
    EXPECT_TRUE(fs::is_directory(app_file("pref.txt")));
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(app_folder()))
        entries.push_back(e.path().filename().string());
    std::sort(entries.begin(), entries.end());
    // The folder holds exactly these three entries, so the failed save leaves no extra file
    // behind.
    EXPECT_EQ(entries, (std::vector<std::string>{"pref.txt", "scripts", "start_pdfo.pdf"}));
}
