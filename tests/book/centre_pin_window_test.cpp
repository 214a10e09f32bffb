// The book window, offscreen: its opening state in each unit, its layout,
// the handlers as sequences of actions with the states they leave, and the
// run: section checks, files that fail, the summary and the padding question.
#include "book/centre_pin_window.h"

#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/measure.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support_ui/window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>

namespace {

using tessarin::book::centre_pin;
using window_test::expect_layout_sound;
using window_test::flush_deletes;
using window_test::show_active;

// Fixture for the centre_pin window, built on module_window_fixture under the key "centre_pin". It
// adds an open that takes a unit, a lookup of controls by name, and a name for the base's scripted
// dialogs.
class BookWindow : public window_test::module_window_fixture<centre_pin> {
protected:
    BookWindow() : module_window_fixture("centre_pin") {}
    using module_window_fixture::open;
    // Opened from the main menu with `unit` in force.
    centre_pin* open(const std::string& unit) {
        // The preferred unit is a static setting, so it must be in place before the plain open
        // builds the window. It stays set after the call returns.
        Module1::pref_unit = unit;
        return open();
    }
    // Gives the base's ctl lookup a readable name, so tests can fetch any control by object name
    // as a QWidget when only its geometry matters.
    QWidget* control(const char* name) { return ctl(name); }
    // Refers to the base's script rather than copying it. Tests therefore clear, read and fill the
    // same messages, questions and answers that the window's dialogs use.
    scripted_dialogs& dialogs_ = script;
};

// One opening unit and the section-marker width the window must show in it. Every row is 1 mm
// converted: 1/25.4 = 0.039 in gives "0.04", 0.1 cm gives "0.10", and 72/25.4 = 2.83 pt.
struct open_case {
    const char* unit;
    const char* sm_width;
};

// Each unit gets a fresh window. It is closed and its deferred deletion flushed before the next
// round, so no state carries over from the previous unit.
TEST_F(BookWindow, OpensInEachUnit) {
    for (const open_case c : {open_case{"mm", "1.00"}, {"in", "0.04"}, {"cm", "0.10"}, {"pt", "2.83"}}) {
        SCOPED_TRACE(c.unit);
        open(c.unit);
        EXPECT_EQ(w->windowTitle(), "Veduda Rid Books & Sections");
        EXPECT_EQ(window_test::body_of(w)->size(), QSize(900, 600));
        // All four unit labels show the preferred unit, whichever field each one stands beside.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w->unit_label(i)->text().toStdString(), c.unit) << i;
        EXPECT_EQ(text("sm_width"), c.sm_width);
        // Hor starts chosen, which is why last_rotate starts unticked and disabled in the loop
        // below.
        EXPECT_TRUE(w->hor[0]->isChecked());
        EXPECT_FALSE(w->hor[1]->isChecked());
        for (const char* name : {"last_rotate", "centre_bleed", "creep_scale"}) {
            EXPECT_FALSE(box(name)->isChecked()) << name;
            EXPECT_FALSE(box(name)->isEnabled()) << name;
        }
        EXPECT_EQ(text("bleed"), "");
        EXPECT_EQ(text("thick"), "");
        EXPECT_EQ(text("extra"), "0");
        EXPECT_EQ(text("odd_sec_no"), "1");
        EXPECT_FALSE(field("odd_sec_no")->isEnabled());
        EXPECT_EQ(text("min_pages"), "");
        EXPECT_FALSE(field("min_pages")->isEnabled());
        EXPECT_EQ(w->Label13->text(), "SADDLE STITCH");
        EXPECT_EQ(w->Label23->text(), "section before last");
        // The colour fields are hidden holders of CMYK text, and all three start at black, "0 0 0
        // 1".
        for (const char* holder : {"cut_color", "ecut_color", "scut_color"}) {
            EXPECT_EQ(text(holder), "0 0 0 1") << holder;
            EXPECT_TRUE(field(holder)->isHidden()) << holder;
        }
        // In saddle-stitch mode the five section-marker widgets are hidden. run_steps checks the
        // same five whenever a step sets markers.
        for (QWidget* marker : std::initializer_list<QWidget*>{w->sec_mark, w->scut_color_picker, w->Label17,
                                                               w->sm_width, w->unit_label(3)})
            EXPECT_TRUE(marker->isHidden()) << marker->objectName().toStdString();
        EXPECT_TRUE(w->progress->isHidden());
        EXPECT_FALSE(w->pdf_file->isEnabled());
        EXPECT_EQ(w->action_button->text(), "Impose Pages");
        EXPECT_EQ(Module1::openwindows, std::vector<std::string>{});
        w->close();
        // Deferred deletes must run before the next open, or the closed window would still exist
        // alongside the new one.
        flush_deletes();
    }
}

// The window is shown before geometries are read, so its layout has been applied.
TEST_F(BookWindow, LayoutKeepsControlsApartAndInside) {
    open("pt");
    w->show();
    expect_layout_sound(w, {"Canvas2", "action_button"}, {"scut_color", "cut_color", "ecut_color"});
    // Each unit label stands just right of its field, on its row.
    const std::map<int, const char*> fields = {{0, "bleed"}, {1, "extra"}, {2, "thick"}, {3, "sm_width"}};
    for (const auto& [index, name] : fields) {
        // QRect::right() is left + width - 1. A label touching its field therefore has a gap of 1,
        // and the check allows gaps from 0 to 8 pixels on the same top edge.
        const QRect f = control(name)->geometry(), u = w->unit_label(index)->geometry();
        EXPECT_EQ(u.top(), f.top()) << name;
        EXPECT_GE(u.left(), f.right()) << name;
        EXPECT_LE(u.left() - f.right(), 8) << name;
    }
}

// An action on the window and the state it must leave.
struct step {
    // Goes into SCOPED_TRACE, so a failed expectation names the action that left the wrong state.
    std::string what;
    // An action can do several things, for example clear one field before typing in another, so a
    // state reachable only through an order of edits can be tested.
    std::function<void(centre_pin*)> act;
    // Compared through field_state. A disabled field gets ",disabled" appended, so ",disabled"
    // alone means an empty, disabled field.
    std::map<std::string, std::string> texts;  // field name -> text
    std::map<std::string, std::string> states; // box name -> "ticked"/"unticked" (+",disabled")
    // An empty mode skips the Label13 check, so steps that should not judge the label pass "".
    std::string mode = {};                     // Label13, when given
    // The default of -1 skips the marker check entirely.
    int markers = -1;                          // 1 shown, 0 hidden
};

// The window must have a QLineEdit child with this object name, since findChild returns null
// otherwise. The steps rely on the window reacting to setText at once, with no keystrokes needed.
void set(centre_pin* w, const char* name, const char* text) { w->findChild<QLineEdit*>(name)->setText(text); }

// Encodes tick and enabled state in one string, so a single compare checks both. For example, a
// ticked disabled box reads "ticked,disabled".
std::string state_of(QCheckBox* b) {
    return std::string(b->isChecked() ? "ticked" : "unticked") + (b->isEnabled() ? "" : ",disabled");
}

// Encodes the text and the enabled state together. A disabled field holding "1" reads
// "1,disabled", and an enabled empty field reads "".
std::string field_state(QLineEdit* f) {
    return f->text().toStdString() + (f->isEnabled() ? "" : ",disabled");
}

// Steps run in order on one window, so each starts from the state the previous one left. Only the
// names a step lists are checked. Failures are EXPECTs, so later steps still run after one fails.
void run_steps(centre_pin* w, const std::vector<step>& steps) {
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(w);
        for (const auto& [name, expected] : s.texts)
            EXPECT_EQ(field_state(w->findChild<QLineEdit*>(QString::fromStdString(name))), expected) << name;
        for (const auto& [name, expected] : s.states)
            EXPECT_EQ(state_of(w->findChild<QCheckBox*>(QString::fromStdString(name))), expected) << name;
        if (!s.mode.empty()) {
            // Compared as std::string because step.mode is one, unlike the QString compare in the
            // opening test.
            EXPECT_EQ(w->Label13->text().toStdString(), s.mode);
        }
        if (s.markers >= 0) {
            // markers == 0 means every marker widget must be hidden, and 1 means every one must be
            // shown.
            for (QWidget* m : std::initializer_list<QWidget*>{w->sec_mark, w->scut_color_picker, w->Label17,
                                                              w->sm_width, w->unit_label(3)})
                EXPECT_EQ(m->isHidden(), s.markers == 0) << m->objectName().toStdString();
        }
    }
}

