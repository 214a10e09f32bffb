// What the book engines draw on a sheet side after its pages: the section
// marker on the spine, the description line, the cut marks and the external
// cut marks. The "Ver" marks are the "Hor" marks with x and y exchanged.
#include <array>

#include "book/book_engine.h"
#include "foundation/module1.h"
#include "imposition/frame_helpers.h"

namespace tessarin::book {

namespace {

using imposition::detail::pdf;
using imposition::detail::stroke_color;

using segment = std::array<double, 4>; // x0, y0, x1, y1 of a "Hor" sheet

// Adds the segments to the path, x and y exchanged for a "Ver" sheet.
void add_segments(const std::vector<segment>& segments, bool hor) {
    for (const segment& s : segments) {
        if (hor) {
            pdf().move_to(s[0], s[1]);
            pdf().line_to(s[2], s[3]);
        } else {
            pdf().move_to(s[1], s[0]);
            pdf().line_to(s[3], s[2]);
        }
    }
}

} // namespace

void book_engine::section_marker(const book_side& side) {
    if (!bs.sec_mark || !starts_section(side, section_starts)) return;
    pdf().set_line_width(length(bs.sm_width));
    if (!Module1::equals_ci(bs.scut_color, "None")) stroke_color(bs.scut_color);
    if (hor) {
        pdf().move_to(sheet_w / 2, marker_offset);
        pdf().line_to(sheet_w / 2, marker_offset + marker_step);
    } else {
        pdf().move_to(marker_offset, sheet_h / 2);
        pdf().line_to(marker_offset + marker_step, sheet_h / 2);
    }
    pdf().stroke_path();
    marker_offset += marker_step;
}

void book_engine::marks(const book_side& side) {
    if (starts_section(side, section_starts)) {
        ++section_no;
        sheet_no = 0;
    }
    ++sheet_no;

    const Module1::cmyk_color text_color = Module1::read_color(bs.cut_color);
    pdf().set_font(Module1::default_font, 7);
    pdf().set_fill_color(text_color.c, text_color.m, text_color.y, text_color.k);
    pdf().write_text(b + Module1::val(Module1::mm(2)), -8,
                     description + "     Section : " + std::to_string(section_no) +
                         "   Sheet : " + std::to_string(sheet_no));

    // In "Hor" terms: the sheet runs `far` across the spine and `along` up
    // it, the fold at `f`; a "Ver" sheet exchanges x and y.
    const double d = Module1::val(Module1::mm(1));
    const double f = half;
    const double far = 2 * half;
    const double along = hor ? H : W;

    // Cut marks: trim lines and fold beyond the sheet's ends, then the trim
    // lines beyond its sides.
    const std::vector<segment> cut = {
        {b, -d, b, -2 * d},
        {f, -d, f, -2 * d},
        {far - b, -d, far - b, -2 * d},
        {b, along + d, b, along + 2 * d},
        {f, along + d, f, along + 2 * d},
        {far - b, along + d, far - b, along + 2 * d},
        {-d, b, -2 * d, b},
        {-d, along - b, -2 * d, along - b},
        {far + d, b, far + 2 * d, b},
        {far + d, along - b, far + 2 * d, along - b},
    };
    stroke_color(bs.cut_color);
    add_segments(cut, hor);
    pdf().set_line_width(0.5);
    pdf().stroke_path();

    if (!bs.ecut_marks) return;
    // An L at each corner of the extra space and a tick at each end of the
    // fold; the external marks are a stroke of their own, in their own colour.
    const std::vector<segment> ext = {
        {-E, -E, -E, -E + d},
        {f, -E, f, -E + d},
        {-E, -E, -E + d, -E},
        {-E, along + E, -E + d, along + E},
        {f, along + E, f, along + E - d},
        {-E, along + E, -E, along + E - d},
        {far + E, -E, far + E, -E + d},
        {far + E, -E, far + E - d, -E},
        {far + E, along + E, far + E, along + E - d},
        {far + E, along + E, far + E - d, along + E},
    };
    // A "Ver" sheet goes round its corners in another order.
    static constexpr std::array<std::size_t, 10> ver_order = {2, 0, 1, 6, 7, 3, 5, 4, 8, 9};
    std::vector<segment> ordered;
    for (std::size_t k = 0; k < ext.size(); ++k) ordered.push_back(ext[hor ? k : ver_order[k]]);
    stroke_color(bs.ecut_color);
    add_segments(ordered, hor);
    pdf().set_line_width(0.5);
    pdf().stroke_path();
}

} // namespace tessarin::book
