// The colour and paint-mode types the whole program draws with.
#pragma once

// A device CMYK colour: four ink amounts from 0 to 1.
struct pdf_cmyk {
    double c = 0, m = 0, y = 0, k = 0;
    bool operator==(const pdf_cmyk& o) const { return c == o.c && m == o.m && y == o.y && k == o.k; }
    bool operator!=(const pdf_cmyk& o) const { return !(*this == o); }
};

// Colour spaces of set_color_space; device CMYK is the only one drawn in.
enum pdf_color_space : int { color_space_none = 0, color_space_cmyk = 1 };

// Paint modes of rectangle, draw_circle and clip_path (fill_mode).
enum pdf_fill_mode : int {
    fill_nonzero = 0,
    fill_stroke_only = 1,
    fill_and_stroke = 2,
    fill_even_odd = 3,
    fill_and_stroke_even_odd = 4,
    fill_path_only = 10
};
