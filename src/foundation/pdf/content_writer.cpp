/*
 * Builds PDF content-stream text. Numbers are written short and fixed-point. Paths gather in a
 * pending buffer until stroke, clip or a painting call writes them. Colour and line width are
 * written only when a painting operator uses them and they differ from what was last written. save
 * and restore keep that written record in step with q and Q; finish closes every open q, and
 * release hands out the text and resets the writer.
 */
#include "foundation/pdf/content_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pdf_detail {

namespace {

// Indexed by the number of decimals: the size of one unit of the last decimal kept.
constexpr long long powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// `v` to at most `decimals` decimals (1 to 8), no trailing zeros, never "-0".
void append_fixed(std::string& out, double v, int decimals) {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, -1e9, 1e9); // beyond any page; keeps the text short
    // Most numbers are not near a rounding tie at the decimal past the last:
    // scaled to whole units of the last decimal they round the same as the
    // exact conversion below, at a fraction of its cost.
    const long long unit = powers_of_ten[decimals];
    const double scaled = std::fabs(v) * static_cast<double>(unit);
    const double whole = std::floor(scaled);
    // The fast path runs only when the scaled value is well inside a long long and more than a
    // thousandth of a unit from a tie. For example, -2.50004 at 4 decimals scales to 25000.4,
    // rounds to 25000 units, and is written as -2.5.
    if (scaled < 1e10 && std::fabs(scaled - whole - 0.5) > 1e-3) {
        long long units = static_cast<long long>(whole) + (scaled - whole > 0.5 ? 1 : 0);
        // A value that rounds to no units is written as 0 with no sign, even when negative.
        if (units == 0) {
            out += '0';
            return;
        }
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, units / unit).ptr;
        long long fraction = units % unit;
        if (v < 0) out += '-';
        out.append(digits, end);
        if (fraction) {
            char tail[9] = {'.'};
            // Digits after the point are filled right to left, leading zeros kept: 5 units at 4
            // decimals gives .0005.
            for (int i = decimals; i >= 1; --i, fraction /= 10)
                tail[i] = static_cast<char>('0' + fraction % 10);
            // Trailing zeros are trimmed; the trimming stops before the point because the fraction
            // is nonzero.
            int n = decimals + 1;
            while (tail[n - 1] == '0') --n;
            out.append(tail, static_cast<size_t>(n));
        }
        return;
    }
    char buf[40];
    // Near a tie the exact conversion decides the rounding; trailing zeros and a bare point are
    // then trimmed.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    char* end = r.ptr;
    while (end > buf && end[-1] == '0') --end;
    if (end > buf && end[-1] == '.') --end;
    // A negative value that rounds to zero trims to -0 here and is written as 0.
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out += '0';
        return;
    }
    out.append(buf, end);
}

} // namespace

void append_number(std::string& out, double v) { append_fixed(out, v, 4); }

// Matrix factors keep 8 decimals: an error in a factor is multiplied by every coordinate it
// scales.
void append_factor(std::string& out, double v) { append_fixed(out, v, 8); }

std::string format_number(double v) {
    std::string s;
    append_number(s, v);
    return s;
}

void content_writer::numbers(std::initializer_list<double> v) {
    // Each number is followed by a space, so an operator can be appended directly.
    for (double x : v) {
        append_number(out_, x);
        out_ += ' ';
    }
}

void content_writer::save() {
    // The current state is saved with the q, so restore can bring back what is then in force.
    saved_.push_back(cur_);
    out_ += "q\n";
}

void content_writer::restore() {
    // With nothing saved no Q is written, so the output never closes a q it did not open.
    if (saved_.empty()) return;
    // Restoring cur_ keeps the record of written colours and width matching the state Q brings
    // back. Without it, a colour set inside q ... Q would be taken as still in force.
    cur_ = saved_.back();
    saved_.pop_back();
    out_ += "Q\n";
}

void content_writer::matrix(double a, double b, double c, double d, double e, double f) {
    // The four factors take 8 decimals and the translation 4. No newline is added, so draw_xobject
    // keeps q, cm, Do and Q on one line.
    for (double x : {a, b, c, d}) {
        append_factor(out_, x);
        out_ += ' ';
    }
    numbers({e, f});
    out_ += "cm";
}

void content_writer::concat(double a, double b, double c, double d, double e, double f) {
    matrix(a, b, c, d, e, f);
    out_ += '\n';
}

void content_writer::path_point(double x, double y, const char* op) {
    // Path operators go to the pending path, not the output, until a painting call writes them.
    append_number(path_, x);
    path_ += ' ';
    append_number(path_, y);
    path_ += op;
}

void content_writer::move_to(double x, double y) { path_point(x, y, " m\n"); }

void content_writer::line_to(double x, double y) { path_point(x, y, " l\n"); }

