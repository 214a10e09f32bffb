// Reading back PDFs that the program wrote, for tests.
//
//   EXPECT_TRUE(test_support::qpdf_check(out).ok);
//   EXPECT_EQ(test_support::page_count(out), 2);
//   auto ops = test_support::parse_content(test_support::page_content(out, 1));
//   ASSERT_EQ(ops.placements.size(), 4u);            // every Do, with its full CTM
//   auto corner = ops.placements[0].ctm.apply(0, 0);   // where the form's origin lands
//   EXPECT_EQ(test_support::page_text(out, 1), "Page 1\n");
//   test_support::rendered_page img(out, 1, 36);       // 36 dpi
//   auto px = img.pixel(10, 10);                       // at (10 pt, 10 pt) from lower left
//
// Pages are numbered from 1. Functions throw std::runtime_error when the file
// cannot be read.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct check_result {
    bool ok = false;
    std::string output; // what qpdf printed (standard output and error)
    int exit_code = -1; // 0 clean, 3 warnings (the file opens), 2 errors
};
// Runs `qpdf --check path` (no shell); ok when it exits 0 and warns of nothing.
check_result qpdf_check(const std::string& path);

int page_count(const std::string& path);
// The page's MediaBox as written (inherited from the page tree when the page has none).
std::array<double, 4> media_box(const std::string& path, int page);
// The page's content streams, decoded and concatenated.
std::string page_content(const std::string& path, int page);
// How many objects of the file are dictionaries or streams with `key` = `name`,
// e.g. count_objects(out, "/Subtype", "/Form"), count_objects(out, "/BaseFont", "/Helvetica").
int count_objects(const std::string& path, const std::string& key, const std::string& name);

// ---- content-stream operators ------------------------------------------------
struct matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // this matrix applied after `inner` (PDF order: inner first)
    matrix then(const matrix& outer) const;
    std::array<double, 2> apply(double x, double y) const;
};
using cmyk = std::array<double, 4>; // the colour set by k / K; black when none

struct placement {    // one Do
    std::string name; // resource name without the slash, e.g. "T1"
    matrix ctm;       // the full CTM in force (q/Q and every cm resolved)
};
struct segment { // one straight piece of a stroked path, in page space
    double x0, y0, x1, y1;
    cmyk color;
    double line_width; // in user space of the stroke; 1 when never set
};
struct filled_path {                 // one fill, in page space
    double left, bottom, right, top; // bounding box of its points (control points included)
    cmyk color;
    bool even_odd;
};
struct text_show { // one Tj / TJ string, raw operand text as written
    std::string operand;
    std::string font; // resource name of the font in force
    cmyk color;
};
struct content_ops {
    std::vector<std::string> operators; // every operator in order
    std::vector<matrix> cms;            // every cm operand, in order, as written
    std::vector<placement> placements;
    std::vector<segment> segments;
    std::vector<filled_path> fills;
    std::vector<text_show> texts;
    int clips = 0; // W or W* operators
    // Bounding box (left, bottom, right, top) of each clip path, in page space.
    std::vector<std::array<double, 4>> clip_boxes;
};
content_ops parse_content(const std::string& content);
// The order a sheet is drawn in, one letter per step: L a centre line (the
// strokes before anything else), T text, C a placed page, M a cell's marks
// (a later stroke), D a corner disc.
std::string drawing_steps(const content_ops& ops);

// ---- poppler -----------------------------------------------------------------
// The page's text in reading order (UTF-8), as poppler extracts it.
std::string page_text(const std::string& path, int page);

struct rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const rgb&) const = default;
};
class rendered_page {
public:
    rendered_page(const std::string& path, int page, double dpi);
    ~rendered_page();
    // Colour at (x, y) in points from the page's lower-left corner as shown.
    rgb pixel(double x, double y) const;
    int width() const;
    int height() const;

private:
    struct impl;
    std::unique_ptr<impl> d;
};

} // namespace test_support
