// Length-entry fields. A text ending in a unit is converted at once to the
// current unit, as part of the edit that brought the unit, so one Undo takes
// both back; a plain number is written with two decimals when the user
// leaves the field for another control of its window. "max", "min" and texts
// starting with W are left alone.
#pragma once

#include <QLineEdit>
#include <string>

class measure : public QLineEdit {
    Q_OBJECT
public:
    explicit measure(QWidget* parent = nullptr);

    // The unit a typed suffix is converted into; empty (the default) follows
    // Module1::pref_unit. A window that keeps the unit it opened with sets it.
    void set_unit(const std::string& unit) { unit_ = unit; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The text to show after the field has lost focus.
    virtual QString on_leaving(const QString& text) const;

private:
    void text_changed(const QString& text);
    void focus_changed(QWidget* now);
    void tidy();
    std::string unit_;
    bool converting_ = false;
    // The focus went to a popup, the menu bar or another window: the field is
    // tidied once the focus comes to another control of its window.
    bool left_for_a_moment_ = false;
};

// The signed variant: an empty text stays empty, any other text becomes a
// number with two decimals, keeping a leading minus sign on zero.
class measure_n : public measure {
    Q_OBJECT
public:
    explicit measure_n(QWidget* parent = nullptr);

protected:
    QString on_leaving(const QString& text) const override;
};
