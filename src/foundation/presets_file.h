// The presets file defaults.txt and its exported form: a font line
// "default_font~font,style,size", then the record of every sheet set and of
// every plate set (see sheet_record.h), each followed by a line end. The
// exported file has the header line "VANTREL Defaults" before that.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct preset_font {
    std::string font, style;
    int size = 0;
};

class presets_file {
public:
    static constexpr const char* export_header = "VANTREL Defaults";

    std::optional<preset_font> font; // set when the first line is a font line
    std::vector<std::string> sheet_names, sheet_records;
    std::vector<std::string> plate_names, plate_records;

    // Reads presets-file lines (see text_lines): an optional font line, then
    // the records, grouped by set name.
    static presets_file parse(const std::vector<std::string>& lines);
    static presets_file parse_text(const std::string& content);
    // The exported form; nothing when the first line is not the header.
    static std::optional<presets_file> parse_export(const std::string& content);

    static std::string font_line(const preset_font& f);
    // The whole file as save writes it.
    static std::string text(const preset_font& f, const std::vector<std::string>& sheet_records,
                            const std::vector<std::string>& plate_records);

    // Takes out every set with a reserved name (see sheet_record::reserved_name)
    // and gives their names, sheet sets first.
    std::vector<std::string> drop_reserved_sets();

    // ---- the presets in Module1 ----------------------------------------------
    // The four lists take this file's sets; the font settings change only when
    // the file has a font line.
    void install() const;
    static preset_font current_font();
    // defaults.txt, or the exported form, from the presets held now.
    static std::string current_text();
    static std::string current_export_text();
};

namespace Module1 {
// Stores a set under `name`: replaces the record of the first set of that kind
// bearing the name (case ignored; the stored name keeps its text), or appends
// name and record. True when appended.
bool store_set(bool plate, const std::string& name, const std::string& record);
// Empties the four set lists.
void clear_sets();
} // namespace Module1
