// Corner dots (OPA) and L marks at the corners of a sheet.
#include "imposition/engine_frame.h"

#include "foundation/module1.h"
#include "imposition/frame_helpers.h"

namespace tessarin::imposition {

using detail::pdf;

void engine_frame::draw_opa() {
    const double W = length(fs.sh_wd);
    const double H = length(fs.sh_ht);
    const double S = length(fs.s_margin);
    const double T = length(fs.t_margin);
    // The dot radius is half the typed diameter. Each centre sits r inside the side margin S and
    // the top margin T, so every dot touches both margin lines at its corner. Index k runs through
    // the corners as (S,T), (W−S,T), (S,H−T), (W−S,H−T).
    const double r = Module1::to_points(Module1::val(fs.opa_dia) / 2, unit);
    const double cx[4] = {S + r, W - S - r, S + r, W - S - r};
    const double cy[4] = {T + r, T + r, H - T - r, H - T - r};
    if (fs.opa) {
        const double m = length(fs.w_margin);
        // With a positive margin, a disc of radius r + m is filled first in 0,0,0,0 under each
        // dot. The dot drawn over it then keeps a ring m wide around it.
        if (m > 0) {
            pdf().set_fill_color(0, 0, 0, 0);
            for (int k = 0; k < 4; ++k) pdf().draw_circle(cx[k], cy[k], r + m, fill_even_odd);
        }
        pdf().set_fill_color(0, 0, 0, 1);
        for (int k = 0; k < 4; ++k) pdf().draw_circle(cx[k], cy[k], r, fill_even_odd);
    }
    if (fs.lmark) {
        pdf().set_stroke_color(0, 0, 0, 1);
        // Each L arm is one dot diameter long and runs from the margin corner toward the sheet's
        // inside. All eight arms form one path, stroked once at the end.
        const double a = 2 * r;
        const double corner_x[4] = {S, W - S, S, W - S};
        const double corner_y[4] = {T, T, H - T, H - T};
        const double dir_x[4] = {1, -1, 1, -1};
        const double dir_y[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            pdf().move_to(corner_x[k], corner_y[k]);
            pdf().line_to(corner_x[k] + dir_x[k] * a, corner_y[k]);
            pdf().move_to(corner_x[k], corner_y[k]);
            pdf().line_to(corner_x[k], corner_y[k] + dir_y[k] * a);
        }
        pdf().stroke_path();
    }
}

} // namespace tessarin::imposition