TEST_F(BookWindow, BindingModeFollowsTheSectionFields) {
    // The marker width reset on entering sewn mode is 3 mm shown in the open unit: 3/25.4 = 0.118
    // in gives "0.12", 0.30 cm, and 3 × 72/25.4 = 8.50 pt.
    const std::map<std::string, std::string> width = {
        {"mm", "3.00"}, {"in", "0.12"}, {"cm", "0.30"}, {"pt", "8.50"}};
    for (const auto& [unit, mm3] : width) {
        SCOPED_TRACE(unit);
        open(unit);
        // A positive count enables min_pages and odd_sec_no, empties and disables custom_sec, sets
        // the marker colour to black and the unit width, and shows the markers. Clearing the count
        // reverses all of this. Entering sewn mode through custom sections instead writes a bare
        // "3" whatever the unit.
        run_steps(w, {
                         {"16 pages a section",
                          [](centre_pin* w) { set(w, "sec_pages", "16"); },
                          {{"min_pages", "4"},
                           {"odd_sec_no", "1"},
                           {"custom_sec", ",disabled"},
                           {"sm_width", mm3},
                           {"scut_color", "0 0 0 1"}},
                          {{"sec_mark", "ticked"}},
                          "SECTION SEWED",
                          1},
                         {"cleared again",
                          [](centre_pin* w) { set(w, "sec_pages", ""); },
                          {{"min_pages", ",disabled"}, {"odd_sec_no", "1,disabled"}, {"custom_sec", ""}},
                          {{"sec_mark", "unticked"}},
                          "SADDLE STITCH",
                          0},
                         {"custom sections",
                          [](centre_pin* w) { set(w, "custom_sec", "8x16,1x8,1x16"); },
                          {{"min_pages", "4"},
                           {"odd_sec_no", "1"},
                           {"custom_sec", "8x16,1x8,1x16"},
                           {"sm_width", "3"}},
                          {{"sec_mark", "ticked"}},
                          "SECTION SEWED",
                          1},
                         {"custom sections cleared",
                          [](centre_pin* w) { set(w, "custom_sec", ""); },
                          {{"min_pages", ",disabled"}, {"odd_sec_no", "1,disabled"}},
                          {{"sec_mark", "unticked"}},
                          "SADDLE STITCH",
                          0},
                     });
        // Closed and flushed per unit, so the next unit starts from a fresh window rather than
        // from the last step's state.
        w->close();
        flush_deletes();
    }
}

