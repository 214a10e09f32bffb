// A page as each viewer program draws it, for tests that must hold in every
// reader a print shop uses, not only in the one linked into the tests.
//
//   test_support::viewer_page img(test_support::viewer::mupdf, out, 1, 36);
//   auto px = img.pixel(10, 10); // at (10 pt, 10 pt) from the lower-left corner
//
// Rendering runs the viewer's command-line program (pdftoppm, mutool draw,
// gs) into a raw PPM; the constructor throws std::runtime_error when the
// program fails or writes no image.
#pragma once

#include <string>
#include <vector>

#include "support/pdf_inspect.h"

namespace test_support {

enum class viewer { poppler, mupdf, ghostscript };
const char* viewer_name(viewer v);
// The viewers whose programs are installed.
std::vector<viewer> installed_viewers();

class viewer_page {
public:
    viewer_page(viewer v, const std::string& path, int page, double dpi);
    // Colour at (x, y) in points from the page's lower-left corner as shown.
    rgb pixel(double x, double y) const;

private:
    int width_ = 0, height_ = 0;
    double dpi_;
    std::string pixels_; // rows from the top, three bytes a pixel
};

} // namespace test_support
