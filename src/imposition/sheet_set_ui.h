// Sheet sets applied to an imposition window: the built-in "Custom" values,
// or a set's record looked up by name in the shared lists at the moment it is
// chosen, its lengths converted into the window's unit.
#pragma once

#include <string>

#include "imposition/opening_values.h"

class QComboBox;
class QWidget;

namespace tessarin::imposition {

// Fills a sheet-set menu: "Custom", then the sheet-set names; no row is left
// selected and no change handler runs.
void fill_sheet_set_menu(QComboBox* menu);

// Applies "Custom" (any letter case) or the first set of that name, in
// `unit`, to the controls of `window` named sh_wd, sh_ht, prt_wd, prt_ht,
// left_margin, bottom_margin, bleed, bleed_length, bleed_offset and
// cut_color_picker. "Custom" gives them the window's opening values. A name
// no longer among the sets changes nothing and gives false.
bool apply_sheet_set(QWidget* window, const std::string& name, const std::string& unit,
                     const opening_table& opening);

} // namespace tessarin::imposition
