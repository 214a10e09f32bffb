// Pages rendered by the viewers a print shop checks sheets with, run as
// programs: poppler (pdftoppm), MuPDF (mutool) and Ghostscript (gs), for
// tests that must hold in every reader, not only in the one linked into them.
//
//   if (!test_support::viewer_installed(test_support::viewer::ghostscript)) GTEST_SKIP();
//   auto img = test_support::render_with(test_support::viewer::ghostscript, out, 1, 36);
//   EXPECT_EQ(img.pixel(100, 100), (test_support::rgb{255, 0, 0}));
#pragma once

#include <string>
#include <vector>

#include "support/pdf_inspect.h"

namespace test_support {

enum class viewer { poppler, mupdf, ghostscript };
const char* viewer_name(viewer v);
bool viewer_installed(viewer v);
// The viewers whose programs are installed.
std::vector<viewer> installed_viewers();

struct raster {
    int width = 0, height = 0;
    double dpi = 0;
    std::vector<unsigned char> rgb_bytes; // rows from the top, 3 bytes a pixel
    // Colour at (x, y) in points from the page's lower-left corner.
    rgb pixel(double x, double y) const;
};
// Page `page` of `path` rendered at `dpi`; what the viewer printed goes into
// `messages`. Throws std::runtime_error when it gives no image.
raster render_with(viewer v, const std::string& path, int page, double dpi, std::string* messages = nullptr);
// Pixels of two renderings of the same size that differ by more than
// `tolerance` in a channel; every pixel when the sizes differ.
int differing_pixels(const raster& a, const raster& b, int tolerance);

} // namespace test_support
