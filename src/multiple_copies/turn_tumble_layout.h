// Work-and-turn and work-and-tumble: the parts of a job's layout that need no
// PDF — the grid rules, the padding of the last sheet, which
// page-table position stands in which cell, and how each cell's page is turned.
// Turn pairs a front with its back across the sheet's vertical centre line,
// tumble across the horizontal one.
#pragma once

#include <string>
#include <vector>

#include "imposition/engine_frame.h"

namespace tessarin::multiple_copies {

enum class turn_kind { turn, tumble };

// The grid rules of the shared grid fitting for these engines: the count that
// splits into halves (columns in turn, rows in tumble) is made even, the
// turned grid keeps the gutters in their directions and takes typed counts,
// orientation letters "P"/"L", and the engine's own empty-grid message.
imposition::engine_frame::grid_rules turn_tumble_grid_rules(turn_kind kind);

// The pages given to the padding positions that fill the last sheet of n
// pages at q cells a sheet: the pages again from 1 with fill_blanks, else
// blanks (0). Empty when n is a multiple of q.
std::vector<int> padding_pages(int n, int q, bool fill_blanks);

// One entry per sheet: the page-table positions (from 1) of its cells in the
// order the cells are visited — turn: rows from the bottom, each from the
// left; tumble: columns from the left, each from the bottom. A front's back
// stands in the mirrored column (turn) or row (tumble). `positions` must be a
// multiple of ocol × orow.
std::vector<std::vector<int>> build_ipage(turn_kind kind, int positions, int ocol, int orow);

// Column and row (from 1) of the k-th visited cell (from 0).
struct cell_index {
    int col, row;
};
cell_index visited_cell(turn_kind kind, int k, int ocol, int orow);

// The quarter and half turns applied, in order, to a placed page: the quarter
// turn of a turned grid, the half turn the layout gives the backs, and the
// user's half turn of the backs ("Flip Back Side"). "Head-Head" only matters
// in turn with a turned grid.
std::vector<int> turn_angles(turn_kind kind, bool landscape, bool head, bool flip_back, bool second_half);

// Whether a cell holds a back: the right half of the columns in turn, the
// upper half of the rows in tumble.
bool in_second_half(turn_kind kind, cell_index c, int ocol, int orow);

} // namespace tessarin::multiple_copies
