#include "foundation/widgets/measure.h"

#include "foundation/module1.h"
#include "foundation/widgets/select_all_on_focus.h"

#include <QFocusEvent>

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
    select_all_on_focus(this);
}

void measure::text_changed(const QString& text) {
    if (is_max_or_min(text) || !ends_in_unit(text)) return;
    // The converted text ends in a digit or is empty, so the change this
    // causes comes back here and stops.
    const std::string& unit = unit_.empty() ? Module1::pref_unit : unit_;
    setText(QString::fromStdString(Module1::convert_units(text.toStdString(), unit)));
}

void measure::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu takes the focus only for a moment.
    if (event->reason() == Qt::PopupFocusReason) return;
    const QString current = text();
    if (kept_on_leaving(current)) return;
    const QString tidy = on_leaving(current);
    if (tidy != current) setText(tidy);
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
