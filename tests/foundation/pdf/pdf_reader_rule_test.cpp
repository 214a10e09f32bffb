// Content without resources of its own draws on the sheet what it draws in
// the input, in every reader: its names are looked up in the nearest drawing
// content that has resources, and only inside the glyphs of a Type 3 font
// without resources (whose copy gets resources of its own) in the page's.
#include "foundation/pdf/pdf_document.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/reader_rule_pdfs.h"
#include "support/viewer_render.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace test_support;

namespace {

std::string shown(const rgb& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Each case imposed, its page and sheet rendered by each viewer and handed
// to `compare`.
void compare_renders(
    const std::vector<reader_rule_input>& cases,
    const std::function<void(const reader_rule_input&, const raster&, const raster&)>& compare) {
    const std::vector<viewer> viewers = installed_viewers();
    if (viewers.empty()) GTEST_SKIP() << "no viewer installed";
    temp_folder dir;
    for (const reader_rule_input& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in, c.pdf);
        ASSERT_NO_THROW(impose_each_page(in, out));
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        for (viewer v : viewers) {
            SCOPED_TRACE(viewer_name(v));
            compare(c, render_with(v, in, 1, 36), render_with(v, out, 1, 36));
        }
    }
}

} // namespace

TEST(pdf_reader_rule, content_without_resources_draws_on_the_sheet_what_it_draws_in_the_input) {
    compare_renders(reader_rule_inputs(),
                    [](const reader_rule_input& c, const raster& page, const raster& sheet) {
                        for (const colour_spot& spot : c.spots) {
                            if (spot.colour) {
                                EXPECT_EQ(shown(page.pixel(spot.x, spot.y)), shown(*spot.colour))
                                    << "the input at " << spot.x << "," << spot.y;
                            }
                            EXPECT_EQ(shown(sheet.pixel(spot.x, spot.y)), shown(page.pixel(spot.x, spot.y)))
                                << "the sheet at " << spot.x << "," << spot.y;
                        }
                    });
}

// Readers draw a field's appearance with its own resources, else the
// page's, never with the form's default resources: a name only those bind
// draws nothing (a font: the reader's fallback, or no text), in every
// category, and so on the sheet.
TEST(pdf_reader_rule, a_field_draws_nothing_the_form_defaults_alone_bind) {
    compare_renders(field_default_inputs(),
                    [](const reader_rule_input&, const raster& page, const raster& sheet) {
                        EXPECT_LE(differing_pixels(page, sheet, 8), 0);
                    });
}
