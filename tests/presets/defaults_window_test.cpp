// The presets window offscreen: opening, units, fonts, loading, plate mode,
// closing and saving.
#include "defaults_fixture.h"

#include "foundation/widgets/help_window.h"
#include "foundation/widgets/widget_test_util.h"

#include <QTest>

#include <filesystem>

namespace defaults_test {
namespace {

const std::string a4_mm = record("A4", {{"pref_unit", "mm"},
                                        {"sh_wd", "210.00"},
                                        {"sh_ht", "297.00"},
                                        {"prt_wd", "200.00"},
                                        {"prt_ht", "287.00"},
                                        {"bleed", "3.00"},
                                        {"bleed_length", "5.00"},
                                        {"bleed_offset", "2.00"},
                                        {"cut_mark_color", "Red"}});

TEST_F(DefaultsWindow, opens_on_the_blank_set_in_the_unit_in_force_without_a_presets_file) {
    Module1::pref_unit = "in";
    open();
    EXPECT_EQ(text("set_name"), "");
    EXPECT_EQ(values(), "_ _ _ _ 0.00 0.04 0.04"); // one millimetre in inches
    EXPECT_EQ(menu("unit"), "in");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->unit_label(i)->text(), "in") << i;
    EXPECT_EQ(menu("cut_color_picker"), "Black");
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 1");
    EXPECT_EQ(menu("font_menu"), "Beta Serif");
    EXPECT_EQ(menu("style_menu"), "Normal");
    EXPECT_EQ(text("font_size"), "10");
    EXPECT_FALSE(save_enabled());
    EXPECT_FALSE(ctl<QPushButton>("del_paper")->isEnabled());
    EXPECT_EQ(w->help()->name, std::string("help_defaults"));
    // The launcher finds the open window instead of making a second one.
    EXPECT_EQ(tessarin::shell::module_window_for("defaults"), w);
    w->close();
    EXPECT_TRUE(script.questions.empty());
    EXPECT_TRUE(Module1::openwindows.empty());
}

TEST_F(DefaultsWindow, every_shown_control_lies_in_the_window_with_its_caption_whole) {
    open();
    w->show();
    QCoreApplication::processEvents();
    const QRect window(QPoint(0, 0), w->size());
    int checked = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || (c->objectName().isEmpty() && !qobject_cast<QLabel*>(c))) continue;
        const QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(window.contains(at)) << c->objectName().toStdString();
        QString caption;
        if (auto* l = qobject_cast<QLabel*>(c)) caption = l->text();
        if (auto* b = qobject_cast<QPushButton*>(c)) caption = b->text();
        if (caption.isEmpty() || c->objectName() == "up" || c->objectName() == "down") continue;
        ++checked;
        EXPECT_LE(c->fontMetrics().horizontalAdvance(caption), c->width()) << caption.toStdString();
    }
    EXPECT_GT(checked, 20);
    // The unit labels stand right of their fields, on their rows.
    const std::pair<int, const char*> beside[] = {
        {0, "sh_ht"}, {1, "prt_ht"}, {2, "bleed"}, {3, "bleed_length"}};
    for (const auto& [index, name] : beside) {
        const QRect f = ctl(name)->geometry(), l = w->unit_label(index)->geometry();
        EXPECT_GE(l.left(), f.right()) << name;
        EXPECT_LT(std::abs(l.center().y() - f.center().y()), 4) << name;
    }
}

TEST_F(DefaultsWindow, opening_loads_the_first_set_in_its_own_unit_and_keeps_the_unit_in_force) {
    Module1::pref_unit = "in";
    presets({record("Big", {{"pref_unit", "pt"},
                            {"sh_wd", "907.09"},
                            {"sh_ht", "1346.46"},
                            {"prt_wd", "900"},
                            {"prt_ht", "1300.5"},
                            {"bleed", "8.5"},
                            {"bleed_length", "2.83"},
                            {"bleed_offset", "2.83"},
                            {"cut_mark_color", "Cyan"}}),
             a4_mm});
    open();
    EXPECT_EQ(rows(), (list{"Big", "A4"}));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(text("set_name"), "Big");
    EXPECT_EQ(menu("unit"), "pt");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->unit_label(i)->text(), "pt") << i;
    EXPECT_EQ(values(), "907.09 1346.46 900.00 1300.50 8.50 2.83 2.83");
    EXPECT_EQ(text("cut_mark_color"), "1 0 0 0");
    EXPECT_EQ(menu("style_menu"), "Bold");
    EXPECT_EQ(text("font_size"), "9");
    EXPECT_EQ(w->window_unit(), "pt");
    EXPECT_EQ(Module1::pref_unit, "in"); // the other windows keep their unit
    EXPECT_FALSE(save_enabled());
    w->close();
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(Module1::pref_unit, "in");
}

