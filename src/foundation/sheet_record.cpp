/*
 * Splits and builds the CR-joined record text of one sheet or plate set. split cuts a line into
 * name, key and value, and read uses it to gather the entries of one named set. write produces a
 * record in a fixed key order, and the remaining functions test record lines and set names.
 */
#include "foundation/sheet_record.h"

#include "foundation/module1.h"

namespace sheet_record {

line_fields split(const std::string& line) {
    std::string part[3];
    std::size_t from = 0;
    // At most three fields are taken; once no colon is left, from moves past the end so the later
    // fields stay empty. "A4:bleed" gives "A4", "bleed" and "", while "A4:k:v:w" gives the value
    // "v".
    for (int i = 0; i < 3 && from <= line.size(); ++i) {
        const std::size_t colon = line.find(':', from);
        part[i] = line.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        from = colon == std::string::npos ? line.size() + 1 : colon + 1;
    }
    return {part[0], part[1], part[2]};
}

std::vector<entry> read(const std::string& record, const std::string& name) {
    std::vector<entry> entries;
    for (const std::string& line : Module1::split_line(record)) {
        line_fields f = split(line);
        // The type line matches too and comes back as the entry with key "type".
        if (Module1::equals_ci(f.name, name)) entries.push_back({std::move(f.key), std::move(f.value)});
    }
    return entries;
}

std::string write(const std::string& name, const values& v) {
    const std::pair<const char*, const std::string*> rows[] = {{"pref_unit", &v.pref_unit},
                                                               {"pl_wd", &v.pl_wd},
                                                               {"pl_ht", &v.pl_ht},
                                                               {"pl_o", &v.pl_o},
                                                               {"pl_g", &v.pl_g},
                                                               {"sh_wd", &v.sh_wd},
                                                               {"sh_ht", &v.sh_ht},
                                                               {"prt_wd", &v.prt_wd},
                                                               {"prt_ht", &v.prt_ht},
                                                               {"bleed", &v.bleed},
                                                               {"bleed_length", &v.bleed_length},
                                                               {"bleed_offset", &v.bleed_offset},
                                                               {"cut_mark_color", &v.cut_mark_color}};
    // The kind line comes first and every row after it starts with CR, so no CR follows the last
    // row. For example, a sheet set "A4" begins with "A4:type:sheet", then CR and "A4:pref_unit:".
    std::string text = name + (v.plate() ? ":type:plate" : ":type:sheet");
    for (const auto& [key, value] : rows) text += '\r' + name + ':' + key + ':' + *value;
    return text;
}

bool is_sheet_line(const std::string& line) { return Module1::equals_ci(split(line).value, "sheet"); }

bool storable_name(const std::string& name) {
    // A colon would end the name early in split, and CR or LF would break the record into separate
    // lines.
    return !name.empty() && name.find_first_of(":\r\n") == std::string::npos;
}

bool reserved_name(const std::string& name) { return Module1::equals_ci(name, "Custom"); }

std::optional<std::size_t> find(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Module1::equals_ci(names[i], name)) return i;
    return std::nullopt;
}

} // namespace sheet_record
