#include "book/book_plan.h"

#include <algorithm>
#include <cmath>

#include "foundation/module1.h"

namespace tessarin::book {

namespace {

double whole(const std::string& text) { return std::trunc(Module1::val(text)); }

bool is_blank_text(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::size_t find_x(const std::string& s, std::size_t from) {
    const std::size_t at = s.find_first_of("xX", from);
    return at;
}

} // namespace

book_binding binding_mode(const std::string& custom_sec, const std::string& sec_pages) {
    if (!custom_sec.empty()) return book_binding::custom_sections;
    return whole(sec_pages) > 0 ? book_binding::section_sewn : book_binding::saddle_stitch;
}

int saddle_blanks(int n) {
    const int r = n % 4;
    return r == 0 ? 0 : 4 - r;
}

double sewn_blanks(int n, double sec_pages, double min_pages) {
    const double s = std::trunc(sec_pages), m = std::trunc(min_pages);
    if (!(s > 0) || !(m > 0)) return 0;
    const double r = std::fmod(static_cast<double>(n), s);
    const double r2 = std::fmod(r, m);
    return r2 == 0 ? 0 : std::trunc(min_pages - r2);
}

std::string padding_question(double blanks) {
    if (blanks == 1) return "Add a blank page at the end and proceed ?";
    return "Add " + Module1::str(blanks) + " blank pages at the end and proceed ?";
}

void add_blanks(book_pages& t, int count, bool before_last) {
    const double w = t.p_w.size() > 1 ? t.p_w.back() : 0;
    const double h = t.p_h.size() > 1 ? t.p_h.back() : 0;
    for (int k = 0; k < count; ++k) {
        if (before_last && t.p_p.size() > 1)
            t.p_p.insert(t.p_p.end() - 1, 0);
        else
            t.p_p.push_back(0);
        t.p_w.push_back(w);
        t.p_h.push_back(h);
        t.p_r.push_back(0);
    }
}

section_plan plan_saddle_stitch(int positions) { return {{static_cast<double>(positions)}, ""}; }

section_plan plan_section_sewn(int positions, const std::string& sec_pages, const std::string& min_pages,
                               const std::string& odd_sec_no) {
    const double s = Module1::val(sec_pages), m = Module1::val(min_pages), o = Module1::val(odd_sec_no);
    section_plan plan;
    if (!(s >= 1)) return plan; // not section sewn: binding_mode decides before this
    const double full = std::floor(positions / s);
    plan.section_sizes.assign(static_cast<std::size_t>(full), s);
    const double rem = std::trunc(positions - s * full);
    const double k = m > 0 ? std::trunc(std::floor(rem / m)) : 0;

    // The remainder sections stand before the last `odd_sec_no` full
    // sections; with fewer full sections than that they come first.
    const double wanted = std::trunc(full - o);
    const double at = std::clamp(wanted, 0.0, full);
    const bool moved = wanted != at;
    plan.section_sizes.insert(plan.section_sizes.begin() + static_cast<std::ptrdiff_t>(at),
                              static_cast<std::size_t>(k), m);

    if (rem == 0) {
        plan.sec_details = Module1::str(full) + "x" + sec_pages;
        return plan;
    }
    plan.sec_details = Module1::str(moved ? at : full - o) + "x" + sec_pages;
    if (k > 0) plan.sec_details += "," + Module1::str(k) + "x" + min_pages;
    plan.sec_details += "," + (moved ? Module1::str(full - at) : odd_sec_no) + "x" + sec_pages;
    return plan;
}

std::vector<custom_item> custom_items(const std::string& custom_sec) {
    std::vector<custom_item> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = custom_sec.find(',', start);
        const std::string item =
            custom_sec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        custom_item it;
        it.blank = is_blank_text(item);
        const std::size_t x = find_x(item, 0);
        if (x == std::string::npos) {
            it.count_text = item;
        } else {
            it.count_text = item.substr(0, x);
            const std::size_t next = find_x(item, x + 1);
            it.pages_text = item.substr(x + 1, next == std::string::npos ? std::string::npos : next - x - 1);
        }
        items.push_back(it);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

double custom_positions(const std::string& custom_sec) {
    double total = 0;
    for (const custom_item& it : custom_items(custom_sec)) {
        const double count = whole(it.count_text);
        if (count > 0) total += count * Module1::val(it.pages_text);
    }
    return total;
}

section_plan plan_custom_sections(const std::string& custom_sec) {
    section_plan plan;
    plan.sec_details = custom_sec;
    for (const custom_item& it : custom_items(custom_sec)) {
        const double count = whole(it.count_text);
        if (count > 0)
            plan.section_sizes.insert(plan.section_sizes.end(), static_cast<std::size_t>(count),
                                      Module1::val(it.pages_text));
    }
    return plan;
}

page_order order_pages(const std::vector<int>& p_p, const std::vector<double>& section_sizes, bool hor) {
    page_order order;
    const auto page_at = [&p_p](long long position) {
        return position >= 1 && position < static_cast<long long>(p_p.size())
                   ? p_p[static_cast<std::size_t>(position)]
                   : 0;
    };
    double first = 0;
    for (double s : section_sizes) {
        first += 1;
        const double last = s + first - 1;
        order.section_starts.push_back(Module1::to_int(std::trunc(first)));
        long long lo = Module1::to_int64(std::trunc(first));
        long long hi = Module1::to_int64(std::trunc(last));
        for (; lo <= hi; ++lo, --hi) {
            const int a = page_at(lo), b = page_at(hi);
            // Sides alternate faces of a sheet: the parity of the absolute
            // position decides which page stands first.
            const bool odd = lo % 2 != 0;
            order.sides.push_back(odd == hor ? book_side{b, a} : book_side{a, b});
        }
        first = last;
    }
    return order;
}

bool starts_section(const book_side& side, const std::vector<int>& section_starts) {
    const auto found = [&](int page) {
        return std::find(section_starts.begin(), section_starts.end(), page) != section_starts.end();
    };
    return found(side.first) || found(side.second);
}

std::string side_entry(const book_side& side) {
    return std::to_string(side.first) + "," + std::to_string(side.second);
}

bool has_pages(const page_order& order) {
    return std::any_of(order.sides.begin(), order.sides.end(),
                       [](const book_side& s) { return s.first != 0 || s.second != 0; });
}

} // namespace tessarin::book
