// Pages drawn at a scale land where and as large as they were placed: the
// matrix terms carry enough digits for the largest sheet, lengths keep four.
#define POINTERHOLDER_TRANSITION 4
#include "foundation/pdf/content_writer.h"
#include "foundation/pdf/pdf_document.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

using namespace test_support;

namespace {

// The boxes (left, bottom, right, top) that the placed forms of output page
// `page` cover on the sheet, from the written matrices and form boxes.
std::vector<std::array<double, 4>> placed_boxes(const std::string& path, int page) {
    // Reads the written file back rather than trusting the writer's own numbers, so the check
    // covers what a reader sees.
    QPDF q;
    q.processFile(path.c_str());
    // `page` counts from 1, and `at` throws when the output has fewer pages.
    QPDFObjectHandle p =
        QPDFPageDocumentHelper(q).getAllPages().at(static_cast<size_t>(page - 1)).getObjectHandle();
    QPDFObjectHandle xobjects = p.getKey("/Resources").getKey("/XObject");
    std::vector<std::array<double, 4>> boxes;
    // Each placement names a form in the page's /XObject resources; its /BBox gives the form's own
    // corners before the matrix.
    for (const placement& placed : parse_content(page_content(path, page)).placements) {
        QPDFObjectHandle bbox = xobjects.getKey("/" + placed.name).getDict().getKey("/BBox");
        auto [x0, y0] =
            placed.ctm.apply(bbox.getArrayItem(0).getNumericValue(), bbox.getArrayItem(1).getNumericValue());
        auto [x1, y1] =
            placed.ctm.apply(bbox.getArrayItem(2).getNumericValue(), bbox.getArrayItem(3).getNumericValue());
        // Uses min and max because a turned or mirrored matrix can swap corners, as the
        // quarter-turn case does.
        boxes.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
    return boxes;
}

} // namespace

// The scale or turn that fits the imported page into the box must carry enough digits. For
// example, 700 pt narrowed to 698 pt is a scale of 0.99714286, and 0.99714286 × 700 = 698.000002.
// Cut to four digits, it would be 0.9971 × 700 = 697.97, which misses by 0.03.
TEST(pdf_precision, a_page_placed_at_a_scale_lands_within_a_thousandth_of_a_point) {
    struct case_ {
        const char* name;
        box media;
        int turn;          // rotate_template
        double x, y, w, h; // place_template
        double sheet_w, sheet_h;
    };
    const case_ cases[] = {
        {"a 700 pt page narrowed to 698 pt", {0, 0, 700, 500}, 0, 0, 2, 698, 500, 720, 520},
        {"stretched to page 1's size", {0, 0, 595.8, 842.4}, 0, 11.5, 11.5, 595.28, 841.89, 1240, 870},
        {"narrowed on a 5 m sheet", {0, 0, 14000, 7000}, 0, 100.25, 50.5, 13987.3, 6994.1, 14173, 7100},
        {"far from the origin", {9000, 5000, 13001, 8003}, 0, 10000.5, 3.25, 3999.7, 2999.9, 14173, 3100},
        {"a turned page narrowed", {0, 0, 500, 9000}, 90, 20, 30, 8996.3, 499.9, 9100, 600},
        {"a small page enlarged", {0, 0, 9.7, 13.3}, 0, 3, 5, 14100.3, 9800.2, 14173, 9900},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        page_spec spec;
        spec.media = c.media;
        make_pdf(dir.file("in.pdf"), {spec});
        pdf_document doc;
        doc.open_import_file(dir.file("in.pdf"));
        doc.create_new_pdf(dir.file("out.pdf"));
        doc.append();
        doc.set_page_width(c.sheet_w);
        doc.set_page_height(c.sheet_h);
        // With a turn of 90, the 500 × 9000 page lies 9000 wide and 500 tall, so it is narrowed to
        // 8996.3 × 499.9.
        doc.place_template(doc.rotate_template(doc.import_page(1), c.turn), c.x, c.y, c.w, c.h);
        doc.close_file();

        const auto boxes = placed_boxes(dir.file("out.pdf"), 1);
        // Exactly one form is expected on the sheet.
        ASSERT_EQ(boxes.size(), 1u);
        const std::array<double, 4> want = {c.x, c.y, c.x + c.w, c.y + c.h};
        for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(boxes[0][k], want[k], 0.001) << "edge " << k;
        // Two edges each within 0.001 still allow a width off by 0.002, so the size is checked on
        // its own too.
        EXPECT_NEAR(boxes[0][2] - boxes[0][0], c.w, 0.001);
        EXPECT_NEAR(boxes[0][3] - boxes[0][1], c.h, 0.001);
    }
}

// Scale and rotation terms keep eight decimals, lengths four; trailing zeros are dropped, and
// values that round to nothing are written as "0", without a sign.
TEST(pdf_precision, matrix_terms_and_lengths_are_written_short_and_exact_enough) {
    struct case_ {
        double v;
        const char* factor; // a scale or rotation term
        const char* length;
    };
    const case_ cases[] = {
        {698.0 / 700, "0.99714286", "0.9971"},
        {1, "1", "1"},
        {-0.5, "-0.5", "-0.5"},
        {0.000000004, "0", "0"},
        {-0.000000004, "0", "0"},
        {0.001953125, "0.00195312", "0.002"}, // 2^-9: an exact tie, to even
        {2.5e-9, "0", "0"},
        {1e-8, "0.00000001", "0"},
        {123.456789012, "123.45678901", "123.4568"},
        {-14173.123456789, "-14173.12345679", "-14173.1235"},
    };
    for (const case_& c : cases) {
        EXPECT_EQ(pdf_detail::format_number(c.v), c.length) << c.v;
        // append_factor adds to an existing string, so a prefix is placed first to show it is
        // kept.
        std::string factor = "x";
        pdf_detail::append_factor(factor, c.v);
        EXPECT_EQ(factor, std::string("x") + c.factor) << c.v;
    }
}
