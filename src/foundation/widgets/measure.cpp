#include "foundation/widgets/measure.h"

#include "foundation/module1.h"
#include "foundation/widgets/select_all_on_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

bool is_max_or_min(const QString& text) {
    return text.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("min"), Qt::CaseInsensitive) == 0;
}

// Texts the fields never reformat when left.
bool kept_on_leaving(const QString& text) {
    return is_max_or_min(text) || text.startsWith(QLatin1Char('W'), Qt::CaseInsensitive);
}

bool ends_in_unit(const QString& text) {
    if (text.size() < 2) return false;
    const QString suffix = text.right(2);
    for (const char* unit : {"in", "mm", "cm", "pt"})
        if (suffix.compare(QLatin1String(unit), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString two_decimals(double value) { return QString::fromStdString(Module1::format(value, "-0.00")); }

} // namespace

measure::measure(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &measure::text_changed);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focus_changed(now); });
    select_all_on_focus(this);
}

void measure::text_changed(const QString& text) {
    if (converting_ || is_max_or_min(text) || !ends_in_unit(text)) return;
    const std::string& unit = unit_.empty() ? Module1::pref_unit : unit_;
    const QString converted = QString::fromStdString(Module1::convert_units(text.toStdString(), unit));
    // A text the program set has no undo history to keep.
    if (!isUndoAvailable()) {
        setText(converted);
        return;
    }
    // The user's paste or typing is the last step of the history: take it
    // back and put the converted text in its place as one step, so that one
    // Undo returns to the text before it. setText would clear the history.
    converting_ = true;
    undo();
    selectAll();
    insert(converted);
    converting_ = false;
}

void measure::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    // A context menu or the menu bar takes the focus only for a moment, and
    // a window going inactive keeps it for when it is active again: what the
    // user left (text, cursor, selection, undo) stays.
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        left_for_a_moment_ = true;
        break;
    default:
        tidy();
    }
}

void measure::focusInEvent(QFocusEvent* event) {
    left_for_a_moment_ = false;
    QLineEdit::focusInEvent(event);
}

void measure::focus_changed(QWidget* now) {
    if (!left_for_a_moment_ || !now || now == this || now->window() != window()) return;
    if (qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now)) return;
    tidy();
}

void measure::tidy() {
    left_for_a_moment_ = false;
    const QString current = text();
    if (kept_on_leaving(current)) return;
    const QString tidied = on_leaving(current);
    if (tidied != current) setText(tidied);
}

QString measure::on_leaving(const QString& text) const {
    const double value = Module1::val(text.toStdString());
    return value != 0 ? two_decimals(value) : text;
}

measure_n::measure_n(QWidget* parent) : measure(parent) {}

QString measure_n::on_leaving(const QString& text) const {
    if (text.isEmpty()) return text;
    const double value = Module1::val(text.toStdString());
    if (value != 0) return two_decimals(value);
    return text.startsWith(QLatin1Char('-')) ? QStringLiteral("-0.00") : QStringLiteral("0.00");
}
