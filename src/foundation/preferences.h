// The preferences file pref.txt: one line of "key~value" items joined by "|":
// pref_unit~mm|tolerance~0|view_imposed~0
#pragma once

#include "foundation/text_file.h"

#include <optional>
#include <string>

// What the first line of pref.txt sets; an item that is absent (or whose unit
// or tolerance value is empty) leaves its field unset.
struct preferences {
    std::optional<std::string> unit;      // one of the four units, as written
    std::optional<std::string> tolerance; // the tolerance field's text
    std::optional<bool> view_imposed;
    bool damaged = false; // no item the program knows, or not text
};

// Reads the first line of `content` (it ends at CR, LF or CR LF). Keys are
// matched without regard to case; unknown keys and units are skipped, and a
// later item wins over an earlier one with the same key.
preferences parse_preferences(const std::string& content);

// The line pref.txt holds, without its line end.
std::string preferences_line(const std::string& unit, const std::string& tolerance, bool view_imposed);

// Reads the whole file at `path` into `content`.
text_read read_preferences_file(const std::string& path, std::string& content);

// Replaces pref.txt at once with `line` and a line end; false when it could not
// be written, leaving the old file as it was.
bool write_preferences_file(const std::string& path, const std::string& line);
