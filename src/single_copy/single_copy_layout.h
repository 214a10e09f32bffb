// The single-copy layout steps that need no document: how many blank
// positions fill the last sheet, which page stands in which cell of every
// sheet side, and the per-gap gutters of a gutter list.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Blank positions that complete the last sheet of `entries` pages, with
// `cells` positions per side and two sides per sheet in duplex; 0 when the
// sheets are full.
long long blanks_to_fill(long long entries, long long cells, bool duplex);

// The cells of every sheet side in output order (fronts and backs alternating
// in duplex), each side listing p_p of the entry placed in position m = (row − 1)
// × ocol + (col − 1), rows from the bottom. `p_p` is the padded page table
// (entry 0 a placeholder, blanks 0) holding whole sheets. Backs mirror each row
// of their front; in cut-and-stack order all sides form one stack whose piles,
// once cut, run in page order.
std::vector<std::vector<int>> plan_sides(const std::vector<int>& p_p, int ocol, int orow, bool duplex,
                                         bool cut_stack);

// The gutters of a list typed as "5,10,…": one per gap, the last entry serving
// the gaps past the end of the list, an empty entry 0; each entry converted by
// `length`. Empty when the text holds no comma (a single gutter) or there is
// no gap.
std::vector<double> gutter_list(const std::string& text, int gaps,
                                const std::function<double(const std::string&)>& length);

// One entry of a gutter field as a number text in `unit`, taken as a length
// field takes its text: a number in `unit`, or a number followed by "mm",
// "in", "cm" or "pt" (blanks allowed between), converted into `unit` with two
// decimals. Blanks around it are ignored; an empty entry is a gutter of 0.
// Nothing when the entry is not a length ("abc", "5x", a unit alone).
std::optional<std::string> gutter_in_unit(const std::string& entry, const std::string& unit);

// The message for the first entry of a gutter field that is not a length,
// the field named by `caption`; empty when every entry is one.
std::string gutter_problem(const std::string& caption, const std::string& text, const std::string& unit);
