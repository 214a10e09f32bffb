/*
 * Planning steps for the book engines: reading the section fields, choosing the binding, counting
 * and inserting blank pages, splitting positions into sections with a report text, pairing
 * positions into sheet sides, and checking that each file page lands exactly once. The page table
 * is indexed from 1 with slot 0 unused, and a blank is a position holding page 0. order_pages
 * walks the section sizes from position 1 upward.
 */
#include "book/book_plan.h"

#include <algorithm>
#include <cmath>

#include "foundation/module1.h"

namespace tessarin::book {

namespace {

// Empty text, or text of only spaces and tabs, counts as blank.
bool is_blank_text(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::size_t find_x(const std::string& s, std::size_t from) {
    const std::size_t at = s.find_first_of("xX", from);
    return at;
}

} // namespace

// Reads the number and drops its fraction toward zero: "2.9" gives 2, "-1.5" gives -1.
double section_count(const std::string& text) { return std::trunc(Module1::val(text)); }

section_fields read_section_fields(const std::string& sec_pages, const std::string& min_pages,
                                   const std::string& odd_sec_no, const std::string& custom_sec) {
    section_fields f;
    // Any non-empty custom text, even spaces alone, selects custom sections over the other fields.
    f.custom = !custom_sec.empty();
    if (f.custom) f.items = custom_items(custom_sec);
    f.sec_pages = section_count(sec_pages);
    f.min_pages = section_count(min_pages);
    f.odd_sec_no = section_count(odd_sec_no);
    return f;
}

book_binding binding_mode(const section_fields& f) {
    if (f.custom) return book_binding::custom_sections;
    return f.sec_pages > 0 ? book_binding::section_sewn : book_binding::saddle_stitch;
}

// Pads to a multiple of four: 10 pages give 2 blanks, 12 give none.
int saddle_blanks(int n) {
    const int r = n % 4;
    return r == 0 ? 0 : 4 - r;
}

// Pads the last partial section to a multiple of the minimum: 50 pages in 16-page sections,
// minimum 4, gives 50 mod 16 = 2, 2 mod 4 = 2, so 2 blanks. A zero, negative or unreadable field
// gives none.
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

// Blanks take the last entry's size, or 0 when only slot 0 is there; before_last keeps the file's
// last page in the last position.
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

// One section holding every position, with no report.
section_plan plan_saddle_stitch(int positions) { return {{static_cast<double>(positions)}, ""}; }

section_plan plan_section_sewn(int positions, const section_fields& f) {
    const double s = f.sec_pages, m = f.min_pages, o = f.odd_sec_no;
    section_plan plan;
    if (!(s >= 1)) return plan; // not section sewn: binding_mode decides before this
    // 56 positions, 16 per section, minimum 4, odd_sec_no 1: full = 3, rem = 8, k = 2, at = 2,
    // giving sizes 16,16,4,4,16 and the report 2x16,2x4,1x16.
    const double full = std::floor(positions / s);
    plan.section_sizes.assign(static_cast<std::size_t>(full), s);
    const double rem = positions - s * full;
    // With no minimum, no remainder sections are made from rem.
    const double k = m > 0 ? std::floor(rem / m) : 0;

    // The remainder sections stand before the last `odd_sec_no` full
    // sections; with fewer full sections than that they come first.
    const double at = std::clamp(full - o, 0.0, full);
    plan.section_sizes.insert(plan.section_sizes.begin() + static_cast<std::ptrdiff_t>(at),
                              static_cast<std::size_t>(k), m);

    const std::string sections = "x" + Module1::str(s);
    // Without a remainder the report is one group, as in 3x16.
    if (rem == 0) {
        plan.sec_details = Module1::str(full) + sections;
        return plan;
    }
    plan.sec_details = Module1::str(at) + sections;
    if (k > 0) plan.sec_details += "," + Module1::str(k) + "x" + Module1::str(m);
    plan.sec_details += "," + Module1::str(full - at) + sections;
    return plan;
}

// Splits on commas; each item is a count, an x and a page count, as in "2x16,1x8". An item without
// x sets only its count; empty text gives one blank item.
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
        it.count = section_count(item.substr(0, x));
        if (x != std::string::npos) {
            // Text after a second x is ignored: "2x16x4" reads as 2x16.
            const std::size_t next = find_x(item, x + 1);
            it.pages = section_count(
                item.substr(x + 1, next == std::string::npos ? std::string::npos : next - x - 1));
        }
        items.push_back(it);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// Only items with a positive count add to the total.
double custom_positions(const section_fields& f) {
    double total = 0;
    for (const custom_item& it : f.items)
        if (it.count > 0) total += it.count * it.pages;
    return total;
}

section_plan plan_custom_sections(const section_fields& f) {
    section_plan plan;
    for (const custom_item& it : f.items) {
        // Blank items stay out of the report; items with a count of zero or less appear in it but
        // add no sections.
        if (it.blank) continue;
        plan.sec_details +=
            (plan.sec_details.empty() ? "" : ",") + Module1::str(it.count) + "x" + Module1::str(it.pages);
        if (it.count > 0)
            plan.section_sizes.insert(plan.section_sizes.end(), static_cast<std::size_t>(it.count), it.pages);
    }
    return plan;
}

// Each section takes the next run of positions and pairs its outermost remaining ones from both
// ends. A 4-page section from position 1 in "Hor": lo = 1 is odd, so the first side is {4,1}, then
// lo = 2 gives {2,3}.
page_order order_pages(const std::vector<int>& p_p, const std::vector<double>& section_sizes, bool hor) {
    page_order order;
    // Positions outside the table read as page 0, an empty half.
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
        // An odd size ends on lo == hi, a side holding one position twice, which placement_problem
        // then reports for a file page.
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

// Duplicates are returned before any missing pages, the lowest duplicate first; blanks and numbers
// beyond the file are not counted. Missing pages are named as one range, so 5 and 9 missing reads
// "Pages 5 to 9".
std::string placement_problem(const page_order& order, int pages) {
    // A negative count is treated as 0, leaving only slot 0.
    std::vector<int> times(static_cast<std::size_t>(std::max(pages, 0)) + 1, 0);
    for (const book_side& side : order.sides)
        for (int page : {side.first, side.second})
            if (page >= 1 && page <= pages) ++times[static_cast<std::size_t>(page)];
    int first_missing = 0, last_missing = 0;
    for (int page = 1; page <= pages; ++page) {
        const int t = times[static_cast<std::size_t>(page)];
        if (t > 1) return "Page " + std::to_string(page) + " would stand in the book more than once.";
        if (t == 0) {
            if (first_missing == 0) first_missing = page;
            last_missing = page;
        }
    }
    if (first_missing == 0) return {};
    const std::string which = first_missing == last_missing ? "Page " + std::to_string(first_missing)
                                                            : "Pages " + std::to_string(first_missing) +
                                                                  " to " + std::to_string(last_missing);
    return which + " would be left out of the book: the sections hold fewer pages than the file.";
}

} // namespace tessarin::book
