/*
 * Holds the single-copy steps that need no document: the padding count, the page plan for each
 * side, and the reading of gutter lists. gutter_in_unit reads one entry: it trims it, finds a
 * leading number with number_end, and converts any unit suffix. gutter_list and gutter_problem
 * apply it to the entries from split_at_commas. The engine pads its page table with blanks_to_fill
 * before passing it to plan_sides, which reads the table from entry 1.
 */
#include "single_copy/single_copy_layout.h"

#include <algorithm>
#include <cstddef>

#include "foundation/module1.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are trimmed.
std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Empty entries are kept, so "5,,10" gives three entries and a trailing comma gives a final empty
// one. Text without a comma gives itself as the only entry.
std::vector<std::string> split_at_commas(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return entries;
        start = comma + 1;
    }
}

// Where the number at the start of `s` ends (a sign, digits, a point and
// digits, at least one digit); 0 when `s` starts with none.
std::size_t number_end(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    // For example, "+.5" ends at 3, "5.mm" ends at 2 with the point counted in the number, and "-"
    // or "." alone give 0.
    return digits == 0 ? 0 : i;
}

} // namespace

long long blanks_to_fill(long long entries, long long cells, bool duplex) {
    const long long per_sheet = cells * (duplex ? 2 : 1);
    // No cells gives no padding, which also avoids a modulo by zero. For example, 7 entries with 4
    // cells in duplex give 8 per sheet, a rest of 7, and 1 blank.
    if (per_sheet <= 0) return 0;
    const long long rest = entries % per_sheet;
    return rest == 0 ? 0 : per_sheet - rest;
}

std::vector<std::vector<int>> plan_sides(const std::vector<int>& p_p, int ocol, int orow, bool duplex,
                                         bool cut_stack) {
    std::vector<std::vector<int>> sides;
    const long long cells = static_cast<long long>(ocol) * orow;
    // With no cells, or no entries past the placeholder, there are no sides.
    if (cells <= 0 || p_p.size() < 2) return sides;
    const long long entries = static_cast<long long>(p_p.size()) - 1;
    // Only whole sides are counted; a padded table divides evenly.
    const long long side_count = entries / cells;
    const int d = duplex ? 2 : 1;
    const auto page = [&](long long entry) {
        // Entries outside 1..entries become blanks.
        return entry >= 1 && entry <= entries ? p_p[static_cast<std::size_t>(entry)] : 0;
    };
    sides.reserve(static_cast<std::size_t>(side_count));
    for (long long s = 1; s <= side_count; ++s) {
        const bool back = duplex && s % 2 == 0;
        std::vector<int> side;
        side.reserve(static_cast<std::size_t>(cells));
        for (int row = 1; row <= orow; ++row) {
            for (int col = 1; col <= ocol; ++col) {
                // A back cell holds what is printed behind the front cell opposite it.
                const long long m = static_cast<long long>(row - 1) * ocol + (back ? ocol - col : col - 1);
                long long entry;
                if (cut_stack) {
                    // In cut-and-stack order, position m on side s gets entry s + m × side_count.
                    // For example, a 2 × 1 simplex job with 4 entries has side 1 holding 1 and 3
                    // and side 2 holding 2 and 4; once cut, the left pile is 1, 2 and the right
                    // pile is 3, 4.
                    entry = s + m * side_count;
                } else {
                    // Otherwise each sheet takes cells × d consecutive entries. In duplex a front
                    // position m gets sheet_start + 1 + 2m, and the back cell behind it gets
                    // sheet_start + 2 + 2m, so every page has the page after it printed behind it.
                    const long long sheet_start = (duplex ? (s - 1) / 2 : s - 1) * cells * d;
                    entry = sheet_start + (back ? 2 : 1) + d * m;
                }
                side.push_back(page(entry));
            }
        }
        sides.push_back(std::move(side));
    }
    return sides;
}

std::vector<double> gutter_list(const std::string& text, int gaps,
                                const std::function<double(const std::string&)>& length) {
    std::vector<double> out;
    if (text.find(',') == std::string::npos || gaps < 1) return out;
    const std::vector<std::string> entries = split_at_commas(text);
    out.reserve(static_cast<std::size_t>(gaps));
    for (int j = 0; j < gaps; ++j) {
        // Gaps past the end of the list reuse its last entry, so "5,10" over three gaps gives 5,
        // 10, 10.
        const std::size_t k = std::min(static_cast<std::size_t>(j), entries.size() - 1);
        out.push_back(length(entries[k]));
    }
    return out;
}

std::optional<std::string> gutter_in_unit(const std::string& entry, const std::string& unit) {
    const std::string text = trimmed(entry);
    // An entry that is empty after trimming is a gutter of 0.
    if (text.empty()) return "0";
    const std::size_t end = number_end(text);
    if (end == 0) return std::nullopt;
    // A bare number is taken to be in unit already and is returned trimmed.
    if (end == text.size()) return text;
    // The length fields' own conversion, so a list entry and a length field
    // given the same text give the same length.
    const std::string suffix = trimmed(text.substr(end));
    if (!Module1::is_unit(suffix)) return std::nullopt;
    return Module1::convert_units(text.substr(0, end) + suffix, unit);
}

std::string gutter_problem(const std::string& caption, const std::string& text, const std::string& unit) {
    for (const std::string& entry : split_at_commas(text))
        if (!gutter_in_unit(entry, unit)) return caption + ": \"" + trimmed(entry) + "\" is not a length.";
    return {};
}