TEST_F(DefaultsWindow, unit_changes_convert_the_fields_with_their_drift) {
    open();
    set("sh_wd", "320.00");
    set("sh_ht", "475.00");
    set("prt_wd", "315.00");
    set("prt_ht", "450.00");
    choose("unit", "in");
    EXPECT_EQ(values(), "12.60 18.70 12.40 17.72 0.00 0.04 0.04");
    EXPECT_EQ(w->unit_label(3)->text(), "in");
    EXPECT_EQ(w->last_units, "mm");
    EXPECT_EQ(Module1::pref_unit, "mm");
    choose("unit", "mm");
    EXPECT_EQ(values(), "320.04 474.98 314.96 450.09 0.00 1.02 1.02");
    EXPECT_FALSE(save_enabled());

    // A typed unit is converted into the window's unit, not the one in force.
    choose("unit", "cm");
    set("bleed", "1in");
    EXPECT_EQ(text("bleed"), "2.54");
    set("sh_wd", "");
    choose("unit", "pt");
    EXPECT_EQ(text("sh_wd"), "");
    EXPECT_EQ(text("bleed"), "72.00");
    EXPECT_FALSE(save_enabled());
    w->close();
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(Module1::pref_unit, "mm");
}

TEST_F(DefaultsWindow, loading_a_record_applies_its_lines_as_the_window_reads_them) {
    presets({a4_mm, record("Odd", {{"pref_unit", "cm"},
                                   {"sh_wd", "-2"},
                                   {"sh_ht", "12mm"},
                                   {"prt_wd", "x"},
                                   {"bleed_offset", "-2"},
                                   {"cut_mark_color", "custom colour"}})});
    open();
    select(1);
    EXPECT_EQ(menu("unit"), "cm");
    // The sign is dropped but for the offset, a suffix is dropped, not converted;
    // a colour the menu lacks leaves the colour as it was.
    EXPECT_EQ(values(), "2.00 12.00 0.00 _ _ _ -2.00");
    EXPECT_EQ(menu("cut_color_picker"), "Red");
    EXPECT_FALSE(save_enabled());
    // Selecting the row the name field already names reloads nothing.
    set("sh_wd", "99.00");
    select(0);
    select(1);
    EXPECT_EQ(text("sh_wd"), "2.00");
    set("sh_wd", "99.00");
    ctl<QTreeWidget>("paper_names")->setCurrentItem(ctl<QTreeWidget>("paper_names")->topLevelItem(1));
    EXPECT_EQ(text("sh_wd"), "99.00");
    // A name that no set bears puts up the blank set.
    set("set_name", "Od");
    EXPECT_EQ(values(), "_ _ _ _ 0.00 0.10 0.10");
    set("set_name", "odd");
    EXPECT_EQ(text("sh_wd"), "2.00");
}

TEST_F(DefaultsWindow, the_colour_menu_keeps_the_colour_text_and_a_set_keeps_its_name) {
    open();
    set("set_name", "C"); // a new name puts up the blank set, colour "Black"
    choose("cut_color_picker", "Red");
    EXPECT_EQ(text("cut_mark_color"), "0 1 1 0");
    cmyk_dialog_answerer dialog;
    dialog.expect([](cmyk_values* d) {
        d->findChild<QLineEdit*>("black")->setText("0");
        d->findChild<QLineEdit*>("cyan")->setText("50");
        d->findChild<QPushButton*>("PushButton2")->click();
    });
    choose("cut_color_picker", "Custom");
    EXPECT_EQ(dialog.opened, 1);
    EXPECT_EQ(text("cut_mark_color"), ".50 0 0 0");
    press("add_button");
    EXPECT_EQ(stored("C", "cut_mark_color"), "Custom");
}

