/*
 * Fills sheet-set menus and applies a chosen set to a window's length fields and cut-mark colour.
 * apply_sheet_set finds its controls by object name, so the window must hold every one of them.
 * "Custom" takes its texts from the window's opening table; a named set is read from the entry of
 * Module1::default_group_val at the index where sheet_record::find finds its name in
 * Module1::default_group_name.
 */
#include "imposition/sheet_set_ui.h"

#include "foundation/module1.h"
#include "foundation/sheet_record.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/measure.h"

#include <QComboBox>

namespace tessarin::imposition {

void fill_sheet_set_menu(QComboBox* menu) {
    // Blocks the menu's signals while it is cleared and refilled; index −1 leaves no row selected.
    const QSignalBlocker block(menu);
    menu->clear();
    menu->addItem("Custom");
    for (const std::string& name : Module1::default_group_name) menu->addItem(QString::fromStdString(name));
    menu->setCurrentIndex(-1);
}

bool apply_sheet_set(QWidget* window, const std::string& name, const std::string& unit,
                     const opening_table& opening) {
    // In the order "Custom" sets them.
    const char* const keys[] = {"sh_wd",         "sh_ht", "prt_wd",       "prt_ht",      "left_margin",
                                "bottom_margin", "bleed", "bleed_length", "bleed_offset"};
    const auto field = [&](const char* key) { return window->findChild<measure*>(key); };
    auto* colour = window->findChild<color_picker*>("cut_color_picker");
    if (Module1::equals_ci(name, "Custom")) {
        for (const char* key : keys) field(key)->setText(QString::fromStdString(opening.text(key, unit)));
        colour->set_color("Black");
        return true;
    }
    const auto at = sheet_record::find(Module1::default_group_name, name);
    // A name no longer listed, or an index past the values list, returns false before any control
    // is touched.
    if (!at || *at >= Module1::default_group_val.size()) return false;
    // Lengths before the record's unit line are taken as in the window's unit.
    std::string record_unit;
    // record_unit stays empty until the record's pref_unit line; a length read after it has that
    // unit appended, so "210" with unit "mm" is converted from "210mm".
    for (const auto& [key, value] : sheet_record::read(Module1::default_group_val[*at], name)) {
        if (Module1::equals_ci(key, "pref_unit")) {
            record_unit = value;
        } else if (Module1::equals_ci(key, "cut_mark_color")) {
            colour->set_color(value);
        } else {
            for (const char* k : keys) {
                if (!Module1::equals_ci(key, k)) continue;
                // An empty margin empties its field; any other length is converted.
                const bool margin = k == keys[4] || k == keys[5];
                field(k)->setText(value.empty() && margin ? QString()
                                                          : QString::fromStdString(Module1::convert_units(
                                                                value + record_unit, unit)));
            }
        }
    }
    return true;
}

} // namespace tessarin::imposition
