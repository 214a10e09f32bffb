/*
 * Reads and writes the one-line preferences text. parse_preferences splits the first line into
 * "|"-separated key~value items and fills the optional fields. preferences_line builds that line
 * in a fixed key order. The two file functions pass straight to the text-file reader and writer,
 * and the writer adds the line end.
 */
#include "foundation/preferences.h"

#include "foundation/module1.h"

namespace {

std::string first_line(const std::string& content) {
    return content.substr(0, content.find_first_of("\r\n"));
}

} // namespace

preferences parse_preferences(const std::string& content) {
    preferences prefs;
    const std::string line = first_line(content);
    if (!is_utf8_text(line)) {
        prefs.damaged = true;
        return prefs;
    }
    bool known_key = false;
    std::size_t start = 0;
    // The <= test runs once more after the last bar, so "a|" yields the items "a" and "", and an
    // empty line yields one empty item.
    while (start <= line.size()) {
        std::size_t bar = line.find('|', start);
        if (bar == std::string::npos) bar = line.size();
        const std::string item = line.substr(start, bar - start);
        start = bar + 1;

        // Without a tilde the whole item is the key and the value stays empty; a second tilde ends
        // the value, so "pref_unit~mm~x" gives "mm".
        const std::size_t tilde = item.find('~');
        const std::string key = item.substr(0, tilde);
        std::string value;
        if (tilde != std::string::npos) {
            const std::size_t second = item.find('~', tilde + 1);
            value =
                item.substr(tilde + 1, second == std::string::npos ? std::string::npos : second - tilde - 1);
        }
        // A recognised key makes the line count as undamaged even when its value is then rejected.
        if (Module1::equals_ci(key, "view_imposed")) {
            known_key = true;
            prefs.view_imposed = Module1::true_false(value);
        } else if (Module1::equals_ci(key, "pref_unit")) {
            known_key = true;
            if (Module1::is_unit(value)) prefs.unit = value;
        } else if (Module1::equals_ci(key, "tolerance")) {
            known_key = true;
            if (!value.empty()) prefs.tolerance = value;
        }
    }
    // A file the program wrote always names its items; anything else (an empty
    // or cut-off file) is not trusted.
    prefs.damaged = !known_key;
    return prefs;
}

std::string preferences_line(const std::string& unit, const std::string& tolerance, bool view_imposed) {
    return "pref_unit~" + unit + "|tolerance~" + tolerance + "|view_imposed~" +
           Module1::one_zero(view_imposed);
}

text_read read_preferences_file(const std::string& path, std::string& content) {
    return read_text_file(path, content);
}

bool write_preferences_file(const std::string& path, const std::string& line) {
    return write_text_file(path, line + "\n");
}
