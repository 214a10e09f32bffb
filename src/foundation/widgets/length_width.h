// How wide a length field must be to show its value whole.
#pragma once

class QLineEdit;

// The largest sheet a PDF page can be, in points: 200 inches.
constexpr double largest_sheet_points = 14400;

// The width `field` needs, in its font and style, for the widest value a
// length can take up to the largest sheet in any of the program's units, with
// two decimals and, for a signed field, a minus sign: "14400.00" in points.
int length_field_width(const QLineEdit& field, bool is_signed = false);
