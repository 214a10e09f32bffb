// Cut and fold marks of one cell.
#include "imposition/engine_frame.h"

#include <algorithm>

#include "foundation/module1.h"
#include "imposition/frame_helpers.h"

namespace tessarin::imposition {

using detail::pdf;
using detail::stroke_color;

namespace {

// A typed fold count is not limited by the cell; past this a run would only
// grind through marks nobody could tell apart.
constexpr int max_folds = 1000;

} // namespace

void engine_frame::draw_cut_marks(double x, double y, int column, int row) {
    stroke_color(fs.cut_mark_color);
    const bool upright = pmode.upright();
    const int side_count = std::clamp(count(upright ? fs.fold_v : fs.fold_h), 0, max_folds);
    const int end_count = std::clamp(count(upright ? fs.fold_h : fs.fold_v), 0, max_folds);

    pdf().save_graphic_state();
    pdf().translate_coords(x, y);

    const bool front = fb == sheet_side::front;
    const bool back = fb == sheet_side::back;
    const bool left = fs.inner || (front && column == 1) || (back && column == ocol);
    const bool right = fs.inner || (front && column == ocol) || (back && column == 1);
    const bool bottom = fs.inner || row == 1;
    const bool top = fs.inner || row == orow;

    // A mark across the edge at `pos` along it; `out` is the edge's outward
    // direction (−1 left/bottom, +1 right/top) and `base` its coordinate.
    const auto tick = [&](bool vertical_edge, double base, double out, double pos) {
        const double from = base + out * blo;
        const double to = from + out * bll;
        if (vertical_edge) {
            pdf().move_to(from, pos);
            pdf().line_to(to, pos);
        } else {
            pdf().move_to(pos, from);
            pdf().line_to(pos, to);
        }
    };
    const auto edge = [&](bool vertical_edge, double base, double out, double extent, int folds) {
        tick(vertical_edge, base, out, bl);
        tick(vertical_edge, base, out, extent - bl);
        const double step = (extent - 2 * bl) / (folds + 1.0);
        double pos = bl;
        for (int k = 1; k <= folds; ++k) {
            pos += step;
            tick(vertical_edge, base, out, pos);
            yield();
        }
    };
    if (left) edge(true, 0, -1, ch, side_count);
    if (right) edge(true, cw, 1, ch, side_count);
    if (bottom) edge(false, 0, -1, cw, end_count);
    if (top) edge(false, ch, 1, cw, end_count);
    if (left || right || bottom || top) pdf().stroke_path();
    pdf().restore_graphic_state();
}

} // namespace tessarin::imposition
