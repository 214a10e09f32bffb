// A new output sheet, its centre lines, the job description and one placed copy.
#include "imposition/engine_frame.h"

#include "foundation/module1.h"
#include "imposition/frame_helpers.h"

namespace tessarin::imposition {

using detail::file_name;
using detail::pdf;
using detail::stroke_color;

bool engine_frame::new_sheet(double w, double h, const std::string& too_small) {
    // The negated test also refuses NaN; a side under 1 aborts with the caller's message before
    // any page is appended.
    if (!(w >= 1 && h >= 1)) return abort_pdf(too_small);
    pdf().append();
    pdf().set_color_space(color_space_cmyk);
    pdf().set_page_width(w);
    pdf().set_page_height(h);
    return true;
}

void engine_frame::draw_sheet_marks(double w, double h, int cols, int rows, bool draw,
                                    const std::string& color) {
    if (!draw) return;
    stroke_color(color);
    // cols − 1 lines divide the whole sheet evenly, regardless of the grid: 3 columns on width 300
    // draw lines at 100 and 200.
    for (int k = 1; k < cols; ++k) {
        const double x = (w / cols) * k;
        pdf().move_to(x, 0);
        pdf().line_to(x, h);
        pdf().stroke_path();
    }
    for (int k = 1; k < rows; ++k) {
        const double y = (h / rows) * k;
        pdf().move_to(0, y);
        pdf().line_to(w, y);
        pdf().stroke_path();
    }
}

std::string engine_frame::fill_name_and_date(const std::string& text, const std::string& file) {
    using Module1::replace_all_ci;
    // "[filename]" is replaced first, then "[date]", each without regard to letter case.
    return replace_all_ci(replace_all_ci(text, "[filename]", file), "[date]", Module1::current_date_string());
}

std::string engine_frame::fill_placeholders(const std::string& text, const std::string& file, long long page,
                                            long long page_count) {
    using Module1::replace_all_ci;
    // "[page]" does not match inside "[pageof]", so the order is harmless; page 3 of 10 gives "3
    // of 10".
    std::string s = replace_all_ci(fill_name_and_date(text, file), "[page]", std::to_string(page));
    return replace_all_ci(s, "[pageof]", std::to_string(page) + " of " + std::to_string(page_count));
}

void engine_frame::write_job_desc(const std::string& text, double size, double x, double y, bool turned) {
    pdf().set_font(Module1::default_font, size);
    // The saved state keeps the translation and rotation from leaking into later drawing.
    pdf().save_graphic_state();
    pdf().translate_coords(x, y);
    if (turned) pdf().rotate_coords(90, 0, 0);
    pdf().set_fill_color(0, 0, 0, 1);
    pdf().write_text(0, 0, text);
    pdf().restore_graphic_state();
}

void engine_frame::job_description(long long page, long long page_count, double size) {
    if (fs.job_desc.empty()) return;
    const double offset = Module1::val(Module1::mm(5));
    // Right edge of the grid: left margin, all cell widths and the gaps between them. The text
    // starts 5 mm right of it and 5 mm above the bottom margin.
    const double right = plm + ocol * cw + (ocol - 1.0) * ogx;
    write_job_desc(fill_placeholders(fs.job_desc, file_name(pdf_in), page, page_count), size, right + offset,
                   pbm + offset);
}

void engine_frame::place_cell(pdf_template t, double x, double y, int column, int row, double w, double h,
                              const std::vector<int>& turns) {
    pdf().save_graphic_state();
    pdf().translate_coords(x, y);
    // Each turn is applied in order inside the saved state, so none of them outlives this cell.
    for (int turn : turns) Module1::page_rotate(turn, w, h);
    pdf().place_template(t, 0, 0, w, h);
    pdf().restore_graphic_state();
    // Cut marks are drawn after the restore; draw_cut_marks sets up its own translation.
    if (fs.cut_marks) draw_cut_marks(x, y, column, row);
}

} // namespace tessarin::imposition