TEST_F(DefaultsWindow, a_typed_name_loads_its_set_and_moves_on_to_the_sheet_width) {
    presets({record("A", {{"pref_unit", "mm"}, {"sh_wd", "100"}}), a4_mm});
    open();
    set("set_name", "");
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
    field("set_name")->setFocus();
    for (const char* key : {"A", "4"}) QTest::keyClicks(QApplication::focusWidget(), key);
    EXPECT_EQ(text("set_name"), "A");
    EXPECT_EQ(QApplication::focusWidget(), field("sh_wd"));
    EXPECT_EQ(text("sh_wd"), "4"); // the loaded width was selected and typed over
}

TEST_F(DefaultsWindow, plate_mode) {
    presets({record("P", {{"pref_unit", "cm"}, {"pl_wd", "51"}, {"pl_ht", "40.5"}, {"sh_wd", "100"}})});
    open();
    // Only plate sets: the first is loaded, with its sheet values in disabled fields.
    EXPECT_EQ(rows(), list{});
    EXPECT_EQ(rows("plate_names"), list{"P"});
    EXPECT_EQ(text("set_name"), "P");
    EXPECT_EQ(text("pl_wd"), "51.00");
    EXPECT_EQ(text("pl_ht"), "40.50");
    EXPECT_EQ(values(), "100.00 _ _ _ _ _ _");
    EXPECT_EQ(menu("unit"), "cm");
    EXPECT_EQ(menu("cut_color_picker"), "Black");
    for (const char* n :
         {"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed", "bleed_length", "bleed_offset", "cut_color_picker"})
        EXPECT_FALSE(ctl(n)->isEnabled()) << n;
    EXPECT_FALSE(save_enabled());

    // Add/Update stores the plate set again, after the question.
    press("add_button");
    EXPECT_EQ(script.questions, list{"Replace existing P ?"});
    EXPECT_EQ(stored("P", "type", true), "plate");
    EXPECT_EQ(stored("P", "pl_ht", true), "40.50");
    EXPECT_EQ(stored("P", "sh_wd", true), "100.00");
    EXPECT_EQ(Module1::default_group_name, list{});

    // Another name: the blank set, in sheet mode.
    set("set_name", "Q");
    EXPECT_EQ(text("pl_wd"), "");
    EXPECT_EQ(values(), "_ _ _ _ 0.00 0.10 0.10");
    EXPECT_TRUE(ctl("cut_color_picker")->isEnabled());
    EXPECT_TRUE(ctl("sh_wd")->isEnabled());

    // Back in plate mode, clearing the fields ends in sheet mode with every value empty.
    set("set_name", "p");
    EXPECT_FALSE(ctl("sh_wd")->isEnabled());
    press("clear_button");
    EXPECT_EQ(text("set_name"), "");
    EXPECT_EQ(text("pl_wd"), "");
    EXPECT_EQ(values(), "_ _ _ _ _ _ _");
    EXPECT_TRUE(ctl("sh_wd")->isEnabled());
    EXPECT_TRUE(ctl("cut_color_picker")->isEnabled());
    EXPECT_EQ(menu("cut_color_picker"), "Black");
}