TEST_F(BookWindow, OddAndNestedSectionCases) {
    open("in");
    // Runs in inches, so a unit-converted width reads "0.12", while the custom-section path still
    // writes a bare "3". The third step empties the count first because custom_sec only accepts
    // text while the count is not positive.
    run_steps(w, {
                     {"a negative count: sewn label, saddle-stitch controls",
                      [](centre_pin* w) { set(w, "sec_pages", "-8"); },
                      {{"min_pages", ",disabled"}, {"custom_sec", ""}},
                      {{"sec_mark", "unticked"}},
                      "SECTION SEWED",
                      0},
                     {"not a number counts 0",
                      [](centre_pin* w) { set(w, "sec_pages", "abc"); },
                      {{"min_pages", ",disabled"}},
                      {},
                      "SADDLE STITCH",
                      0},
                     {"while custom sections are given a count that is not positive only sets the label",
                      [](centre_pin* w) {
                          set(w, "sec_pages", "");
                          set(w, "custom_sec", "2x8");
                          set(w, "sec_pages", "0");
                      },
                      {{"min_pages", "4"}, {"custom_sec", "2x8"}, {"sm_width", "3"}},
                      {{"sec_mark", "ticked"}},
                      "SECTION SEWED",
                      1},
                     {"a count between 0 and 2 empties the custom list and, nested, the odd fields",
                      [](centre_pin* w) { set(w, "sec_pages", "1"); },
                      {{"min_pages", ",disabled"},
                       {"odd_sec_no", "1,disabled"},
                       {"custom_sec", ",disabled"},
                       {"sm_width", "0.12"}},
                      {{"sec_mark", "ticked"}},
                      "SECTION SEWED",
                      1},
                     {"min pages of 1 hides the markers while the count is below 2",
                      [](centre_pin* w) {
                          // min_pages was left disabled by the count of 1, so it is enabled
                          // directly before text is written into it.
                          w->min_pages->setEnabled(true);
                          set(w, "min_pages", "1");
                      },
                      {},
                      {{"sec_mark", "unticked"}},
                      "",
                      0},
                     {"min pages above 1 shows them again with a bare 3",
                      [](centre_pin* w) { set(w, "min_pages", "8"); },
                      {{"sm_width", "3"}},
                      {{"sec_mark", "ticked"}},
                      "",
                      1},
                 });
}

