// One sheet set or plate set as the presets file keeps it: lines of
// name:key:value joined by CR, the first line "name:type:sheet" or
// "name:type:plate". Nothing is quoted or escaped.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sheet_record {

struct line_fields {
    std::string name, key, value;
};
// The three ":"-fields of one record line; a missing field is empty and a value
// ends at a further ":".
line_fields split(const std::string& line);

struct entry {
    std::string key, value;
};
// The key and value of every line of `record` that belongs to the set `name`
// (name compared ignoring case), in record order. Lines end at CR, LF or CR LF.
std::vector<entry> read(const std::string& record, const std::string& name);

// What the presets window stores for a set: its unit and the texts of its
// fields (the colour by its name).
struct values {
    std::string pref_unit;
    std::string pl_wd, pl_ht, pl_o, pl_g;
    std::string sh_wd, sh_ht, prt_wd, prt_ht;
    std::string bleed, bleed_length, bleed_offset;
    std::string cut_mark_color;

    // A plate set holds a plate width; a sheet set never does.
    bool plate() const { return !pl_wd.empty(); }
};
// The record text: 14 lines in a fixed key order joined by CR, without a CR
// after the last.
std::string write(const std::string& name, const values& v);

// Whether the record's first line marks a sheet set (third field "sheet",
// case ignored); anything else is a plate set.
bool is_sheet_line(const std::string& line);

// A set name the format can carry: not empty, without ":", CR or LF.
bool storable_name(const std::string& name);

// "Custom" in any letter case: the sheet-set menus' own row, so a stored set
// of that name could never be chosen.
bool reserved_name(const std::string& name);

// The position of the first of `names` equal to `name` ignoring case.
std::optional<std::size_t> find(const std::vector<std::string>& names, const std::string& name);

} // namespace sheet_record
