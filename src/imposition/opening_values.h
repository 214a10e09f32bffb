// What the controls of a module's window hold when it opens, by control name,
// and the settings that take one of a menu's rows. The windows type these
// values as they open and the job runner starts every run from them, so a
// setting a settings file leaves out is what the window would have shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessarin::imposition {

// A text as the window types it (a length may end in its unit and then reads
// in the unit in force, as a length field converts it), or "1" / "0" for a
// box. A control not listed opens empty or unticked.
struct opening_value {
    std::string name, text;
};

// A setting whose value is one of a menu's rows (or a radio group's captions).
struct setting_choice {
    std::string name;
    std::vector<std::string> rows;
};

// The refusal of `value` for that setting when it is none of its rows (letter
// case aside), naming the value; empty when it is one.
std::string choice_problem(const setting_choice& choice, const std::string& value);

struct opening_table {
    std::vector<opening_value> values;
    std::vector<setting_choice> choices;

    // The opening text of `name` in `unit`; empty when it opens empty.
    std::string text(const std::string& name, const std::string& unit) const;
    // The rows of a choice setting, or nullptr when `name` is none.
    const std::vector<std::string>* rows(const std::string& name) const;
    // The refusal of `value` for a choice setting that offers no such row;
    // empty when the value is one of them or `name` takes any text.
    std::string choice_problem(const std::string& name, const std::string& value) const;
    // Hands every listed control's opening text in `unit` to `set`.
    void open(const std::string& unit,
              const std::function<void(const std::string&, const std::string&)>& set) const;
};

// The values the multiple-copies and single-copy windows share: sheet-set
// "Custom" lengths but the sheet and print sizes, marks, description size,
// and the boxes that open ticked.
const opening_table& frame_opening();
// `own` followed by the shared values.
opening_table with_frame_values(std::vector<opening_value> own, std::vector<setting_choice> choices = {});

} // namespace tessarin::imposition