TEST_F(BookWindow, MarkerColourAndWidthGoBackOnEveryModeChange) {
    // Open with the default unit. The width check below expects the two-decimal "3.00" form.
    open();
    set(w, "sec_pages", "16");
    w->scut_color_picker->set_color("Red");
    w->sm_width->setText("5");
    // Choosing Red in the picker writes its CMYK text "0 1 1 0" into the hidden holder. This
    // matches named_color_text in the helpers tests.
    EXPECT_EQ(text("scut_color"), "0 1 1 0");
    set(w, "sec_pages", "32");
    // Going from 16 to 32 stays in sewn mode but still resets the colour and width. The reset
    // therefore runs on every count change, not only when the mode is entered.
    EXPECT_EQ(text("scut_color"), "0 0 0 1");
    EXPECT_EQ(w->scut_color_picker->currentText(), "Black");
    EXPECT_EQ(text("sm_width"), "3.00");
}

TEST_F(BookWindow, SectionsBeforeLastLabel) {
    open();
    // The label is plural for 0, empty, 2 and 2.5, and singular for 1 and 1.5.
    const std::pair<const char*, const char*> cases[] = {{"0", "sections before last"},
                                                         {"", "sections before last"},
                                                         {"2", "sections before last"},
                                                         {"2.5", "sections before last"},
                                                         // the book places 1 section there
                                                         {"1.5", "section before last"},
                                                         {"1", "section before last"}};
    // All values go into one window in turn, so the label must switch both ways between singular
    // and plural.
    for (const auto& [value, caption] : cases) {
        set(w, "odd_sec_no", value);
        EXPECT_EQ(w->Label23->text(), caption) << value;
    }
}

TEST_F(BookWindow, RotateLastPageFollowsHorVerAndTheSections) {
    open();
    // In saddle-stitch mode, Ver ticks last_rotate. In sewn mode, Ver only enables it unticked.
    // Hor unticks and disables it in both modes.
    run_steps(w, {
                     {"Ver on a saddle-stitched book ticks it",
                      [](centre_pin* w) { w->hor[1]->click(); },
                      {},
                      {{"last_rotate", "ticked"}}},
                     {"a section count unticks it while Ver is chosen",
                      [](centre_pin* w) { set(w, "sec_pages", "16"); },
                      {},
                      {{"last_rotate", "unticked"}}},
                     {"Hor unticks and disables it",
                      [](centre_pin* w) { w->hor[0]->click(); },
                      {},
                      {{"last_rotate", "unticked,disabled"}}},
                     {"Ver with 16 pages a section enables it unticked",
                      [](centre_pin* w) { w->hor[1]->click(); },
                      {},
                      {{"last_rotate", "unticked"}}},
                     {"leaving the sewn mode leaves it alone",
                      [](centre_pin* w) {
                          // Ticked by hand first, so clearing the count can show that leaving sewn
                          // mode keeps a ticked box ticked instead of resetting it.
                          w->last_rotate->setChecked(true);
                          set(w, "sec_pages", "");
                      },
                      {},
                      {{"last_rotate", "ticked"}}},
                 });
}