TEST_F(DefaultsWindow, font_controls) {
    Module1::default_font = "Not Installed";
    presets({}, "");
    open();
    // A font that is not installed gives way to the first installed one.
    EXPECT_EQ(menu("font_menu"), "Alpha Sans");
    EXPECT_EQ(Module1::default_font, "Alpha Sans");
    EXPECT_FALSE(save_enabled());

    const struct {
        const char* typed;
        int size;
    } sizes[] = {{"12.9", 12}, {"-3.5", -3}, {"", 0}, {"x7", 0}};
    for (const auto& c : sizes) {
        ctl<QPushButton>("save_button")->setEnabled(false);
        set("font_size", "55");
        set("font_size", c.typed);
        EXPECT_EQ(Module1::default_size, c.size) << c.typed;
        EXPECT_TRUE(save_enabled());
    }
    choose("style_menu", "Italic");
    EXPECT_EQ(Module1::default_style, "Italic");
    choose("font_menu", "Gamma Mono");
    EXPECT_EQ(Module1::default_font, "Gamma Mono");

    // Closing with changes asks; "No" keeps the window as it is.
    script.answers = {false};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(script.questions, list{"Quit without saving changes ?"});
    EXPECT_EQ(defaults::existing(), w);
    EXPECT_EQ(menu("font_menu"), "Gamma Mono");
    script.answers = {true};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(test_support::read_file(Module1::defaults_folder), ""); // untouched
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(defaults::existing(), nullptr);

    // A saved size of 0 shows as 10 at the next opening.
    presets({}, "default_font~Gamma Mono,Italic,0");
    open();
    EXPECT_EQ(text("font_size"), "10");
    EXPECT_EQ(menu("style_menu"), "Italic");
}

TEST_F(DefaultsWindow, save_writes_the_file_and_a_failed_save_keeps_the_changes_pending) {
    presets({a4_mm, record("P", {{"pl_wd", "1"}})});
    open();
    choose("style_menu", "Italic");
    ctl<QWidget>("UpDownArrows1")->setEnabled(false);
    press("save_button");
    EXPECT_EQ(test_support::read_file(Module1::defaults_folder),
              "default_font~Beta Serif,Italic,9\n" + a4_mm + "\n" + Module1::default_plate_val[0] + "\n");
    EXPECT_FALSE(save_enabled());
    EXPECT_TRUE(ctl<QWidget>("UpDownArrows1")->isEnabled());
    EXPECT_TRUE(script.messages.empty());

    // A folder where the file should be: reported, nothing replaced, Save stays on.
    choose("style_menu", "Bold");
    std::filesystem::remove(Module1::defaults_folder);
    std::filesystem::create_directory(Module1::defaults_folder);
    press("save_button");
    EXPECT_EQ(script.messages, list{"Unable to save the presets file."});
    EXPECT_TRUE(save_enabled());
    EXPECT_TRUE(std::filesystem::is_directory(Module1::defaults_folder));
    EXPECT_EQ(dir.entries(), list{"defaults.txt"});
}

} // namespace
} // namespace defaults_test

namespace defaults_test {
namespace {

TEST_F(DefaultsWindow, an_unreadable_presets_file_and_an_unknown_unit) {
    std::filesystem::create_directory(Module1::defaults_folder); // a folder where the file should be
    open();
    EXPECT_EQ(script.messages, list{"Unable to open defaults folder"});
    EXPECT_EQ(rows(), list{});
    EXPECT_EQ(values(), "_ _ _ _ 0.00 1.00 1.00");
    // "Clear Defaults" cannot empty it either: said so, and nothing is cleared.
    Module1::default_plate_name = {"P"};
    Module1::default_plate_val = {"P:type:plate"};
    press("clear_button");
    EXPECT_EQ(script.messages.back(), "Unable to clear the presets file.");
    EXPECT_EQ(Module1::default_plate_name, list{"P"});
    EXPECT_FALSE(save_enabled());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A set recorded in a unit the menu lacks shows its numbers in the unit
    // the labels name, which stays the window's unit.
    std::filesystem::remove(Module1::defaults_folder);
    presets({record("F", {{"pref_unit", "furlong"}, {"sh_wd", "3"}})});
    open();
    EXPECT_EQ(menu("unit"), "mm"); // the opening ends on the unit in force
    set("set_name", "");
    set("set_name", "f");
    EXPECT_EQ(ctl<QComboBox>("unit")->currentIndex(), -1);
    EXPECT_EQ(w->unit_label(0)->text(), "mm");
    EXPECT_EQ(w->window_unit(), "mm");
    EXPECT_EQ(text("sh_wd"), "3.00");
    press("add_button");
    EXPECT_EQ(stored("F", "pref_unit"), "mm");
}

} // namespace
} // namespace defaults_test
