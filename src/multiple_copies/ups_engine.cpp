/*
 * Writes the multiple-copies PDF, one output sheet per input page, each holding a grid of that
 * page's copies. write_pdf runs inside run_job and copies the settings into js before anything
 * reads them. It checks every page's size, then for each page fits a grid, opens a sheet, draws
 * marks and the description, and hands the cells to fill_sheet. fill_sheet picks the front or back
 * side and each copy's turns.
 */
#include "multiple_copies/ups_engine.h"

#include "foundation/module1.h"

namespace tessarin::multiple_copies {

bool ups_engine::write_pdf(const job_settings& settings, const std::string& input, job_observer& observer) {
    return run_job(settings, input, observer, [&] {
        js = settings;
        if (!prepare_output("_ups.pdf")) return false;
        const int n = open_input();
        if (n < 0) return false;
        const auto pairs = [this](int i, double w, double h) {
            // With duplex off every page passes; check_page_pairs judges page i only when duplex
            // is on.
            return !js.duplex || check_page_pairs(i, w, h);
        };
        if (!read_page_sizes(n, pairs)) return false;
        compute_sheet_area(2);

        caption("Laying out pages.");
        obs->set_progress(0);
        obs->set_progress_maximum(n);
        obs->show_progress(true);
        const double desc_size = Module1::val(js.job_desc_size);
        for (int i = 1; i <= n; ++i) {
            obs->set_progress(i);
            const pdf_template t = Module1::shared_pdf().import_page(i);
            // The grid is fitted again for each page because pages keep their own sizes; a failed
            // fit ends the run.
            if (!fit_grid(p_w[i], p_h[i], grid_rules{})) return false;
            if (total > max_cells_per_sheet) return abort_pdf("Too many copies for one sheet.");
            place_grid(true);
            if (!new_sheet(osx, osy)) return false;
            draw_sheet_marks(osx, osy, ocol, orow, js.sheet_centre, js.cut_mark_color);
            job_description(i, n, desc_size);
            fill_sheet(i, t, p_w[i], p_h[i], p_r[i]);
            if (js.opa || js.lmark) draw_opa();
            yield();
        }
        return finish_pdf("Writing PDF.");
    });
}

void ups_engine::fill_sheet(int page, pdf_template t, double w, double h, int rotation) {
    if (rotation > 0) t = Module1::shared_pdf().rotate_template(t, rotation);
    const bool back = page % 2 == 0 && js.duplex;
    const bool flipped = page % 2 == 0 && js.flip_back;
    const bool upright = pmode.upright();
    fb = back ? imposition::sheet_side::back : imposition::sheet_side::front;

    std::vector<int> turns;
    for (int row = 1; row <= orow; ++row) {
        const double y = pbm + (row - 1) * (ch + ogy);
        for (int column = 1; column <= ocol; ++column) {
            const double step = (column - 1) * (cw + ogx);
            // Backs count columns from the sheet's right edge. With osx 320, plm 5, cw 100 and ogx
            // 4, column 2 sits at 320−5−100−104 = 111 on a back, not 109.
            const double x = back ? osx - plm - cw - step : plm + step;
            turns.clear();
            if (upright) {
                if (flipped) turns.push_back(180);
            } else {
                turns.push_back(flipped ? 270 : 90);
            }
            // Head-to-head gives every second row of an upright grid, or every second column of a
            // turned grid, an extra half turn.
            if (js.head && (upright ? row : column) % 2 == 0) turns.push_back(180);
            place_cell(t, x, y, column, row, w, h, turns);
            yield();
        }
        yield();
    }
}

} // namespace tessarin::multiple_copies
