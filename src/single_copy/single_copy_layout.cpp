#include "single_copy/single_copy_layout.h"

#include <algorithm>
#include <cstddef>

long long blanks_to_fill(long long entries, long long cells, bool duplex) {
    const long long per_sheet = cells * (duplex ? 2 : 1);
    if (per_sheet <= 0) return 0;
    const long long rest = entries % per_sheet;
    return rest == 0 ? 0 : per_sheet - rest;
}

std::vector<std::vector<int>> plan_sides(const std::vector<int>& p_p, int ocol, int orow, bool duplex,
                                         bool cut_stack) {
    std::vector<std::vector<int>> sides;
    const long long cells = static_cast<long long>(ocol) * orow;
    if (cells <= 0 || p_p.size() < 2) return sides;
    const long long entries = static_cast<long long>(p_p.size()) - 1;
    const long long side_count = entries / cells;
    const int d = duplex ? 2 : 1;
    const auto page = [&](long long entry) {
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
                    entry = s + m * side_count;
                } else {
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
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out.reserve(static_cast<std::size_t>(gaps));
    for (int j = 0; j < gaps; ++j) {
        const std::size_t k = std::min(static_cast<std::size_t>(j), entries.size() - 1);
        out.push_back(length(entries[k]));
    }
    return out;
}
