// Start-up reader of the presets file: the default font line and the sheet and
// plate sets, each set kept as its name and its record text (its lines joined
// by CR).
#include "foundation/module1.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace Module1 {

namespace {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        data.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return data;
}

// Lines ended by CR, LF or CR LF; a final line end adds no empty line.
std::vector<std::string> file_lines(const std::string& data) {
    std::vector<std::string> lines = split_line(data);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string field(const std::string& line, int index) // ":"-separated, 0-based
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        std::size_t colon = line.find(':', start);
        if (colon == std::string::npos) return {};
        start = colon + 1;
    }
    return line.substr(start, line.find(':', start) - start);
}

bool is_blank_line(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

void read_font_line(const std::string& line) {
    std::size_t first = line.find('~');
    std::size_t next = line.find('~', first + 1);
    std::string spec =
        line.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
    std::vector<std::string> part;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = spec.find(',', start);
        part.push_back(spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    default_font = part[0];
    default_style = part.size() > 1 ? part[1] : std::string();
    default_size = part.size() > 2 ? to_int(val(part[2])) : 0;
}

} // namespace

// A record begins where the set name changes (case ignored) and also at every
// "type" line, so that two neighbouring sets of the same name (the last sheet
// set and the first plate set, say) stay two sets. Blank lines and lines with
// an empty set name belong to no set and are skipped; every record therefore
// has a name and each name list stays as long as its record list.
void scan_defaults() {
    default_group_name.clear();
    default_group_val.clear();
    // Re-reading must not double the plate sets either.
    default_plate_name.clear();
    default_plate_val.clear();

    const std::filesystem::path path(defaults_folder);
    std::error_code ec;
    if (defaults_folder.empty() || !std::filesystem::exists(path, ec)) return;
    std::optional<std::string> data = read_whole_file(path);
    if (!data) {
        msg_box("Unable to open defaults folder");
        return;
    }

    default_font.clear();
    default_style.clear();
    default_size = 10;

    std::vector<std::string> lines = file_lines(*data);
    std::size_t first_record_line = 0;
    if (!lines.empty() && find_ci(lines[0], "default_font~") != std::string::npos) {
        read_font_line(lines[0]);
        first_record_line = 1;
    }

    std::string name;
    std::string record;
    bool in_record = false, is_sheet = false;
    auto finish_record = [&] {
        if (in_record) (is_sheet ? default_group_val : default_plate_val).push_back(record);
    };
    for (std::size_t i = first_record_line; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (is_blank_line(line)) continue;
        std::string n = line.substr(0, line.find(':'));
        if (n.empty()) continue;
        if (in_record && equals_ci(n, name) && !equals_ci(field(line, 1), "type")) {
            record += '\r';
            record += line;
            continue;
        }
        finish_record();
        is_sheet = equals_ci(field(line, 2), "sheet");
        (is_sheet ? default_group_name : default_plate_name).push_back(n);
        name = n;
        record = line;
        in_record = true;
    }
    finish_record();
}

} // namespace Module1
