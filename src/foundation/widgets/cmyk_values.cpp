/*
 * Lets the user set a custom CMYK colour as four ink percentages and stores it in Module1::cmyk as
 * a text of four fractions. The constructor fills the fields from the stored colour, and add_ink
 * wires each field to its slider so that changing either updates the other and repaints the
 * preview through show_color. ok_pressed clamps the values, may ask about full black over other
 * inks, writes the colour text and closes; Cancel closes with Module1::cmyk untouched.
 */
#include "foundation/widgets/cmyk_values.h"

#include "foundation/module1.h"
#include "foundation/widgets/select_all_on_focus.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// The number at the start of the field's text as val reads it: an empty or non-numeric field gives
// 0, and "12%" gives 12.
double percent(const QLineEdit* field) { return Module1::val(field->text().toStdString()); }

// The whole part of a field, as the slider and the preview show it.
int whole_percent(const QLineEdit* field) { return Module1::to_int(std::trunc(percent(field))); }

// One ink of the colour text: "0", "1" or a point and two digits (.05).
std::string component(double pct) {
    // Clamped so the text always holds fractions from 0 to 1; the sum turns
    // a negative zero into zero.
    pct = std::clamp(pct, 0.0, 100.0) + 0.0;
    // Two decimals, rounded half away from zero: 29 gives "0.29", 99.7 gives "1.00", 0 gives
    // "0.00".
    const std::string t = Module1::format(pct / 100, "0.00");
    const double v = Module1::val(t);
    // Whole values keep only their first character ("1" or "0"); the rest drop the leading zero,
    // so "0.29" becomes ".29".
    return (v == 1 || v == 0) ? t.substr(0, 1) : t.substr(1);
}

} // namespace

cmyk_values::cmyk_values(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("cmyk_values"));
    setWindowTitle(QStringLiteral("CMYK Color Values"));
    setFixedSize(394, 226);
    setModal(true);

    inks[0] = add_ink(20, 80, "Label1", "Cyan", "cyan");
    inks[1] = add_ink(52, 80, "Label2", "Magenta", "magenta");
    inks[2] = add_ink(84, 80, "Label3", "Yellow", "yellow");
    inks[3] = add_ink(116, 82, "Label4", "Black", "black");

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("PushButton1"));
    cancel->setGeometry(118, 186, 59, 20);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("PushButton2"));
    ok->setGeometry(196, 186, 80, 20);
    ok->setAutoDefault(false);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &cmyk_values::ok_pressed);

    color_box = new QFrame(this);
    color_box->setObjectName(QStringLiteral("color_box"));
    color_box->setGeometry(254, 20, 120, 120);
    color_box->setStyleSheet(QStringLiteral("QFrame { background: white; border: 1px solid black; }"));

    auto* note = new QLabel(QStringLiteral("Displayed color is only indicative not accurate"), this);
    note->setObjectName(QStringLiteral("Label5"));
    note->setGeometry(0, 150, 394, 20);
    note->setAlignment(Qt::AlignCenter);

    // An empty stored colour starts the dialog at full black.
    if (Module1::cmyk.empty()) Module1::cmyk = "0 0 0 1";
    const Module1::cmyk_color c = Module1::read_color(Module1::cmyk);
    const double parts[4] = {c.c, c.m, c.y, c.k};
    for (int n = 0; n < 4; ++n) {
        // Rounded so that a fraction such as .29 shows as 29, not 28.999…
        const double pct = Module1::round_decimal(parts[n] * 100, 6);
        // Setting the text fires textChanged, which moves the slider and repaints the preview; the
        // preview frame already exists by this point.
        inks[n].field->setText(QString::fromStdString(Module1::str(pct)));
    }
}

// The field and slider get their starting values before they are connected, so building a row
// triggers no repaint.
cmyk_values::ink cmyk_values::add_ink(int top, int field_left, const char* label_name, const char* caption,
                                      const char* field_name) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setObjectName(QString::fromLatin1(label_name));
    label->setGeometry(11, top, 59, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* field = new QLineEdit(QStringLiteral("0"), this);
    field->setObjectName(QString::fromLatin1(field_name));
    field->setGeometry(field_left, top, 50, 22);
    field->setAlignment(Qt::AlignRight);
    select_all_on_focus(field);

    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString::fromLatin1(field_name) + QStringLiteral("_slider"));
    slider->setGeometry(142, top + 2, 100, 23);
    slider->setRange(0, 100);
    slider->setValue(0);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTracking(true);

    // The slider shows the field's whole part; a slider that moves writes its
    // value back, so a typed decimal tail stays while the whole part agrees.
    connect(field, &QLineEdit::textChanged, this, [this, field, slider] {
        slider->setValue(whole_percent(field));
        show_color();
    });
    connect(slider, &QSlider::valueChanged, this,
            [field](int value) { field->setText(QString::number(value)); });
    return {field, slider};
}

void cmyk_values::show_color() {
    if (!color_box) return;
    auto channel = [this](int ink_index) {
        const int ink = std::clamp(whole_percent(inks[ink_index].field), 0, 100);
        const int black = std::clamp(whole_percent(inks[3].field), 0, 100);
        // Each screen channel drops by 2.55 per percent of its own ink plus black, rounded half
        // away from zero and floored at 0: cyan 100 with black 0 gives 255, so that channel is 0.
        const double amount = Module1::round_decimal(2.55 * (ink + black), 0);
        return std::max(0, 255 - Module1::to_int(amount));
    };
    // Cyan, magenta and yellow take away red, green and blue, so cyan alone shows as (0, 255,
    // 255).
    const QColor colour(channel(0), channel(1), channel(2));
    color_box->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border: 1px solid black; }").arg(colour.name()));
}

void cmyk_values::ok_pressed() {
    double pct[4];
    for (int n = 0; n < 4; ++n) pct[n] = std::clamp(percent(inks[n].field), 0.0, 100.0);
    // Full black together with any other ink asks first; answering No keeps the dialog open.
    if (pct[3] == 100 && (pct[0] != 0 || pct[1] != 0 || pct[2] != 0) &&
        !Module1::confirm("Black is 100%. Ok to proceed ?"))
        return;
    // Four components separated by single spaces: cyan 29 with black 100 gives ".29 0 0 1".
    Module1::cmyk =
        component(pct[0]) + " " + component(pct[1]) + " " + component(pct[2]) + " " + component(pct[3]);
    accept();
}

void cmyk_values::keyPressEvent(QKeyEvent* event) {
    // No button cancels: Escape leaves the dialog as it is.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps QDialog from turning Escape into reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void cmyk_values::ask(QWidget* parent) {
    // Parented to the caller's top-level window and alive only for this call; exec blocks until OK
    // or Cancel.
    cmyk_values dialog(parent ? parent->window() : nullptr);
    dialog.exec();
}
