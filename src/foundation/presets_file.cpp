/*
 * Converts between the presets-file text and the lists of sheet and plate sets. parse groups lines
 * into CR-joined records by set name; parse_export first checks and strips the header; text writes
 * the font line and then every record. install copies a parsed file into the Module1 lists and
 * font settings, and the current_ functions rebuild the text from those same globals. store_set
 * and clear_sets edit the lists directly.
 */
#include "foundation/presets_file.h"

#include "foundation/module1.h"
#include "foundation/sheet_record.h"
#include "foundation/text_file.h"

#include <utility>

namespace {

// The spec runs from the first tilde to the next one or to the line's end and is split at commas.
// The first part is the font, a second the style and a third the size; with no third part the size
// is 0.
preset_font read_font_line(const std::string& line) {
    const std::size_t first = line.find('~');
    const std::size_t next = line.find('~', first + 1);
    const std::string spec =
        line.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
    std::vector<std::string> part;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = spec.find(',', start);
        part.push_back(spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    preset_font f;
    f.font = part[0];
    if (part.size() > 1) f.style = part[1];
    f.size = part.size() > 2 ? Module1::to_int(Module1::val(part[2])) : 0;
    return f;
}

bool is_blank_line(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

} // namespace

// A record begins where the set name changes (case ignored) and also at every
// "type" line, so that two neighbouring sets of the same name (the last sheet
// set and the first plate set, say) stay two sets. Blank lines and lines with
// an empty set name belong to no set and are skipped; every record therefore
// has a name and each name list stays as long as its record list.
presets_file presets_file::parse(const std::vector<std::string>& lines) {
    presets_file p;
    std::size_t first_record_line = 0;
    // A font line is recognised only as the first line, wherever "default_font~" stands in it;
    // otherwise the first line already starts the records.
    if (!lines.empty() && Module1::find_ci(lines[0], "default_font~") != std::string::npos) {
        p.font = read_font_line(lines[0]);
        first_record_line = 1;
    }
    std::string name, record;
    bool in_record = false, is_sheet = false;
    const auto finish_record = [&] {
        if (in_record) (is_sheet ? p.sheet_records : p.plate_records).push_back(record);
    };
    for (std::size_t i = first_record_line; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (is_blank_line(line)) continue;
        // The set name is the text before the first colon, or the whole line when it has none.
        std::string n = line.substr(0, line.find(':'));
        if (n.empty()) continue;
        if (in_record && Module1::equals_ci(n, name) &&
            !Module1::equals_ci(sheet_record::split(line).key, "type")) {
            // A following line of the same set is joined with CR, the separator sheet_record uses,
            // so each record is one string holding all its lines.
            record += '\r';
            record += line;
            continue;
        }
        finish_record();
        // The kind comes from the record's first line alone. Its name goes on the list here and
        // its record in finish_record, which keeps the two lists in step.
        is_sheet = sheet_record::is_sheet_line(line);
        (is_sheet ? p.sheet_names : p.plate_names).push_back(n);
        name = std::move(n);
        record = line;
        in_record = true;
    }
    finish_record();
    return p;
}

presets_file presets_file::parse_text(const std::string& content) { return parse(text_lines(content)); }

std::optional<presets_file> presets_file::parse_export(const std::string& content) {
    std::vector<std::string> lines = text_lines(content);
    // The header is compared ignoring case and then removed, so a font line can follow it as the
    // first line of the remaining text.
    if (lines.empty() || !Module1::equals_ci(lines[0], export_header)) return std::nullopt;
    lines.erase(lines.begin());
    return parse(lines);
}

std::vector<std::string> presets_file::drop_reserved_sets() {
    std::vector<std::string> dropped;
    for (auto [names, records] :
         {std::pair{&sheet_names, &sheet_records}, std::pair{&plate_names, &plate_records}}) {
        // i is not advanced after an erase, because the next set has moved into position i. A
        // record is erased only when the list has one at that position.
        for (std::size_t i = 0; i < names->size();) {
            if (!sheet_record::reserved_name((*names)[i])) {
                ++i;
                continue;
            }
            dropped.push_back((*names)[i]);
            names->erase(names->begin() + static_cast<std::ptrdiff_t>(i));
            if (i < records->size()) records->erase(records->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return dropped;
}

std::string presets_file::font_line(const preset_font& f) {
    return "default_font~" + f.font + "," + f.style + "," + std::to_string(f.size);
}

std::string presets_file::text(const preset_font& f, const std::vector<std::string>& sheet_records,
                               const std::vector<std::string>& plate_records) {
    // The font line is always written. Records hold their lines joined by CR, and text_lines
    // splits at CR as well as LF, so reading the file back gives each record line separately and
    // parse joins them again by name.
    std::string out = font_line(f) + '\n';
    for (const auto* records : {&sheet_records, &plate_records})
        for (const std::string& r : *records) out += r + '\n';
    return out;
}

void presets_file::install() const {
    Module1::default_group_name = sheet_names;
    Module1::default_group_val = sheet_records;
    Module1::default_plate_name = plate_names;
    Module1::default_plate_val = plate_records;
    // Without a font line the font settings keep whatever they held before, so a fresh font needs
    // them reset first.
    if (font) {
        Module1::default_font = font->font;
        Module1::default_style = font->style;
        Module1::default_size = font->size;
    }
}

preset_font presets_file::current_font() {
    return {Module1::default_font, Module1::default_style, Module1::default_size};
}

std::string presets_file::current_text() {
    return text(current_font(), Module1::default_group_val, Module1::default_plate_val);
}

// The header line comes first so that parse_export accepts this text.
std::string presets_file::current_export_text() { return std::string(export_header) + '\n' + current_text(); }

namespace Module1 {

bool store_set(bool plate, const std::string& name, const std::string& record) {
    std::vector<std::string>& names = plate ? default_plate_name : default_group_name;
    std::vector<std::string>& records = plate ? default_plate_val : default_group_val;
    // A name is replaced only when a record exists at its position; otherwise the name and record
    // are appended.
    if (const auto at = sheet_record::find(names, name); at && *at < records.size()) {
        records[*at] = record;
        return false;
    }
    names.push_back(name);
    records.push_back(record);
    return true;
}

void clear_sets() {
    default_group_name.clear();
    default_group_val.clear();
    default_plate_name.clear();
    default_plate_val.clear();
}

} // namespace Module1
