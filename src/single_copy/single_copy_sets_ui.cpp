// Sheet sets in the single-copy window: the menu is filled when the window
// opens; a chosen entry is applied in the window's own unit.
#include "single_copy/single_copy_window.h"

#include "foundation/module1.h"
#include "imposition/sheet_set_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace tessarin::single_copy {

void single_copy::init_defaults() {
    imposition::fill_sheet_set_menu(set_names);
    auto_rotate->setChecked(true);
    auto_rotate->setEnabled(true);
    set_names->setCurrentIndex(set_names->count() > 1 ? 1 : 0);
}

void single_copy::set_names_Change() {
    if (set_names->currentIndex() >= 0) load_defaults(set_names->currentText().toStdString());
}

void single_copy::load_defaults(const std::string& name) {
    // A set deleted since the menu was filled changes nothing.
    if (!imposition::apply_sheet_set(this, name, unit_, window_opening())) return;
    columns->setText("");
    rows->setText("");
    focus_sheet_width();
}

} // namespace tessarin::single_copy
