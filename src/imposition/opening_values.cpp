/*
 * Answers what a module's controls hold when its window opens: a named control's opening text,
 * converted into the unit in force when it ends in a unit; the rows of a choice setting; and the
 * refusal for a value outside those rows. Every lookup scans its vector from the front, so the
 * first entry of a name wins. with_frame_values appends the shared frame values after a module's
 * own, so a module entry shadows a shared entry of the same name. frame_opening builds its table
 * once, on first use.
 */
#include "imposition/opening_values.h"

#include "foundation/module1.h"

namespace tessarin::imposition {

namespace {

// As a length field reads a typed text: a unit at its end converts it.
bool ends_in_unit(const std::string& text) {
    // Only the last two characters are tested with Module1::is_unit, so "12.5mm" is converted
    // while "0.00" or "1" is handed back as typed; a text shorter than two characters never counts
    // as ending in a unit.
    return text.size() >= 2 && Module1::is_unit(text.substr(text.size() - 2));
}

} // namespace

std::string opening_table::text(const std::string& name, const std::string& unit) const {
    // The first entry of the name decides, so a module's own value wins over a shared one appended
    // after it.
    for (const opening_value& v : values)
        if (v.name == name) return ends_in_unit(v.text) ? Module1::convert_units(v.text, unit) : v.text;
    // An unlisted name gives empty text, which is how a control opens empty or unticked.
    return {};
}

const std::vector<std::string>* opening_table::rows(const std::string& name) const {
    for (const setting_choice& c : choices)
        if (c.name == name) return &c.rows;
    return nullptr;
}

std::string choice_problem(const setting_choice& choice, const std::string& value) {
    // Collects the rows for the message; a matching row returns before the list is complete. Rows
    // {"A","B"} and value "c" give `name cannot be "c"; it is one of A, B`.
    std::string list;
    for (const std::string& row : choice.rows) {
        if (Module1::equals_ci(row, value)) return {};
        list += (list.empty() ? "" : ", ") + row;
    }
    return choice.name + " cannot be \"" + value + "\"; it is one of " + list;
}

std::string opening_table::choice_problem(const std::string& name, const std::string& value) const {
    for (const setting_choice& c : choices)
        if (c.name == name) return imposition::choice_problem(c, value);
    return {};
}

void opening_table::open(const std::string& unit,
                         const std::function<void(const std::string&, const std::string&)>& set) const {
    // Calls `set` once per entry in table order, so a name listed twice is set twice, each time
    // with the first entry's text.
    for (const opening_value& v : values) set(v.name, text(v.name, unit));
}

const opening_table& frame_opening() {
    // Built on the first call and kept for the program's life, so the cut-mark colour text is
    // fixed by Module1::named_color_text at that moment. No choice settings are shared.
    static const opening_table table{{
                                         {"bleed", "0.00"},
                                         {"bleed_length", "1.00mm"},
                                         {"bleed_offset", "1.00mm"},
                                         {"cut_mark_color", Module1::named_color_text("Black")},
                                         {"fold_h", "0"},
                                         {"fold_v", "0"},
                                         {"opa_dia", "4mm"},
                                         {"s_margin", "3mm"},
                                         {"t_margin", "12.5mm"},
                                         {"w_margin", "2mm"},
                                         {"job_desc_size", "10"},
                                         {"cut_marks", "1"},
                                         {"duplex", "1"},
                                         {"auto_rotate", "1"},
                                     },
                                     {}};
    return table;
}

opening_table with_frame_values(std::vector<opening_value> own, std::vector<setting_choice> choices) {
    opening_table t{std::move(own), std::move(choices)};
    // Own values go first so that text() finds them before the shared ones; the given choices are
    // kept as they are.
    t.values.insert(t.values.end(), frame_opening().values.begin(), frame_opening().values.end());
    return t;
}

} // namespace tessarin::imposition
