#include "multiple_copies/turn_tumble_layout.h"

namespace tessarin::multiple_copies {

imposition::engine_frame::grid_rules turn_tumble_grid_rules(turn_kind kind) {
    imposition::engine_frame::grid_rules r;
    r.upright_letter = 'P';
    r.turned_letter = 'L';
    r.exchange_gutters = false;
    r.typed_counts_for_turned = true;
    r.even_columns = kind == turn_kind::turn;
    r.even_rows = kind == turn_kind::tumble;
    r.too_small = kind == turn_kind::turn ? "Cannot impose for Work and Turn on this sheet size."
                                          : "Cannot impose for Work and Tumble on this sheet size.";
    return r;
}

std::vector<int> padding_pages(int n, int q, bool fill_blanks) {
    std::vector<int> pages;
    if (n < 1 || q < 1) return pages;
    const int e = n % q;
    if (e == 0) return pages;
    const int p = q - e;
    pages.reserve(static_cast<std::size_t>(p));
    for (int m = 1; m <= p; ++m) pages.push_back(fill_blanks ? (m - 1) % n + 1 : 0);
    return pages;
}

cell_index visited_cell(turn_kind kind, int k, int ocol, int orow) {
    if (kind == turn_kind::turn) return {k % ocol + 1, k / ocol + 1};
    return {k / orow + 1, k % orow + 1};
}

bool in_second_half(turn_kind kind, cell_index c, int ocol, int orow) {
    // Compared doubled, so an odd count (never produced by the grid) still
    // splits as the division would.
    return kind == turn_kind::turn ? 2 * c.col > ocol : 2 * c.row > orow;
}

std::vector<std::vector<int>> build_ipage(turn_kind kind, int positions, int ocol, int orow) {
    std::vector<std::vector<int>> ipage;
    if (ocol < 1 || orow < 1) return ipage;
    const int q = ocol * orow;
    for (int base = 0; base + q <= positions; base += q) {
        std::vector<int> sheet;
        sheet.reserve(static_cast<std::size_t>(q));
        for (int k = 0; k < q; ++k) {
            const cell_index c = visited_cell(kind, k, ocol, orow);
            // Along the split direction: odd positions from the edge to the
            // centre, their backs mirrored from the centre to the far edge.
            const int across = kind == turn_kind::turn ? ocol : orow;
            const int along = kind == turn_kind::turn ? c.col : c.row;
            const int line = kind == turn_kind::turn ? c.row : c.col;
            const int first = base + (line - 1) * across;
            sheet.push_back(2 * along <= across ? first + 2 * along - 1 : first + 2 * (across + 1 - along));
        }
        ipage.push_back(std::move(sheet));
    }
    return ipage;
}

std::vector<int> turn_angles(turn_kind kind, bool landscape, bool head, bool flip_back, bool second_half) {
    std::vector<int> angles;
    if (landscape) angles.push_back(kind == turn_kind::turn && head ? 270 : 90);
    // The layout's half turn of the backs: turn when the pages lie turned,
    // tumble when they stand upright.
    const bool layout_half = kind == turn_kind::turn ? landscape : !landscape;
    if (second_half && layout_half) angles.push_back(180);
    if (second_half && flip_back) angles.push_back(180);
    return angles;
}

} // namespace tessarin::multiple_copies
