// The book window's handlers: the binding mode and its fields, the section
// markers, units typed after the bleed and the creep value, and the boxes that
// follow other settings. A handler that sets another control runs that
// control's handler at once, nested, so the order of the steps matters.
#include "book/centre_pin_window.h"

#include "book/book_plan.h"
#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/measure.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tessarin::book {

namespace {

double number_of(const QLineEdit* field) { return Module1::val(field->text().toStdString()); }
// A section field as the run check and the planning read it, so the mode the
// window shows is the one the book is made in.
double count_of(const QLineEdit* field) { return section_count(field->text().toStdString()); }

// "in", "mm" or "cm" at the end of the text, any letter case.
bool ends_in_unit(const QString& text) {
    if (text.size() < 2) return false;
    const QString tail = text.right(2).toLower();
    return tail == "in" || tail == "mm" || tail == "cm";
}

} // namespace

void centre_pin::set_mode_label() {
    const bool saddle = count_of(sec_pages) == 0 && custom_sec->text().isEmpty();
    Label13->setText(saddle ? "SADDLE STITCH" : "SECTION SEWED");
}

void centre_pin::show_section_marker(bool shown, const QString& width) {
    sec_mark->setVisible(shown);
    sec_mark->setChecked(shown);
    unit_label(3)->setVisible(shown);
    sm_width->setVisible(shown);
    sm_width->setText(width);
    Label17->setVisible(shown);
    scut_color_picker->setCurrentIndex(0);
    scut_color_picker->setVisible(shown);
}

void centre_pin::untick_last_rotate_if_ver() {
    if (hor[1]->isChecked()) last_rotate->setChecked(false);
}

void centre_pin::sec_pages_TextChange() {
    set_mode_label();
    // 3 mm in the unit in force; the other two handlers write a bare "3".
    const QString width = QString::fromStdString(Module1::convert_units("3mm"));
    if (count_of(sec_pages) > 0) {
        min_pages->setText("4");
        min_pages->setEnabled(true);
        odd_sec_no->setEnabled(true);
        custom_sec->setText("");
        custom_sec->setEnabled(false);
        show_section_marker(true, width);
        untick_last_rotate_if_ver();
    } else if (custom_sec->text().isEmpty()) {
        min_pages->setText("");
        min_pages->setEnabled(false);
        odd_sec_no->setEnabled(false);
        show_section_marker(false, width);
        custom_sec->setText("");
        custom_sec->setEnabled(true);
    }
}

void centre_pin::custom_sec_TextChange() {
    set_mode_label();
    if (!custom_sec->text().isEmpty()) {
        min_pages->setText("4");
        min_pages->setEnabled(true);
        odd_sec_no->setEnabled(true);
        show_section_marker(true, "3");
    } else if (count_of(sec_pages) < 2) {
        min_pages->setText("");
        min_pages->setEnabled(false);
        odd_sec_no->setEnabled(false);
        show_section_marker(false, "3");
    }
}

void centre_pin::min_pages_TextChange() {
    if (count_of(min_pages) > 1) {
        show_section_marker(true, "3");
        untick_last_rotate_if_ver();
    } else if (count_of(sec_pages) < 2) {
        show_section_marker(false, "3");
    }
}

void centre_pin::odd_sec_no_TextChange() {
    Label23->setText(count_of(odd_sec_no) == 1 ? "section before last" : "sections before last");
}

void centre_pin::hor_Action(int index) {
    if (index == 0) {
        last_rotate->setChecked(false);
        last_rotate->setEnabled(false);
    } else {
        last_rotate->setChecked(count_of(sec_pages) < 2);
        last_rotate->setEnabled(true);
    }
}

void centre_pin::cut_marks_Action() {
    ecut_marks->setChecked(cut_marks->isChecked() && number_of(extra) > 0);
}

void centre_pin::bleed_TextChange() {
    if (ends_in_unit(bleed->text())) {
        // Runs this handler again, nested, on a text that ends in a digit.
        bleed->setText(QString::fromStdString(Module1::convert_units(bleed->text().toStdString())));
    }
    const bool positive = number_of(bleed) > 0;
    centre_bleed->setChecked(positive);
    centre_bleed->setEnabled(positive);
}

void centre_pin::thick_TextChange() {
    if (ends_in_unit(thick->text())) {
        thick->setText(QString::fromStdString(Module1::convert_unitsd(thick->text().toStdString(), 3)));
    }
    if (number_of(thick) > 0) {
        creep_scale->setEnabled(true);
    } else {
        creep_scale->setChecked(false);
        creep_scale->setEnabled(false);
    }
}

} // namespace tessarin::book