TEST_F(BookWindow, BoxesCoupledToTheirSettings) {
    open();
    // ecut_marks copies the extra-space setting only at the moment cut marks is clicked on. It is
    // ticked when extra is 5 and unticked when extra is 0, and later edits of extra do not touch
    // it.
    run_steps(w, {
                     {"cut marks with no extra space",
                      [](centre_pin* w) { w->cut_marks->click(); },
                      {},
                      {{"ecut_marks", "unticked"}}},
                     {"cut marks with extra space",
                      [](centre_pin* w) {
                          // The previous step left cut marks ticked, so it is unticked first. The
                          // third click then ticks it again with extra already at 5.
                          w->cut_marks->click();
                          set(w, "extra", "5");
                          w->cut_marks->click();
                      },
                      {},
                      {{"ecut_marks", "ticked"}}},
                     {"unticking cut marks",
                      [](centre_pin* w) { w->cut_marks->click(); },
                      {},
                      {{"ecut_marks", "unticked"}}},
                     {"a later change of extra space does nothing",
                      [](centre_pin* w) { set(w, "extra", "0"); },
                      {},
                      {{"ecut_marks", "unticked"}}},
                     {"bleed with a unit",
                      [](centre_pin* w) { set(w, "bleed", "0.5in"); },
                      {{"bleed", "12.70"}},
                      {{"centre_bleed", "ticked"}}},
                     {"bleed a unit alone",
                      [](centre_pin* w) { set(w, "bleed", "mm"); },
                      {{"bleed", ""}},
                      {{"centre_bleed", "unticked,disabled"}}},
                     {"bleed in points stays as typed",
                      [](centre_pin* w) { set(w, "bleed", "3pt"); },
                      {{"bleed", "3pt"}},
                      {{"centre_bleed", "ticked"}}},
                     {"creep with a unit enables Scale unticked",
                      [](centre_pin* w) { set(w, "thick", "1mm"); },
                      {{"thick", "1.000"}},
                      {{"creep_scale", "unticked"}}},
                     {"creep in inches",
                      [](centre_pin* w) { set(w, "thick", "0.1in"); },
                      {{"thick", "2.540"}},
                      {{"creep_scale", "unticked"}}},
                     {"a ticked Scale stays ticked on a positive change",
                      [](centre_pin* w) {
                          // Ticked directly, so the change to 2 shows that a positive value keeps
                          // an existing tick. The first creep entry, by contrast, enabled Scale
                          // without ticking it.
                          w->creep_scale->setChecked(true);
                          set(w, "thick", "2");
                      },
                      {},
                      {{"creep_scale", "ticked"}}},
                     {"creep 0",
                      [](centre_pin* w) { set(w, "thick", "0"); },
                      {},
                      {{"creep_scale", "unticked,disabled"}}},
                 });
}

TEST_F(BookWindow, BleedConvertsOnTheKeystrokeThatCompletesTheUnit) {
    open();
    // The window must be shown and active so the focused field receives the simulated keys.
    show_active(w);
    w->bleed->setFocus();
    // One key at a time: "3" ticks centre_bleed, "3m" is not yet a unit and stays as typed, and
    // "3mm" completes the unit and converts to "3.00".
    QTest::keyClick(w->bleed, Qt::Key_3);
    EXPECT_EQ(text("bleed"), "3");
    EXPECT_TRUE(w->centre_bleed->isChecked());
    // Unticked by hand so the next keystroke can show the tick coming back.
    w->centre_bleed->setChecked(false);
    QTest::keyClicks(w->bleed, "m");
    EXPECT_EQ(text("bleed"), "3m");
    EXPECT_TRUE(w->centre_bleed->isChecked()) << "every positive change ticks Centre again";
    QTest::keyClicks(w->bleed, "m");
    EXPECT_EQ(text("bleed"), "3.00");
}

TEST_F(BookWindow, DescriptionSelectsItsTextOnEntry) {
    open();
    show_active(w);
    set(w, "desc", "[filename] [date]");
    // Focus is placed elsewhere first, so the click is an entry into desc from another field.
    w->bleed->setFocus();
    QTest::mouseClick(w->desc, Qt::LeftButton);
    // Delivers events posted by the click before the selection is read, so a selection made after
    // the click is also seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->desc->selectedText(), "[filename] [date]");
}

// ---- the run -------------------------------------------------------------------

struct check_case {
    // The three inputs are typed into the window as described below, and message is the one dialog
    // text expected.
    const char* sec_pages;
    const char* min_pages;
    const char* custom_sec;
    const char* message; // empty: the run goes on
};

