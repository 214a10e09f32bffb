// The presets window's set lists offscreen: add and update, standard sizes,
// moving, deleting and clearing, export and import.
#include "defaults_fixture.h"

#include <filesystem>

namespace defaults_test {
namespace {

// A millimetre sheet set with only a width and the cut-mark colour filled in.
std::string sheet(const std::string& name, const std::string& width) {
    return record(name, {{"pref_unit", "mm"}, {"sh_wd", width}, {"cut_mark_color", "Black"}});
}

// Adding a new name asks nothing and appends the set. The selection stays on B2 and the fields
// keep what was typed. The stored set takes the window unit, and its bleed length is stored as
// 1.00 although that field was never set here. The move arrows switch off once a set is stored.
TEST_F(DefaultsWindow, add_appends_a_new_set_and_keeps_the_selection) {
    presets({sheet("A4", "210.00"), sheet("B2", "500.00")});
    open();
    select(1);
    set("set_name", "A5");
    set("sh_wd", "148.50");
    press("add_button");
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(rows(), (list{"A4", "B2", "A5"}));
    EXPECT_EQ(Module1::default_group_name, (list{"A4", "B2", "A5"}));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(text("sh_wd"), "148.50");
    EXPECT_EQ(stored("A5", "sh_wd"), "148.50");
    EXPECT_EQ(stored("A5", "pref_unit"), "mm");
    EXPECT_EQ(stored("A5", "bleed_length"), "1.00");
    EXPECT_TRUE(save_enabled());
    EXPECT_FALSE(ctl("UpDownArrows1")->isEnabled());
}

TEST_F(DefaultsWindow, replace_answered_no_and_yes) {
    presets({sheet("A4", "210.00"), sheet("B2", "500.00")});
    open();
    set("set_name", "a4"); // loads A4 (names ignore case)
    set("sh_wd", "111.00");
    script.answers = {false};
    press("add_button");
    // The question repeats the name as typed, not the stored row's spelling.
    EXPECT_EQ(script.questions, list{"Replace existing a4 ?"});
    EXPECT_EQ(stored("A4", "sh_wd"), "210.00");
    // The selected row is chosen again: its set comes back into the fields.
    EXPECT_EQ(text("set_name"), "A4");
    EXPECT_EQ(text("sh_wd"), "210.00");
    EXPECT_FALSE(save_enabled());
    EXPECT_TRUE(ctl("UpDownArrows1")->isEnabled());

    set("set_name", "a4");
    set("sh_wd", "111.00");
    script.answers = {true};
    press("add_button");
    EXPECT_EQ(stored("A4", "sh_wd"), "111.00");
    // A yes stores the record under the typed spelling, "a4:type:sheet" plus the line end (14
    // characters), while the list row still reads A4.
    EXPECT_EQ(Module1::default_group_val[0].substr(0, 14), "a4:type:sheet\r");
    EXPECT_EQ(rows(), (list{"A4", "B2"}));
    EXPECT_TRUE(save_enabled());
    EXPECT_FALSE(ctl("UpDownArrows1")->isEnabled());
}

TEST_F(DefaultsWindow, names_the_file_cannot_carry_are_refused) {
    presets({sheet("A4", "210.00")});
    open();
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Please enter a name for the set."},
        {"a:b", "A set name cannot contain \":\" or a line break."},
        {":", "A set name cannot contain \":\" or a line break."},
    };
    for (const auto& c : cases) {
        script.messages.clear();
        set("set_name", c.name);
        press("add_button");
        EXPECT_EQ(script.messages, list{c.message}) << c.name;
    }
    // A line end typed in by code (the field keeps what it is given).
    field("set_name")->setText("a\rb");
    // The line-edit may drop the line end. The check only runs when the character survived in the
    // field.
    if (text("set_name").find('\r') != std::string::npos) {
        script.messages.clear();
        press("add_button");
        EXPECT_EQ(script.messages, list{"A set name cannot contain \":\" or a line break."});
    }
    EXPECT_EQ(Module1::default_group_name, list{"A4"});
    EXPECT_EQ(Module1::default_group_val.size(), 1u);
    EXPECT_EQ(rows(), list{"A4"});
    EXPECT_FALSE(save_enabled());
    EXPECT_TRUE(script.questions.empty());
}

// The expected text holds the seven stored values in fixed order, with one space between them.
struct size_case {
    const char* unit;
    const char* size;
    const char* expected; // sh_wd sh_ht prt_wd prt_ht bleed bleed_length bleed_offset
};

// gtest prints a parameter through this, so a failing case reads like "A4 in in".
void PrintTo(const size_case& c, std::ostream* os) { *os << c.size << " in " << c.unit; }

class standard_sizes : public DefaultsWindow, public ::testing::WithParamInterface<size_case> {};

// Choosing a size asks once, adds it as the only row and selects it, then puts the menu back on
// its title. Values are converted to the window unit. For example 19x26 is 660 by 480 mm, which
// shows as 25.98 by 18.90 in, and a 1 mm bleed length is 0.04 in or 2.83 pt.
TEST_P(standard_sizes, are_stored_in_the_window_unit) {
    const size_case& c = GetParam();
    Module1::pref_unit = c.unit;
    open();
    choose("standard_sizes", c.size);
    EXPECT_EQ(script.questions,
              list{std::string("Are you sure you want to add standard size : ") + c.size + " ?"});
    EXPECT_EQ(rows(), list{c.size});
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(menu("standard_sizes"), "Add Standard Sizes");
    EXPECT_EQ(menu("unit"), c.unit);
    std::string got;
    for (const char* key : {"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed", "bleed_length", "bleed_offset"})
        got += (got.empty() ? "" : " ") + stored(c.size, key);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(values(), c.expected);
    EXPECT_EQ(stored(c.size, "pref_unit"), c.unit);
    EXPECT_EQ(stored(c.size, "cut_mark_color"), "Black");
    EXPECT_TRUE(save_enabled());
    EXPECT_FALSE(ctl("UpDownArrows1")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    DefaultsWindow, standard_sizes,
    ::testing::Values(size_case{"in", "A5", "5.85 8.27 5.85 8.27 0.00 0.04 0.04"},
                      size_case{"in", "A4", "8.27 11.69 8.27 11.69 0.00 0.04 0.04"},
                      size_case{"in", "A3", "11.69 16.54 11.69 16.54 0.00 0.04 0.04"},
                      size_case{"in", "19x26", "25.98 18.90 25.00 17.91 0.00 0.04 1.00"},
                      size_case{"mm", "19x26", "660.00 480.00 635.00 455.00 0.00 1.00 1.00"},
                      size_case{"pt", "A5", "420.94 595.28 420.94 595.28 0.00 2.83 2.83"}));

// Row 1 (Z) is selected before A4 is chosen. Because an A4 set already exists, a second question
// asks to replace it. Afterwards the selected row is loaded again, so the fields and unit show Z.
TEST_F(DefaultsWindow, standard_size_over_a_stored_set_asks_twice_and_selects_the_last_row) {
    presets({record("A4", {{"pref_unit", "cm"}, {"sh_wd", "1"}}), sheet("Z", "9.00")});
    open();
    select(1);
    choose("standard_sizes", "A4");
    EXPECT_EQ(script.questions,
              (list{"Are you sure you want to add standard size : A4 ?", "Replace existing A4 ?"}));
    // Loading A4 first made its unit the window's, so the size is stored in cm.
    EXPECT_EQ(stored("A4", "pref_unit"), "cm");
    EXPECT_EQ(stored("A4", "sh_wd"), "21.00");
    EXPECT_EQ(stored("A4", "sh_ht"), "29.70");
    EXPECT_EQ(stored("A4", "bleed_offset"), "0.10");
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(text("set_name"), "Z");
    EXPECT_EQ(text("sh_wd"), "9.00");
    EXPECT_EQ(menu("unit"), "mm"); // Z's unit

    // Declined at the first question: nothing changes and the menu keeps the size.
    script.questions.clear();
    script.answers = {false};
    choose("standard_sizes", "A3");
    EXPECT_EQ(menu("standard_sizes"), "A3");
    EXPECT_EQ(rows(), (list{"A4", "Z"}));
    EXPECT_EQ(text("set_name"), "Z");
}

TEST_F(DefaultsWindow, arrows_move_the_selected_sheet_set) {
    presets({sheet("X", "1.00"), sheet("Y", "2.00"), sheet("Z", "3.00"), record("P", {{"pl_wd", "5"}})});
    open();
    // Kept so moves can be checked on the stored record texts, which must move with their names.
    const list vals = Module1::default_group_val;
    auto* arrows = ctl<tessarin::presets::up_down_arrows>("UpDownArrows1");

    // At the ends nothing moves and Save keeps its state.
    arrows->up_button->click();
    select(2);
    arrows->down_button->click();
    EXPECT_EQ(rows(), (list{"X", "Y", "Z"}));
    EXPECT_FALSE(save_enabled());

    set("set_name", "typed");
    arrows->up_button->click();
    EXPECT_EQ(rows(), (list{"X", "Z", "Y"}));
    EXPECT_EQ(Module1::default_group_name, (list{"X", "Z", "Y"}));
    EXPECT_EQ(Module1::default_group_val, (list{vals[0], vals[2], vals[1]}));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(text("set_name"), "Z"); // the typed name gives way to the moved set
    EXPECT_EQ(text("sh_wd"), "3.00");
    EXPECT_TRUE(save_enabled());
    // From X, Z, Y with Z selected, up gives Z, X, Y. Two downs then carry Z to the end, and the
    // selection follows it to row 2.
    arrows->up_button->click();
    EXPECT_EQ(rows(), (list{"Z", "X", "Y"}));
    arrows->down_button->click();
    arrows->down_button->click();
    EXPECT_EQ(rows(), (list{"X", "Y", "Z"}));
    EXPECT_EQ(selected(), 2);

    // After a store the arrows wait for the next save.
    arrows->up_button->click();
    set("set_name", "W");
    press("add_button");
    arrows->up_button->click();
    arrows->down_button->click();
    EXPECT_EQ(rows(), (list{"X", "Z", "Y", "W"}));
    press("save_button");
    EXPECT_TRUE(arrows->isEnabled());
    arrows->down_button->click();
    EXPECT_EQ(rows(), (list{"X", "Y", "Z", "W"}));
    // Saved in list order, the plate set after the sheet sets, unchanged.
    press("save_button");
    const std::string file = test_support::read_file(Module1::defaults_folder);
    EXPECT_LT(file.find("X:type"), file.find("Y:type"));
    EXPECT_LT(file.find("Y:type"), file.find("Z:type"));
    EXPECT_LT(file.find("W:type"), file.find("P:type"));
    EXPECT_EQ(Module1::default_plate_name, list{"P"});
}

TEST_F(DefaultsWindow, delete_and_clear) {
    presets({sheet("A4", "210.00"), sheet("A3", "297.00"), record("P", {{"pl_wd", "5"}})});
    open();
    auto* del = ctl<QPushButton>("del_paper");
    // Row 1 (A3) is selected while the name field says A4. The question and the deletion follow
    // the selected row, not the field.
    select(1);
    set("set_name", "A4");
    EXPECT_TRUE(del->isEnabled());
    script.answers = {false};
    press("del_paper");
    EXPECT_EQ(rows(), (list{"A4", "A3"}));
    EXPECT_FALSE(save_enabled());
    select(1);
    press("del_paper");
    EXPECT_EQ(script.questions, (list{"Delete A3 ?", "Delete A3 ?"}));
    EXPECT_EQ(rows(), list{"A4"});
    EXPECT_EQ(Module1::default_group_name, list{"A4"});
    EXPECT_EQ(Module1::default_group_val.size(), 1u);
    EXPECT_EQ(selected(), 0);
    // After the delete, row 0 is selected and its set is loaded.
    EXPECT_EQ(text("set_name"), "A4");
    EXPECT_EQ(text("sh_wd"), "210.00");
    EXPECT_TRUE(save_enabled());

    // No row selected: nothing to delete.
    ctl<QTreeWidget>("paper_names")->clearSelection();
    EXPECT_FALSE(del->isEnabled());
    select(0);
    press("del_paper");
    EXPECT_EQ(rows(), list{});
    EXPECT_EQ(text("set_name"), "");
    EXPECT_EQ(values(), "_ _ _ _ _ _ _");
    EXPECT_EQ(w->focusWidget(), field("set_name"));
    EXPECT_FALSE(del->isEnabled());

    // Clear: "No" changes nothing; "Yes" empties the file, every list and field.
    ctl<QPushButton>("save_button")->setEnabled(false);
    script.answers = {false};
    press("clear_button");
    EXPECT_EQ(Module1::default_plate_name, list{"P"});
    EXPECT_FALSE(save_enabled());
    press("clear_button");
    EXPECT_EQ(script.questions.back(), "Clear all Defaults sizes ?");
    EXPECT_TRUE(std::filesystem::exists(Module1::defaults_folder));
    // A confirmed Clear leaves the file in place with zero bytes. The next Save writes only the
    // font line, which the window still holds.
    EXPECT_EQ(std::filesystem::file_size(Module1::defaults_folder), 0u);
    EXPECT_EQ(Module1::default_plate_name, list{});
    EXPECT_EQ(Module1::default_plate_val, list{});
    EXPECT_EQ(rows("plate_names"), list{});
    EXPECT_EQ(menu("cut_color_picker"), "Black");
    EXPECT_TRUE(save_enabled());
    press("save_button");
    EXPECT_EQ(test_support::read_file(Module1::defaults_folder), "default_font~Beta Serif,Bold,9\n");
}

TEST_F(DefaultsWindow, export_then_import_and_an_invalid_file) {
    presets({sheet("A4", "210.00"), sheet("B2", "500.00"), record("P", {{"pl_wd", "5"}})});
    open();
    set("set_name", "New");
    // This set is only in memory, not in the file. The export below writes from memory, so it
    // includes the set.
    press("add_button"); // not saved, but exported
    const list names = Module1::default_group_name, vals = Module1::default_group_val;
    const std::string saved_file = test_support::read_file(Module1::defaults_folder);

    const std::string exported = dir.file("out.txt");
    script.save_file_answers = {exported};
    press("export_button");
    EXPECT_EQ(script.messages, list{"Defaults saved as out.txt"});
    // An exported file starts with a 17-character header line, and import checks for it.
    EXPECT_EQ(test_support::read_file(exported).substr(0, 17), "VANTREL Defaults\n");

    // Cancelled dialogs change nothing.
    script.save_file_answers = {""};
    script.open_file_answers = {""};
    press("export_button");
    press("import_button");
    EXPECT_EQ(script.messages.size(), 1u);

    // The presets file has no header: refused, and nothing in memory changes.
    script.open_file_answers = {Module1::defaults_folder};
    press("import_button");
    EXPECT_EQ(script.messages.back(), "Invalid Default File");
    EXPECT_EQ(Module1::default_group_name, names);
    EXPECT_EQ(rows(), names);
    EXPECT_EQ(Module1::default_plate_name, list{"P"});

    // Changes made before the import (a deleted row, another font) show that the import replaces
    // the lists and the font. It then clears the selection, disables Delete and enables Save. The
    // presets file stays as it was until Save.
    select(0);
    press("del_paper");
    Module1::default_font = "Other";
    ctl<QPushButton>("save_button")->setEnabled(false);
    script.open_file_answers = {exported};
    press("import_button");
    EXPECT_EQ(script.messages.back(), "Defaults imported.\rClick the Save Defaults Button to confirm.");
    EXPECT_EQ(Module1::default_group_name, names);
    EXPECT_EQ(Module1::default_group_val, vals);
    EXPECT_EQ(Module1::default_plate_name, list{"P"});
    EXPECT_EQ(Module1::default_font, "Beta Serif");
    EXPECT_EQ(rows(), names);
    EXPECT_EQ(selected(), -1);
    EXPECT_FALSE(ctl("del_paper")->isEnabled());
    EXPECT_TRUE(save_enabled());
    EXPECT_EQ(test_support::read_file(Module1::defaults_folder), saved_file);

    // An unreadable choice is reported.
    script.open_file_answers = {dir.path()};
    press("import_button");
    EXPECT_EQ(script.messages.back(),
              "Unable to read " + std::filesystem::path(dir.path()).filename().string() + ".");
    EXPECT_EQ(Module1::default_group_name, names);

    // Each chooser says what it is for.
    EXPECT_EQ(script.chooser_titles, (list{"Export Defaults", "Export Defaults", "Import Defaults",
                                           "Import Defaults", "Import Defaults", "Import Defaults"}));
}

} // namespace
} // namespace defaults_test
