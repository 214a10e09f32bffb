// The sheet area and the grid: counts, orientation, cell size and margins.
#include "imposition/engine_frame.h"

#include <cmath>
#include <utility>

#include "foundation/module1.h"
#include "imposition/frame_helpers.h"

namespace tessarin::imposition {

namespace {

// Largest n with n × size + (n − 1) × gap ≤ space.
int fit_count(double space, double size, double gap) {
    // One gap is added to the space for the last copy, which has none after it. Space 100, size
    // 30, gap 5: floor(105 / 35) = 3, and 3 × 30 + 2 × 5 = 100 fits exactly. A zero, negative or
    // NaN step gives 0 copies.
    const double step = size + gap;
    if (!(step > 0)) return 0;
    return Module1::to_int(std::floor((space + gap) / step));
}

} // namespace

void engine_frame::compute_sheet_area(double allowance_sides) {
    // Without cut marks the bleed values are zero, so the allowance step below takes nothing from
    // the print area.
    if (fs.cut_marks) {
        bl = length(fs.bleed);
        bll = length(fs.bleed_length);
        blo = signed_length(fs.bleed_offset);
    } else {
        bl = bll = blo = 0;
    }
    ogx = length(fs.xg);
    ogy = length(fs.yg);
    osx = length(fs.sh_wd);
    osy = length(fs.sh_ht);
    // The size tolerance is added so that cells matching the print area within it still fit.
    opx = length(fs.prt_wd) + Module1::size_tol;
    opy = length(fs.prt_ht) + Module1::size_tol;
    // Room for marks on `allowance_sides` sides: with 2 sides, length 3 and offset 1, each print
    // dimension loses 8.
    if (fs.cut_marks && bll + blo > 0) {
        opx -= allowance_sides * (bll + blo);
        opy -= allowance_sides * (bll + blo);
    }
}

bool engine_frame::fit_grid(double w, double h, const grid_rules& rules) {
    ogx = length(fs.xg);
    ogy = length(fs.yg);
    // An even rule drops an odd count by one: 5 becomes 4, and 1 becomes 0, which ends in the
    // too-small abort below.
    const auto even = [](int n, bool rule) { return rule && n % 2 != 0 ? n - 1 : n; };

    ocol = fs.columns.empty() ? fit_count(opx, w, ogx) : count(fs.columns);
    orow = fs.rows.empty() ? fit_count(opy, h, ogy) : count(fs.rows);
    ocol = even(ocol, rules.even_columns);
    orow = even(orow, rules.even_rows);

    rocol = rorow = 0;
    // The turned grid fits the cell with width and height exchanged; with exchange_gutters the
    // gutters follow the turn as well.
    if (fs.auto_rotate && rules.may_turn) {
        const double gap_across = rules.exchange_gutters ? ogy : ogx;
        const double gap_up = rules.exchange_gutters ? ogx : ogy;
        const bool typed_cols = rules.typed_counts_for_turned && !fs.columns.empty();
        const bool typed_rows = rules.typed_counts_for_turned && !fs.rows.empty();
        rocol = typed_cols ? count(fs.columns) : fit_count(opx, h, gap_across);
        rorow = typed_rows ? count(fs.rows) : fit_count(opy, w, gap_up);
        rocol = even(rocol, rules.even_columns);
        rorow = even(rorow, rules.even_rows);
    }

    // The turned grid wins only with strictly more cells; a tie keeps the upright one. Products
    // are taken in long long so large counts cannot overflow int.
    if (static_cast<long long>(rocol) * rorow > static_cast<long long>(ocol) * orow) {
        pmode = page_mode(rules.turned_letter);
        ocol = rocol;
        orow = rorow;
        if (rules.exchange_gutters) std::swap(ogx, ogy);
        cw = h;
        ch = w;
    } else {
        pmode = page_mode(rules.upright_letter);
        // turn_every_page exchanges the cell sides even when the upright grid is kept.
        cw = rules.turn_every_page ? h : w;
        ch = rules.turn_every_page ? w : h;
    }

    // Centres the grid on the sheet; computed before the count check, and negative when the grid
    // is wider than the sheet.
    plm = (osx - ocol * cw - (ocol - 1.0) * ogx) / 2;
    pbm = (osy - orow * ch - (orow - 1.0) * ogy) / 2;
    if (ocol <= 0 || orow <= 0) return abort_pdf(rules.too_small);
    total = static_cast<long long>(orow) * ocol;
    return true;
}

void engine_frame::place_grid(bool even_spacing) {
    // A typed margin replaces the centred one, but even spacing below overrides it again.
    if (!fs.left_margin.empty()) plm = length(fs.left_margin);
    if (!fs.bottom_margin.empty()) pbm = length(fs.bottom_margin);
    if (!even_spacing) return;
    // Equal shares with half a gap at each edge. Sheet 300 with 2 cells of 100: gap 50, margin 25.
    // equal_margins runs after and wins when both are set: gap and margin 33.3.
    if (fs.centre_page) {
        ogx = (osx - ocol * cw) / ocol;
        plm = ogx / 2;
        ogy = (osy - orow * ch) / orow;
        pbm = ogy / 2;
    }
    if (fs.equal_margins) {
        ogx = (osx - ocol * cw) / (ocol + 1.0);
        plm = ogx;
        ogy = (osy - orow * ch) / (orow + 1.0);
        pbm = ogy;
    }
}

} // namespace tessarin::imposition
