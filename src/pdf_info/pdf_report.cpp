/*
 * Turns page_data into the inspector's text: the report, the page-box rows and a plain job text
 * combining both. report_has_table chooses between a two-line summary, with one size, rotation and
 * count, and a per-page table, which is used only when rotations differ or sizes read differently
 * at three decimals in the unit in force. The report breaks lines with '\r', and job_text turns
 * them into '\n' and appends the box rows below a "--" line. A single table of label and member
 * pointer drives the five box kinds in a fixed order.
 */
#include "pdf_info/pdf_report.h"

#include <cmath>

#include "foundation/module1.h"

namespace tessarin::pdf_info {

namespace {

// A length in points as the report shows it: in the unit in force, 3 decimals.
std::string length(double points) { return Module1::convert_unitsd(Module1::str(points) + "pt", 3); }

// Rotation shown as whole degrees through Module1::to_int.
std::string degrees(double rotation) { return std::to_string(Module1::to_int(rotation)); }

struct box_list {
    const char* label;
    // A member pointer, so one loop reads all five box lists of a page_data in the order Media,
    // Crop, Art, Trim, Bleed.
    const std::vector<std::optional<pdf_rect>> page_data::*boxes;
};

const box_list box_lists[] = {
    {"Media Box", &page_data::mediabox}, {"Crop Box", &page_data::cropbox},   {"Art Box", &page_data::artbox},
    {"Trim Box", &page_data::trimbox},   {"Bleed Box", &page_data::bleedbox},
};

// Whether some page reads as a different size from page 1's. Sizes met
// through different user units differ in the last bits of a double; pages
// that read alike are one size, not a table of identical rows.
bool sizes_differ_as_shown(const page_data& data) {
    // Without diff_size, or with lists too short to hold page 1, nothing can differ.
    if (!data.diff_size || data.pg_w.size() < 2 || data.pg_h.size() != data.pg_w.size()) return false;
    const std::string width = length(data.pg_w[1]), height = length(data.pg_h[1]);
    // Compares formatted text, not numbers: 612 pt and 612.0000001 pt both read the same at 3
    // decimals, so they make no table.
    for (std::size_t i = 2; i < data.pg_w.size(); ++i)
        if (length(data.pg_w[i]) != width || length(data.pg_h[i]) != height) return true;
    return false;
}

} // namespace

bool report_has_table(const page_data& data) {
    // A table needs at least one page and either a rotation difference or a size that reads
    // differently.
    return data.page_count >= 1 && (data.diff_rot || sizes_differ_as_shown(data));
}

std::string report_text(const page_data& data) {
    // No pages, or no rotation for page 1, gives an empty report.
    if (data.page_count < 1 || data.pg_r.size() < 2) return {};
    const std::string& unit = Module1::pref_unit;
    if (!report_has_table(data))
        return "Page Size : " + length(data.max_wd) + " x " + length(data.max_ht) + " " + unit +
               "     Rotation : " + degrees(data.pg_r[1]) +
               "\r\rPage Count : " + std::to_string(data.page_count);

    std::string text = "Page Size - Min : " + length(data.min_wd) + " x " + length(data.min_ht) + " " + unit +
                       "     Max : " + length(data.max_wd) + " x " + length(data.max_ht) + " " + unit +
                       "\rPage Count : " + std::to_string(data.page_count);
    if (data.diff_rot) text += "     Different Page Orientation";
    text += "\r\rPage\tSize (" + unit + ")";
    if (data.diff_rot) text += " & Orientation";
    text += "\r";
    // Capped by the size list as well as the count: page_count 5 with only 3 pages in pg_w lists 3
    // rows.
    const std::size_t pages = std::min(static_cast<std::size_t>(data.page_count), data.pg_w.size() - 1);
    for (std::size_t i = 1; i <= pages; ++i) {
        text += std::to_string(i) + "\t\t" + length(data.pg_w[i]) + " x " + length(data.pg_h[i]);
        // The orientation column appears only when rotations differ.
        if (data.diff_rot) text += "\t" + degrees(data.pg_r[i]);
        text += "\r";
    }
    return text;
}

std::vector<bbox_row> bbox_rows(const page_data& data, const std::string& page_no) {
    int first = 1, last = data.pc;
    // An empty page_no means every page; otherwise the number is truncated, so "2.7" lists page 2
    // only.
    if (!page_no.empty()) first = last = Module1::to_int(std::trunc(Module1::val(page_no)));
    // A page outside 1..pc gives no rows; with pc 0 and an empty page_no the loop below runs zero
    // times.
    if (first < 1 || last > data.pc) return {};

    std::vector<bbox_row> rows;
    for (int p = first; p <= last; ++p) {
        const std::size_t k = static_cast<std::size_t>(p - 1);
        for (const box_list& list : box_lists) {
            const auto& boxes = data.*list.boxes;
            // A page without this box, or beyond the list, contributes no row for it.
            if (k >= boxes.size() || !boxes[k]) continue;
            const pdf_rect& r = *boxes[k];
            // Width and height come from the corners: a media box with left 0, bottom 0, right
            // 612, top 792 gives 0, 0, 612, 792 points shown in the preferred unit.
            rows.push_back({list.label, std::to_string(p), Module1::pref_units_string(r.left),
                            Module1::pref_units_string(r.bottom),
                            Module1::pref_units_string(r.right - r.left),
                            Module1::pref_units_string(r.top - r.bottom)});
        }
        // A blank row ends every page's block, the last page's included.
        rows.push_back({});
    }
    return rows;
}

std::string job_text(const page_data& data, const std::string& page_no) {
    std::string text = report_text(data);
    for (char& c : text)
        if (c == '\r') c = '\n';
    // The "--" line always separates the report from the box rows; an empty report leaves the text
    // starting with it.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += "--";
    for (const bbox_row& row : bbox_rows(data, page_no)) {
        text += '\n';
        // Cells are joined by tabs, one row per line.
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
    }
    return text;
}

} // namespace tessarin::pdf_info