TEST_F(BookWindow, SectionChecksBeforeTheRun) {
    // "16.9" passes the multiple-of-4 check, and "-6" fails it. Min pages and the custom list each
    // have their own wording. With "18" and a bad list together, only the count's message appears,
    // so the count is checked first.
    const check_case cases[] = {
        {"16", "", "", ""},
        {"18", "", "", "Pages per section should be in multiples of 4."},
        {"16.9", "", "", ""},
        {"-6", "", "", "Pages per section should be in multiples of 4."},
        {"", "6", "", "Minimum pages per section should be in multiples of 4."},
        {"", "", "8x16,1x8,1x16", ""},
        {"", "", "8x16,1x6,1x16", "Pages/Section should be in multiples of 4."},
        {"18", "", "8x16,1x6", "Pages per section should be in multiples of 4."},
    };
    // One 16-page A4 input in a fresh folder is shared by all cases. The output from a passing
    // case is removed after each check.
    test_support::temp_folder dir;
    const std::string in = dir.file("book.pdf");
    test_support::make_a4_pdf(in, 16);
    for (const check_case& c : cases) {
        SCOPED_TRACE(std::string(c.sec_pages) + "|" + c.min_pages + "|" + c.custom_sec);
        open();
        // Typed as the window allows: custom sections only while the count is not positive.
        set(w, "custom_sec", c.custom_sec);
        set(w, "sec_pages", c.sec_pages);
        // A positive count empties and disables custom_sec. The list is then written directly, so
        // the checks see both inputs together.
        if (*c.custom_sec && !w->custom_sec->isEnabled()) w->custom_sec->setText(c.custom_sec);
        // With an empty count min_pages is disabled, so its text is written directly instead of
        // through the window's normal path.
        if (*c.min_pages) w->min_pages->setText(c.min_pages);
        // Cleared after the typing, so only what do_action reports is compared.
        dialogs_.messages.clear();
        Module1::files = {in};
        w->do_action();
        if (*c.message) {
            EXPECT_EQ(dialogs_.messages, std::vector<std::string>{c.message});
            // A failed check ends the run before any output is written.
            EXPECT_FALSE(test_support::file_exists(dir.file("book_imposed.pdf")));
        } else {
            ASSERT_EQ(dialogs_.messages.size(), 1u);
            // rfind at position 0 tests a prefix, since the message may continue after the
            // created-file sentence.
            EXPECT_EQ(dialogs_.messages[0].rfind("Imposed file book_imposed.pdf created.", 0), 0u)
                << dialogs_.messages[0];
            EXPECT_TRUE(test_support::file_exists(dir.file("book_imposed.pdf")));
            // Removed so the next case's existence check cannot pass on this case's output.
            std::remove(dir.file("book_imposed.pdf").c_str());
        }
        w->close();
        flush_deletes();
    }
}

TEST_F(BookWindow, ThreeFilesTheMiddleOneFailing) {
    test_support::temp_folder dir;
    const std::string a = dir.file("a.pdf"), b = dir.file("b.pdf"), c = dir.file("c.pdf");
    test_support::make_a4_pdf(a, 8);
    // b.pdf holds plain text, so opening it as a PDF fails between two valid inputs.
    test_support::write_file(b, "not a pdf");
    test_support::make_a4_pdf(c, 4);
    open();
    Module1::files = {a, b, c};
    w->do_action();
    // The failure is reported and the run continues. The summary counts only the two files
    // written.
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[0].rfind("Unable to open b.pdf as a PDF file.", 0), 0u)
        << dialogs_.messages[0];
    EXPECT_EQ(dialogs_.messages[1], "2 files imposed.");
    EXPECT_TRUE(test_support::file_exists(dir.file("a_imposed.pdf")));
    EXPECT_FALSE(test_support::file_exists(dir.file("b_imposed.pdf")));
    EXPECT_TRUE(test_support::file_exists(dir.file("c_imposed.pdf")));
    // After the run the window is idle again: the file field is empty, the button caption is
    // restored and the progress bar is hidden.
    EXPECT_EQ(text("pdf_file"), "");
    EXPECT_EQ(w->action_button->text(), "Impose Pages");
    EXPECT_TRUE(w->progress->isHidden());
}

TEST_F(BookWindow, OneSewnBookReportsItsSections) {
    test_support::temp_folder dir;
    const std::string in = dir.file("book.pdf");
    // 36 pages at 16 per section.
    test_support::make_a4_pdf(in, 36);
    open();
    set(w, "sec_pages", "16");
    Module1::files = {in};
    w->do_action();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0],
              "Imposed file book_imposed.pdf created.\nSection details : " + w->sec_details);
    // Checked as non-empty so the equality above cannot hold with empty details.
    EXPECT_FALSE(w->sec_details.empty());
}

TEST_F(BookWindow, DeclinedPaddingQuestionWritesNothing) {
    test_support::temp_folder dir;
    const std::string in = dir.file("book.pdf");
    // A 6-page input makes the run ask one question.
    test_support::make_a4_pdf(in, 6);
    open();
    // The queued false declines that question, so nothing is reported and no output file is
    // written.
    dialogs_.answers = {false};
    Module1::files = {in};
    w->do_action();
    EXPECT_EQ(dialogs_.questions.size(), 1u);
    EXPECT_EQ(dialogs_.messages, std::vector<std::string>{});
    EXPECT_FALSE(test_support::file_exists(dir.file("book_imposed.pdf")));
}

} // namespace
