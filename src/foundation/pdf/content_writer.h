// Builds one page's content stream. Colours and line width are written lazily,
// just before the painting operator that needs them, and a path under
// construction is held back and written whole at its painting operator, so no
// state operator ever lands inside a path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/pdf/pdf_paint.h"

namespace pdf_detail {

// Lengths: at most 4 decimals, no trailing zeros, never "-0", independent of
// the locale.
void append_number(std::string& out, double v);
// Scale and rotation terms of a matrix: at most 8 decimals, so that a page
// scaled across a 5 m sheet (14173 pt) lands within 0.0001 pt of its size.
void append_factor(std::string& out, double v);
std::string format_number(double v);

using cmyk = pdf_cmyk;

class content_writer {
public:
    const std::string& content() const { return out_; }

    void set_fill(const cmyk& c) { cur_.wanted.fill = c; }
    void set_stroke(const cmyk& c) { cur_.wanted.stroke = c; }
    void set_line_width(double w) { cur_.wanted.width = w; }

    void save();
    void restore(); // ignored when nothing is saved
    void concat(double a, double b, double c, double d, double e, double f);

    // Path construction (held back until painted).
    void move_to(double x, double y);
    void line_to(double x, double y);
    void rectangle_path(double x, double y, double w, double h);
    void stroke();
    void clip(int clip_mode, int mode); // clip_mode 0: even-odd, otherwise non-zero

    // Whole painted objects, independent of the path under construction.
    void rectangle(double x, double y, double w, double h, int mode);
    void circle(double x, double y, double r, int mode);
    void draw_xobject(const std::string& name, double a, double d, double e, double f);
    void text(const std::string& font, double size, double x, double y, const std::string& hex_codes);

    // Ends the page: an unpainted path is dropped, open saves are closed.
    void finish();
    // Hands over the content and starts afresh, holding no memory.
    std::string release();

private:
    struct paint_state {
        std::optional<cmyk> fill, stroke;
        std::optional<double> width;
    };
    struct level {
        paint_state wanted, written;
    };
    void numbers(std::initializer_list<double> v);
    void matrix(double a, double b, double c, double d, double e, double f); // "a b c d e f cm"
    void path_point(double x, double y, const char* op);
    void emit_state(int mode);
    void paint(const std::string& path, int mode);

    std::string out_;
    std::string path_;
    level cur_;
    std::vector<level> saved_;
};

} // namespace pdf_detail
