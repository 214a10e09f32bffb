// Sets in the presets window: choosing and loading them, adding, updating,
// deleting and clearing, the standard sizes, moving them, export and import.
//
// This window's record applier (load_defaults) is not the imposition windows'
// applier: here the set's unit row is selected first and the fields then show
// the stored numbers as they are (a unit suffix in a value is dropped, not
// converted; only the offset keeps its sign), whereas the imposition windows
// convert every stored length into the unit in force. Keep the two apart.
#include "presets/defaults_window.h"

#include "foundation/dialogs.h"
#include "foundation/file_types.h"
#include "foundation/module1.h"
#include "foundation/presets_file.h"
#include "foundation/sheet_record.h"
#include "foundation/text_file.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/measure.h"
#include "presets/list_rows_ui.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <utility>

namespace tessarin::presets {

namespace {

// Returns only the last path component, for messages: a path ending in "/exports/x.txt" gives
// "x.txt".
std::string file_name_of(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

// An empty stored value stays empty instead of showing zero. Otherwise the text is parsed by
// Module1::val and formatted: with keep_sign the number keeps its sign, and without it the
// absolute value is formatted, so a stored -3 is shown without its minus.
QString number_text(const std::string& value, bool keep_sign) {
    if (value.empty()) return {};
    const double v = Module1::val(value);
    return QString::fromStdString(keep_sign ? Module1::format(v, "-0.00")
                                            : Module1::format(std::fabs(v), "0.00"));
}

// Shared by the add check and the import note, so both give the same reason.
const std::string custom_kept = "The name \"Custom\" is kept for the windows' own Custom sheet size.";

// One entry per row of the standard_sizes menu. The seven texts are in the order of
// length_fields(), and standard_sizes_Change pairs them with the fields by position.
struct standard_size {
    const char* name;
    const char* texts[7]; // sh_wd, sh_ht, prt_wd, prt_ht, bleed, bleed_length, bleed_offset
};

// The order must follow the menu rows after the "Add Standard Sizes" prompt: menu row n uses entry
// n-1, so row 2 gives A4.
const standard_size standard_sizes_table[] = {
    {"A5", {"148.50mm", "210.00mm", "148.50mm", "210.00mm", "0.00", "1.00mm", "1.00mm"}},
    {"A4", {"210.00mm", "297.00mm", "210.00mm", "297.00mm", "0.00", "1.00mm", "1.00mm"}},
    {"A3", {"297.00mm", "420.00mm", "297.00mm", "420.00mm", "0.00", "1.00mm", "1.00mm"}},
    // The offset carries no unit: it counts in the unit in force when added.
    {"19x26", {"660.00mm", "480.00mm", "635.00mm", "455.00mm", "0.00", "1.00mm", "1.00"}},
};

} // namespace

// Rebuilds both lists from Module1's name arrays. Clearing runs inside a signal blocker so the
// removal of the selected row runs no selection handler. deselect_quietly leaves each list with no
// row selected, so the Delete button ends up disabled.
void defaults::fill_lists() {
    for (auto [list, names] : {std::pair{paper_names, &Module1::default_group_name},
                               std::pair{plate_names, &Module1::default_plate_name}}) {
        {
            const QSignalBlocker quiet(list);
            list->clear();
        }
        for (const std::string& name : *names) append_row(list, name);
        deselect_quietly(list);
    }
    del_paper_enable();
}

// Only paper sets can be deleted from this window.
void defaults::del_paper_enable() { del_paper->setEnabled(selected_row(paper_names) >= 0); }

// ---- choosing and loading ------------------------------------------------------------

void defaults::paper_names_Change() { list_Change(paper_names); }

// The plate list is filled and selected by code only.
void defaults::plate_names_Change() { list_Change(plate_names); }

// Does not load the set itself: it copies the selected row's name into set_name, and that text
// change runs set_name_TextChange, which loads it. With no selected row the fields stay as they
// are.
void defaults::list_Change(QTreeWidget* list) {
    const int row = selected_row(list);
    if (row < 0) return;
    set_name->setText(QString::fromStdString(row_text(list, row)));
}

// Runs on every change of the name, including each keystroke. A name matching a stored set loads
// it, and any other name resets the fields to the blank set. For example, typing "A4" while an A4
// set exists gives load_new for "A", then loads the A4 set.
void defaults::set_name_TextChange() {
    const std::string name = set_name->text().toStdString();
    if (sheet_record::find(Module1::default_group_name, name) ||
        sheet_record::find(Module1::default_plate_name, name))
        load_defaults(name);
    else
        load_new();
}

// Paper names are searched before plate names, so a name stored in both loads the paper record.
// The index checks keep a name whose record is missing from the value array from reading past its
// end; the record then stays empty.
void defaults::load_defaults(const std::string& name) {
    if (name.empty()) {
        set_name->setText("");
        load_new();
    } else {
        std::string record;
        if (const auto at = sheet_record::find(Module1::default_group_name, name)) {
            if (*at < Module1::default_group_val.size()) record = Module1::default_group_val[*at];
        } else if (const auto plate = sheet_record::find(Module1::default_plate_name, name)) {
            if (*plate < Module1::default_plate_val.size()) record = Module1::default_plate_val[*plate];
        }
        // Keys whose values are shown as unsigned numbers. Keys are matched case-insensitively.
        const std::pair<const char*, QLineEdit*> plain[] = {
            {"pl_wd", pl_wd},   {"pl_ht", pl_ht},
            {"pl_o", pl_o},     {"pl_g", pl_g},
            {"sh_wd", sh_wd},   {"sh_ht", sh_ht},
            {"prt_wd", prt_wd}, {"prt_ht", prt_ht},
            {"bleed", bleed},   {"bleed_length", bleed_length}};
        // Each assignment runs its control's handler before the next line.
        for (const auto& [key, value] : sheet_record::read(record, name)) {
            // A unit the menu lacks gives findText -1, which leaves the menu with no selected row.
            if (Module1::equals_ci(key, "pref_unit")) {
                unit->setCurrentIndex(unit->findText(QString::fromStdString(value), Qt::MatchFixedString));
            } else if (Module1::equals_ci(key, "bleed_offset")) {
                bleed_offset->setText(number_text(value, true));
            } else if (Module1::equals_ci(key, "cut_mark_color")) {
                cut_color_picker->set_color(value);
            } else {
                for (const auto& [k, field] : plain)
                    if (Module1::equals_ci(key, k)) field->setText(number_text(value, false));
            }
        }
    }
    // Selecting the whole sheet width lets typing replace it.
    sh_wd->selectAll();
    // In plate mode the sheet width is disabled: the name field keeps the focus.
    if (!set_name->text().isEmpty() && sh_wd->isEnabled())
        sh_wd->setFocus();
    else
        set_name->setFocus();
}

// The blank set: plate and sheet sizes empty, no bleed, cut marks 1mm long and offset by 1mm, and
// a black cut mark colour.
void defaults::load_new() {
    for (QLineEdit* f : {pl_wd, pl_ht, pl_o, pl_g}) f->setText("");
    for (measure* f : {sh_wd, sh_ht, prt_wd, prt_ht}) f->setText("");
    bleed->setText("0.00");
    bleed_length->setText("1mm");
    bleed_offset->setText("1mm");
    cut_color_picker->set_color("Black");
}

// Unlike load_new, this leaves the bleed and cut mark fields empty and the colour at the picker's
// first row. It also marks the presets as unsaved.
void defaults::clear_fields() {
    set_name->setText("");
    for (QLineEdit* f : {pl_wd, pl_ht, pl_o, pl_g}) f->setText("");
    for (measure* f : length_fields()) f->setText("");
    cut_color_picker->setCurrentIndex(0);
    save_button->setEnabled(true);
}

// Plate mode: the sheet lengths are emptied and locked together with the colour picker.
void defaults::disable_sheet() {
    for (measure* f : length_fields()) f->setText("");
    cut_color_picker->setCurrentIndex(0);
    for (QWidget* w : sheet_controls()) w->setEnabled(false);
}

// The starting numbers are the ones build_controls puts in the fields. This overwrites the empty
// sheet sizes load_new leaves when the plate fields are emptied.
void defaults::enable_sheet() {
    const std::pair<measure*, const char*> start[] = {
        {sh_wd, "320.00"}, {sh_ht, "475.00"},      {prt_wd, "315.00"},    {prt_ht, "450.00"},
        {bleed, "0.00"},   {bleed_length, "1.00"}, {bleed_offset, "1.00"}};
    for (const auto& [field, text] : start) field->setText(text);
    cut_color_picker->set_color("Black");
    for (QWidget* w : sheet_controls()) w->setEnabled(true);
}

// Any non-empty plate field switches to plate mode; typing "5" in the gripper field is enough.
// Only when all four are empty do the sheet controls return, with their starting values.
void defaults::plate_field_TextChange() {
    for (QLineEdit* f : {pl_wd, pl_ht, pl_o, pl_g}) {
        if (!f->text().isEmpty()) {
            disable_sheet();
            return;
        }
    }
    load_new();
    enable_sheet();
}

// ---- adding, updating, deleting -----------------------------------------------------------

void defaults::add_setting() {
    // Field texts are stored as typed. The unit is window_unit_, the unit the labels show, rather
    // than the menu's text.
    sheet_record::values v;
    v.pref_unit = window_unit_;
    v.pl_wd = pl_wd->text().toStdString();
    v.pl_ht = pl_ht->text().toStdString();
    v.pl_o = pl_o->text().toStdString();
    v.pl_g = pl_g->text().toStdString();
    v.sh_wd = sh_wd->text().toStdString();
    v.sh_ht = sh_ht->text().toStdString();
    v.prt_wd = prt_wd->text().toStdString();
    v.prt_ht = prt_ht->text().toStdString();
    v.bleed = bleed->text().toStdString();
    v.bleed_length = bleed_length->text().toStdString();
    v.bleed_offset = bleed_offset->text().toStdString();
    v.cut_mark_color = cut_color_picker->currentText().toStdString();
    const std::string name = set_name->text().toStdString();
    // A row is appended only when store_set reports true. Plate sets go to the hidden plate list.
    if (Module1::store_set(v.plate(), name, sheet_record::write(name, v)))
        append_row(v.plate() ? plate_names : paper_names, name);
}

void defaults::add_button_Action() {
    const std::string name = set_name->text().toStdString();
    // The presets file cannot carry these names: the set would come back
    // under another name, or joined to its neighbour. "Custom" it carries, but
    // every sheet-set menu would apply its own Custom values instead.
    if (name.empty()) {
        Module1::msg_box("Please enter a name for the set.");
        return;
    }
    if (!sheet_record::storable_name(name)) {
        Module1::msg_box("A set name cannot contain \":\" or a line break.");
        return;
    }
    if (sheet_record::reserved_name(name)) {
        Module1::msg_box(custom_kept + " Please enter another name for the set.");
        return;
    }
    // Only the plate width decides which name array is searched for an existing set.
    const bool plate = !pl_wd->text().isEmpty();
    const auto& names = plate ? Module1::default_plate_name : Module1::default_group_name;
    // Declining the replacement sends the selected row's name to set_name again, so the edited
    // fields are not stored.
    if (sheet_record::find(names, name) && !Module1::confirm("Replace existing " + name + " ?")) {
        QTreeWidget* list = plate ? plate_names : paper_names;
        if (selected_row(list) >= 0) list_Change(list);
        return;
    }
    add_setting();
    save_button->setEnabled(true);
    // Moving stays off until save_button_Action enables the arrows again.
    UpDownArrows1->setEnabled(false);
}

// The list row doubles as the index into both parallel arrays, so the list order must match them.
// The item is taken with signals blocked, then freed. Selecting row 0 afterwards loads that set
// through paper_names_Change.
void defaults::del_paper_Action() {
    const int row = selected_row(paper_names);
    if (row < 0) return;
    const std::string name = row_text(paper_names, row);
    if (!Module1::confirm("Delete " + name + " ?")) return;
    const auto k = static_cast<std::size_t>(row);
    if (k < Module1::default_group_val.size())
        Module1::default_group_val.erase(Module1::default_group_val.begin() + row);
    if (k < Module1::default_group_name.size())
        Module1::default_group_name.erase(Module1::default_group_name.begin() + row);
    {
        const QSignalBlocker quiet(paper_names);
        delete paper_names->takeTopLevelItem(row);
    }
    deselect_quietly(paper_names);
    del_paper_enable();
    clear_fields();
    if (row_count(paper_names) > 0)
        select_row(paper_names, 0);
    else
        set_name->setFocus();
}

void defaults::clear_button_Action() {
    if (!Module1::confirm("Clear all Defaults sizes ?")) return;
    // The file on disk is emptied at once, without Save. An empty file path counts as a failure,
    // and memory is cleared only after the write succeeds.
    if (Module1::defaults_folder.empty() || !write_text_file(Module1::defaults_folder, "")) {
        Module1::msg_box("Unable to clear the presets file.");
        return;
    }
    Module1::clear_sets();
    fill_lists();
    clear_fields();
    set_name->setFocus();
}

// ---- standard sizes ---------------------------------------------------------------------

void defaults::standard_sizes_Change(int index) {
    // Index 0 is the prompt row. Resetting the menu to 0 at the end runs this handler again, and
    // it returns here.
    if (index <= 0 || index > static_cast<int>(std::size(standard_sizes_table))) return;
    const standard_size& size = standard_sizes_table[index - 1];
    if (!Module1::confirm(std::string("Are you sure you want to add standard size : ") + size.name + " ?"))
        return;
    set_name->setText(size.name);
    unit->setCurrentIndex(unit->findText(QString::fromStdString(window_unit_), Qt::MatchFixedString));
    const std::vector<measure*> fields = length_fields();
    // The field at position i receives texts[i], in the order of length_fields().
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->setText(size.texts[i]);
    cut_color_picker->setCurrentIndex(0);
    // Clicking goes through add_button_Action, so the name checks and the replacement question
    // still apply.
    add_button->click();
    standard_sizes->setCurrentIndex(0);
    // A row that is already selected emits no selection change, so list_Change is called directly
    // to load the set into the fields.
    const int last = row_count(paper_names) - 1;
    if (last < 0) return;
    if (selected_row(paper_names) == last)
        list_Change(paper_names);
    else
        select_row(paper_names, last);
}

// ---- moving sheet sets ---------------------------------------------------------------------

void defaults::UpDownArrows1_Up() {
    const int i = selected_row(paper_names);
    // Does nothing on the first row, with no selection, or while the arrows are disabled.
    if (!UpDownArrows1->isEnabled() || i <= 0) return;
    move_row(i, i - 1);
}

void defaults::UpDownArrows1_Down() {
    const int i = selected_row(paper_names);
    // Does nothing on the last row.
    if (!UpDownArrows1->isEnabled() || i < 0 || i >= row_count(paper_names) - 1) return;
    move_row(i, i + 1);
}

// The names and records are exchanged before the selection moves, since its
// handler looks the set up by name.
void defaults::move_row(int from, int to) {
    auto& names = Module1::default_group_name;
    auto& vals = Module1::default_group_val;
    const auto a = static_cast<std::size_t>(from), b = static_cast<std::size_t>(to);
    // Both parallel arrays must hold both rows, or nothing moves.
    if (std::max(a, b) >= names.size() || std::max(a, b) >= vals.size()) return;
    // Only the item texts are exchanged; the items stay where they are.
    QTreeWidgetItem* first = paper_names->topLevelItem(from);
    QTreeWidgetItem* second = paper_names->topLevelItem(to);
    if (!first || !second) return;
    const QString text = first->text(0);
    first->setText(0, second->text(0));
    second->setText(0, text);
    std::swap(names[a], names[b]);
    std::swap(vals[a], vals[b]);
    select_row(paper_names, to);
    save_button->setEnabled(true);
}

// ---- export and import ----------------------------------------------------------------------

void defaults::export_button_Action() {
    const std::string path =
        dialogs().choose_save_file("Export Defaults", FileTypes1::Text().name + ";", "vantrel defaults.txt");
    // An empty path means the dialog was cancelled.
    if (path.empty()) return;
    // Export writes presets_file::current_export_text, which is not the text Save Defaults writes
    // (current_text).
    if (!write_text_file(path, presets_file::current_export_text())) {
        Module1::msg_box("Unable to export the presets to " + file_name_of(path) + ".");
        return;
    }
    Module1::msg_box("Defaults saved as " + file_name_of(path));
}

// The file is read and its header checked before anything in memory changes.
void defaults::import_button_Action() {
    const std::string path = dialogs().choose_open_file("Import Defaults", FileTypes1::Text().name + ";");
    if (path.empty()) return;
    std::string content;
    if (read_text_file(path, content) != text_read::read) {
        Module1::msg_box("Unable to read " + file_name_of(path) + ".");
        return;
    }
    // An empty result means the file is not an export; nothing has changed yet.
    std::optional<presets_file> imported = presets_file::parse_export(content);
    if (!imported) {
        Module1::msg_box("Invalid Default File");
        return;
    }
    // A set the editor would refuse is left out; the others still come in.
    const std::vector<std::string> left_out = imported->drop_reserved_sets();
    // The imported sets replace those in memory only. The file on disk changes on the next Save,
    // which is why the save button is enabled.
    imported->install();
    fill_lists();
    save_button->setEnabled(true);
    std::string note;
    // With two left-out names a and b, the note reads "Left out: a, b." followed by the Custom
    // explanation.
    for (const std::string& name : left_out) note += (note.empty() ? "Left out: " : ", ") + name;
    if (!note.empty()) note += ". " + custom_kept + "\r";
    Module1::msg_box("Defaults imported.\r" + note + "Click the Save Defaults Button to confirm.");
}

} // namespace tessarin::presets