void content_writer::rectangle_path(double x, double y, double w, double h) {
    for (double v : {x, y, w, h}) {
        append_number(path_, v);
        path_ += ' ';
    }
    path_ += "re\n";
}

namespace {

bool fills(int mode) {
    return mode == fill_nonzero || mode == fill_and_stroke || mode == fill_even_odd ||
           mode == fill_and_stroke_even_odd;
}
bool strokes(int mode) {
    return mode == fill_stroke_only || mode == fill_and_stroke || mode == fill_and_stroke_even_odd;
}
const char* paint_operator(int mode) {
    switch (mode) {
    case fill_nonzero:
        return "f";
    case fill_stroke_only:
        return "S";
    case fill_and_stroke:
        return "B";
    case fill_even_odd:
        return "f*";
    case fill_and_stroke_even_odd:
        return "B*";
    default:
        return "n";
    }
}

} // namespace

void content_writer::emit_state(int mode) {
    auto color = [this](const std::optional<cmyk>& wanted, std::optional<cmyk>& written, const char* op) {
        // Skipped when no colour is wanted or the same one is already recorded as in force.
        if (!wanted || wanted == written) return;
        numbers({wanted->c, wanted->m, wanted->y, wanted->k});
        out_ += op;
        out_ += '\n';
        written = wanted;
    };
    // Only what the mode uses is written: a fill sets k, a stroke sets K and w.
    if (fills(mode)) color(cur_.wanted.fill, cur_.written.fill, "k");
    if (strokes(mode)) {
        color(cur_.wanted.stroke, cur_.written.stroke, "K");
        if (cur_.wanted.width && cur_.wanted.width != cur_.written.width) {
            numbers({*cur_.wanted.width});
            out_ += "w\n";
            cur_.written.width = cur_.wanted.width;
        }
    }
}

void content_writer::paint(const std::string& path, int mode) {
    emit_state(mode);
    out_ += path;
    out_ += paint_operator(mode);
    out_ += '\n';
}

void content_writer::stroke() {
    if (path_.empty()) return;
    paint(path_, fill_stroke_only);
    path_.clear();
}

void content_writer::clip(int clip_mode, int mode) {
    if (path_.empty()) return;
    // W or W* comes before the painting operator, and clip mode 0 picks the even-odd rule. With a
    // mode that neither fills nor strokes the operator is n, so the path only clips.
    paint(path_ + (clip_mode == 0 ? "W* " : "W "), mode);
    path_.clear();
}

void content_writer::rectangle(double x, double y, double w, double h, int mode) {
    // An unpainted rectangle joins the pending path, to be painted or clipped with it later.
    if (mode == fill_path_only) {
        rectangle_path(x, y, w, h);
        return;
    }
    std::string p;
    for (double v : {x, y, w, h}) {
        append_number(p, v);
        p += ' ';
    }
    paint(p + "re\n", mode);
}

void content_writer::circle(double x, double y, double r, int mode) {
    r = std::abs(r);
    if (!(r > 0) || !std::isfinite(r)) return; // nothing to see
    // The path starts at (x+r, y) and runs counterclockwise through four curves, then h closes it.
    // For r = 10 the handles are 5.5228 long.
    const double k = 0.5522847498 * r;         // Bezier quarter-circle handle length
    const double pts[][6] = {{x + r, y + k, x + k, y + r, x, y + r},
                             {x - k, y + r, x - r, y + k, x - r, y},
                             {x - r, y - k, x - k, y - r, x, y - r},
                             {x + k, y - r, x + r, y - k, x + r, y}};
    std::string p;
    append_number(p, x + r);
    p += ' ';
    append_number(p, y);
    p += " m\n";
    for (const auto& c : pts) {
        for (double v : c) {
            append_number(p, v);
            p += ' ';
        }
        p += "c\n";
    }
    paint(p + "h ", mode);
}

void content_writer::draw_xobject(const std::string& name, double a, double d, double e, double f) {
    // Wrapped in q ... Q, so the cm ends with the form and the recorded state stays valid.
    out_ += "q ";
    matrix(a, 0, 0, d, e, f);
    out_ += " /";
    out_ += name;
    out_ += " Do Q\n";
}

void content_writer::text(const std::string& font, double size, double x, double y,
                          const std::string& hex_codes) {
    // Text is filled, so the fill colour is brought up to date first. hex_codes is written as
    // given, as the operand of Tj.
    emit_state(fill_nonzero);
    out_ += "BT /";
    out_ += font;
    out_ += ' ';
    numbers({size});
    out_ += "Tf ";
    numbers({x, y});
    out_ += "Td ";
    out_ += hex_codes;
    out_ += " Tj ET\n";
}

void content_writer::finish() {
    // An unpainted pending path is dropped, then every open q is closed.
    path_.clear();
    while (!saved_.empty()) restore();
}

std::string content_writer::release() {
    std::string content = std::move(out_);
    *this = content_writer();
    return content;
}

} // namespace pdf_detail
