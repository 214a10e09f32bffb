// The change handlers that keep the single-copy window's options consistent.
// Each hangs on a signal that fires only when the value really changes, also
// when code sets it, so a handler that ticks another box runs that box's
// handler at once, nested, before its own next step.
#include "single_copy/single_copy_window.h"

#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/each_choice.h"
#include "foundation/widgets/get_input.h"
#include "foundation/widgets/measure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessarin::single_copy {

void single_copy::connect_handlers() {
    const std::pair<QCheckBox*, void (single_copy::*)()> boxes[] = {
        {centre_page, &single_copy::centre_page_Action},
        {equal_margins, &single_copy::equal_margins_Action},
        {duplex, &single_copy::duplex_Action},
        {cut_stack, &single_copy::cut_stack_Action},
        {cut_marks, &single_copy::cut_marks_Action},
        {opa, &single_copy::opa_Action},
        {lmark, &single_copy::lmark_Action}};
    for (const auto& [b, handler] : boxes) connect(b, &QCheckBox::toggled, this, handler);
    connect(rows, &QLineEdit::textChanged, this, &single_copy::rows_TextChange);
    connect(columns, &QLineEdit::textChanged, this, &single_copy::columns_TextChange);
    connect(layout, &QLineEdit::textChanged, this, &single_copy::layout_TextChange);
    connect(BevelButton1, &QPushButton::clicked, this, &single_copy::BevelButton1_Action);
    // Picking the set already selected applies it again.
    on_each_choice(set_names, this, [this](int) { set_names_Change(); });
    bind_color_field(cut_color_picker, cut_mark_color); // cut_color_picker_Change
    attach_run_controls(action_button, nullptr, pdf_file, help_button);
}

// ---- spacing options -------------------------------------------------------------

// Unticking Equal Margins here runs its own handler, which unlocks the fields
// and unticks Inner; Inner is ticked again last.
void single_copy::centre_page_Action() {
    const bool ticked = centre_page->isChecked();
    lock_spacing(ticked);
    if (ticked) equal_margins->setChecked(false);
    sheet_centre->setChecked(ticked);
    if (ticked) inner->setChecked(true);
}

void single_copy::equal_margins_Action() {
    const bool ticked = equal_margins->isChecked();
    lock_spacing(ticked);
    if (ticked) centre_page->setChecked(false);
}

// ---- counts and the rotation box -------------------------------------------------

// Any text counts as a given count, even a blank; the caption names the mode.
void single_copy::rows_TextChange() { counts_changed(); }

void single_copy::columns_TextChange() { counts_changed(); }

void single_copy::BevelButton1_Action() { switch_sizes(); }

// ---- duplex, order and cut marks ----------------------------------------------------

// Flip Back starts unticked whenever Duplex changes; a duplex job is cut and
// stacked unless the user unticks that again.
void single_copy::duplex_Action() {
    flip_back->setChecked(false);
    flip_back->setEnabled(duplex->isChecked());
    if (duplex->isChecked()) cut_stack->setChecked(true);
    cut_stack->setEnabled(true);
}

void single_copy::cut_stack_Action() {}

// While Cut Marks is ticked, any text in "Manual Layout" locks Inner on;
// without cut marks Inner is off and locked.
void single_copy::cut_marks_Action() {
    if (cut_marks->isChecked() && layout->text().isEmpty())
        inner->setEnabled(true);
    else
        inner_lock();
}

void single_copy::layout_TextChange() {
    if (cut_marks->isChecked() && layout->text().isEmpty()) {
        inner->setChecked(false);
        inner->setEnabled(true);
    } else {
        inner_lock();
    }
}

void single_copy::inner_lock() {
    inner->setChecked(cut_marks->isChecked());
    inner->setEnabled(false);
}

// ---- corner marks -----------------------------------------------------------------

void single_copy::opa_Action() { opa_changed(); }

void single_copy::lmark_Action() { lmark_changed(); }

// ---- job description ----------------------------------------------------------------

bool single_copy::Label40_MouseDown() {
    Module1::get_input_text = job_desc->text().toStdString();
    get_input::run(this);
    job_desc->setText(QString::fromStdString(Module1::get_input_text));
    return false;
}

} // namespace tessarin::single_copy
