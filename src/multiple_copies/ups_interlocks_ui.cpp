// The change handlers that keep the ups window's options consistent. Each
// hangs on a signal that fires only when the value really changes, also when
// code sets it, so a handler that ticks another box runs that box's handler
// at once, before its own next step.
#include "multiple_copies/ups_window.h"

#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/each_choice.h"
#include "foundation/widgets/get_input.h"
#include "foundation/widgets/measure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessarin::multiple_copies {

void ups::connect_handlers() {
    const auto on_toggle = [this](QCheckBox* box, void (ups::*handler)()) {
        connect(box, &QCheckBox::toggled, this, handler);
    };
    on_toggle(centre_page, &ups::centre_page_Action);
    on_toggle(equal_margins, &ups::equal_margins_Action);
    on_toggle(turn, &ups::turn_Action);
    on_toggle(tumble, &ups::tumble_Action);
    on_toggle(head, &ups::head_Action);
    on_toggle(duplex, &ups::duplex_Action);
    on_toggle(cut_marks, &ups::cut_marks_Action);
    on_toggle(opa, &ups::opa_Action);
    on_toggle(lmark, &ups::lmark_Action);
    connect(rows, &QLineEdit::textChanged, this, &ups::rows_TextChange);
    connect(columns, &QLineEdit::textChanged, this, &ups::columns_TextChange);
    connect(BevelButton1, &QPushButton::clicked, this, &ups::BevelButton1_Action);
    // Picking the set already selected applies it again.
    on_each_choice(set_names, this, [this](int) { set_names_Change(); });
    bind_color_field(cut_color_picker, cut_mark_color); // cut_color_picker_Change
    attach_run_controls(action_button, progress, pdf_file, help_button);
}

// ---- spacing options -------------------------------------------------------------

// Either spacing option empties and locks the gutters and margins and gives
// every copy its own cut marks; leaving it unlocks them, keeping the margins.
void ups::centre_page_Action() {
    const bool ticked = centre_page->isChecked();
    if (ticked) equal_margins->setChecked(false);
    lock_spacing(ticked);
    sheet_centre->setChecked(ticked);
    sheet_centre->setVisible(ticked);
}

void ups::equal_margins_Action() {
    if (equal_margins->isChecked()) centre_page->setChecked(false);
    lock_spacing(equal_margins->isChecked());
}

// ---- counts and the rotation box -------------------------------------------------

// Any text counts as a given count, even a blank.
void ups::rows_TextChange() { counts_changed(); }

void ups::columns_TextChange() { counts_changed(); }

void ups::BevelButton1_Action() { switch_sizes(); }

// ---- imposition modes ---------------------------------------------------------------

void ups::turn_Action() {
    if (turn->isChecked()) {
        centre_page->setChecked(false);
        auto_rotate->setChecked(true);
        auto_rotate->setEnabled(true);
        head->setChecked(true);
        head->setEnabled(true);
        tumble->setChecked(false);
        sheet_centre->setChecked(true);
        sheet_centre->show();
        fill_blanks->show();
        fill_blanks->setChecked(true);
        duplex->setChecked(true);
        duplex->setEnabled(false);
    } else if (!tumble->isChecked()) {
        leave_mode();
    }
}

void ups::tumble_Action() {
    if (tumble->isChecked()) {
        centre_page->setChecked(false);
        auto_rotate->setChecked(true);
        auto_rotate->setEnabled(true);
        head->setChecked(false);
        head->setEnabled(false);
        turn->setChecked(false);
        sheet_centre->setChecked(true);
        sheet_centre->show();
        fill_blanks->setChecked(true);
        fill_blanks->show();
        duplex->setChecked(true);
        duplex->setEnabled(false);
    } else if (!turn->isChecked()) {
        leave_mode();
    }
}

// Back to plain imposition from work and turn or work and tumble.
void ups::leave_mode() {
    auto_rotate->setEnabled(true);
    auto_rotate->setChecked(true);
    head->setEnabled(true);
    sheet_centre->setChecked(false);
    sheet_centre->hide();
    fill_blanks->hide();
    duplex->setChecked(true);
    duplex->setEnabled(true);
}

void ups::head_Action() {}

void ups::duplex_Action() {
    if (duplex->isChecked()) {
        flip_back->setEnabled(true);
    } else {
        flip_back->setChecked(false);
        flip_back->setEnabled(false);
    }
}

void ups::cut_marks_Action() {
    if (!cut_marks->isChecked()) inner->setChecked(false);
}

// ---- corner marks -----------------------------------------------------------------

void ups::opa_Action() { opa_changed(); }

void ups::lmark_Action() { lmark_changed(); }

// ---- job description ----------------------------------------------------------------

bool ups::Label38_MouseDown() {
    Module1::get_input_text = job_desc->text().toStdString();
    get_input::run(this);
    job_desc->setText(QString::fromStdString(Module1::get_input_text));
    return false;
}

} // namespace tessarin::multiple_copies
