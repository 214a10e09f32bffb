// Reading input PDFs: boxes, rotation, and every way an input can be refused.
#include "foundation/pdf/pdf_document.h"
#include "support/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace test_support;

namespace {

// ASSERT_TRUE in a void helper returns from this helper only, so an absent box skips the four edge
// checks and the caller goes on to its next check. The edges are compared within 1e-9 because
// boxes scaled by a user unit (0.5, 2, 75000) need not come out as exact doubles.
void expect_box(const std::optional<pdf_rect>& r, const pdf_rect& want, const std::string& what) {
    ASSERT_TRUE(r.has_value()) << what;
    EXPECT_NEAR(r->left, want.left, 1e-9) << what;
    EXPECT_NEAR(r->bottom, want.bottom, 1e-9) << what;
    EXPECT_NEAR(r->right, want.right, 1e-9) << what;
    EXPECT_NEAR(r->top, want.top, 1e-9) << what;
}

} // namespace

// A box written in any corner order is read back with left < right and bottom < top. For example,
// the art box {100, 100, 50, 60} becomes {50, 60, 100, 100}.
TEST(pdf_input, boxes_are_normalised_inherited_where_the_format_says_and_absent_otherwise) {
    temp_folder dir;
    pdf_spec spec;
    spec.tree_media = box{0, 0, 612, 792};
    spec.tree_crop = box{10, 20, 600, 780};
    page_spec own; // every box of its own, written right-to-left / top-down
    own.media = box{500, 700, 0, 0};
    own.crop = box{490, 690, 10, 10};
    own.art = box{100, 100, 50, 60};
    own.trim = box{20.5, 30.25, 480.5, 670.75};
    own.bleed = box{17, 27, 484, 674};
    // Only media and crop are taken from the tree. The tree's boxes reach page 2 because its own
    // media box is removed here and it has no crop of its own.
    page_spec inherits; // media and crop from the tree, nothing else
    inherits.media.reset();
    spec.pages = {own, inherits};
    make_pdf(dir.file("in.pdf"), spec);

    pdf_document doc;
    doc.open_import_file(dir.file("in.pdf"));
    ASSERT_EQ(doc.get_in_page_count(), 2);
    expect_box(doc.get_in_bbox(1, box_media), {0, 0, 500, 700}, "media");
    expect_box(doc.get_in_bbox(1, box_crop), {10, 10, 490, 690}, "crop");
    expect_box(doc.get_in_bbox(1, box_art), {50, 60, 100, 100}, "art");
    expect_box(doc.get_in_bbox(1, box_trim), {20.5, 30.25, 480.5, 670.75}, "trim");
    expect_box(doc.get_in_bbox(1, box_bleed), {17, 27, 484, 674}, "bleed");
    expect_box(doc.get_in_bbox(2, box_media), {0, 0, 612, 792}, "inherited media");
    expect_box(doc.get_in_bbox(2, box_crop), {10, 20, 600, 780}, "inherited crop");
    // Art, trim and bleed are never inherited, so page 2 has none of them.
    for (int b : {box_art, box_trim, box_bleed}) EXPECT_FALSE(doc.get_in_bbox(2, b)) << b;
    // Page 3 is past the page count, and 5 is past the box kinds 0 to 4, so both read as absent
    // rather than failing.
    EXPECT_FALSE(doc.get_in_bbox(3, box_media));
    EXPECT_FALSE(doc.get_in_bbox(1, 5));

    // No crop box anywhere: absent, not the media box.
    make_pdf(dir.file("plain.pdf"), std::vector<page_spec>{page_spec{}});
    // Reopening on the same object replaces the previous input. The default page_spec is A4 with
    // no crop box.
    doc.open_import_file(dir.file("plain.pdf"));
    EXPECT_FALSE(doc.get_in_bbox(1, box_crop));
    expect_box(doc.get_in_bbox(1, box_media), {0, 0, 595.28, 841.89}, "A4");
}

TEST(pdf_input, a_page_is_measured_by_its_crop_box_unless_that_is_under_one_point_wide_or_high) {
    struct case_ {
        const char* what;
        std::optional<box> crop;
        // A case with expected {10, 20, 10.8, 220} is not listed. Any crop under a point in either
        // direction falls back to the media box in both directions.
        pdf_rect expected; // in points
        // Extra entries written into that page's own dictionary, here only /UserUnit.
        const char* entries = "";
    };
    const pdf_rect media{0, 0, 300, 400};
    const case_ cases[] = {
        {"crop box", box{10, 20, 110, 220}, {10, 20, 110, 220}},
        {"exactly 1 point wide", box{10, 20, 11, 220}, {10, 20, 11, 220}},
        {"exactly 1 point high", box{10, 20, 110, 21}, {10, 20, 110, 21}},
        {"0.8 point wide: media box, height too", box{10, 20, 10.8, 220}, media},
        {"0.8 point high: media box, width too", box{10, 20, 110, 20.8}, media},
        {"0 high", box{10, 20, 110, 20}, media},
        {"0.00001 high", box{10, 20, 110, 20.00001}, media},
        {"0 wide", box{10, 20, 10, 220}, media},
        {"0.6 high at unit 2: 1.2 points", box{10, 20, 110, 20.6}, {20, 40, 220, 41.2}, "/UserUnit 2"},
        {"1.5 high at unit 0.5: 0.75 points", box{10, 20, 110, 21.5}, {0, 0, 150, 200}, "/UserUnit 0.5"},
        {"no crop box", std::nullopt, media},
    };
    // One page per case, all with a 300 x 400 media box, so case i is page i + 1.
    temp_folder dir;
    std::vector<page_spec> pages;
    for (const case_& c : cases) {
        page_spec p;
        p.media = box{0, 0, 300, 400};
        p.crop = c.crop;
        p.extra_entries = c.entries;
        pages.push_back(p);
    }
    make_pdf(dir.file("in.pdf"), pages);
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    const int n = static_cast<int>(std::size(cases));
    for (int i = 0; i < n; ++i) {
        const case_& c = cases[i];
        expect_box(doc.get_in_page_box(i + 1), c.expected, c.what);
        // The page is imported by the same box it is measured by.
        const pdf_template t = doc.import_page(i + 1);
        // The template must be exactly the measured box. A template built from the media box while
        // the page is measured by its crop would fail here.
        EXPECT_NEAR(doc.template_width(t), c.expected.width(), 1e-9) << c.what;
        EXPECT_NEAR(doc.template_height(t), c.expected.height(), 1e-9) << c.what;
    }
    // Page numbers start at 1, so 0 and n + 1 both lie outside the file.
    EXPECT_FALSE(doc.get_in_page_box(0));
    EXPECT_FALSE(doc.get_in_page_box(n + 1));
    // Drops the output and the imported templates, so the loop below only opens and reads inputs.
    doc.free_pdf();

    // As a viewer shows it: exchanged at a quarter turn either way, not at a half turn.
    for (double rotate : {0.0, 90.0, -90.0, 180.0, 270.0}) {
        // The crop box is 100 wide and 200 high. At 90, -90 and 270 the shown size is 200 x 100;
        // at 0 and 180 it stays 100 x 200.
        page_spec p;
        p.media = box{0, 0, 300, 400};
        p.crop = box{10, 20, 110, 220};
        p.rotate = rotate;
        make_pdf(dir.file("turned.pdf"), std::vector<page_spec>{p});
        doc.open_import_file(dir.file("turned.pdf"));
        const auto shown = doc.get_in_shown_size(1);
        const bool quarter = rotate == 90 || rotate == -90 || rotate == 270;
        EXPECT_EQ(shown.width, quarter ? 200 : 100) << rotate;
        EXPECT_EQ(shown.height, quarter ? 100 : 200) << rotate;
    }
    // turned.pdf has one page, so page 2 reports a zero size instead of throwing.
    EXPECT_EQ(doc.get_in_shown_size(2).width, 0);
}

// A page's boxes are in its own /UserUnit: every size the layer reports and
// every template is in points. The unit is the page's own, never inherited,
// and one that is not a sane positive number counts as absent.
TEST(pdf_input, sizes_are_in_points_of_the_pages_user_unit) {
    // Each page has crop 280 x 160 and /Rotate 90, so its shown size is 160 x 280 times the unit.
    // Units above 75000, at or below 0.0009, zero, negative or not a number read as 1.
    struct case_ {
        const char* entries; // the page's own
        double unit;
    };
    const case_ cases[] = {
        {"/UserUnit 2", 2},    {"/UserUnit 0.5", 0.5}, {"/UserUnit 75000", 75000}, {"", 1},
        {"/UserUnit 1", 1},    {"/UserUnit 0", 1},     {"/UserUnit -2", 1},        {"/UserUnit (2)", 1},
        {"/UserUnit /Two", 1}, {"/UserUnit 75001", 1}, {"/UserUnit 0.0009", 1},    {"/UserUnit [2]", 1},
    };
    temp_folder dir;
    pdf_spec spec;
    // The tree's /UserUnit 3 must not reach any page. If it did, the cases written with no unit
    // would scale by 3.
    spec.tree_entries = "/UserUnit 3"; // not inherited
    for (const case_& c : cases) {
        page_spec p;
        p.media = box{0, 0, 300, 200};
        p.crop = box{10, 20, 290, 180};
        p.trim = box{15, 25, 285, 175};
        p.rotate = 90;
        p.extra_entries = c.entries;
        spec.pages.push_back(p);
    }
    make_pdf(dir.file("in.pdf"), spec);
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const case_& c = cases[i];
        const int page = static_cast<int>(i) + 1;
        const double u = c.unit;
        const std::string what = std::string("\"") + c.entries + "\"";
        expect_box(doc.get_in_bbox(page, box_media), {0, 0, 300 * u, 200 * u}, what + " media");
        expect_box(doc.get_in_bbox(page, box_crop), {10 * u, 20 * u, 290 * u, 180 * u}, what + " crop");
        expect_box(doc.get_in_bbox(page, box_trim), {15 * u, 25 * u, 285 * u, 175 * u}, what + " trim");
        expect_box(doc.get_in_page_box(page), {10 * u, 20 * u, 290 * u, 180 * u}, what + " page box");
        EXPECT_NEAR(doc.get_in_shown_size(page).width, 160 * u, 1e-9) << what;
        EXPECT_NEAR(doc.get_in_shown_size(page).height, 280 * u, 1e-9) << what;
        // The imported template keeps the page's stored orientation, 280u x 160u. Turning it by 90
        // gives 160u x 280u, the shown size checked just above.
        const pdf_template t = doc.import_page(page), turned = doc.rotate_template(t, 90);
        EXPECT_NEAR(doc.template_width(t), 280 * u, 1e-9) << what;
        EXPECT_NEAR(doc.template_height(t), 160 * u, 1e-9) << what;
        EXPECT_NEAR(doc.template_width(turned), 160 * u, 1e-9) << what;
        EXPECT_NEAR(doc.template_height(turned), 280 * u, 1e-9) << what;
    }
}

// A missing /Rotate takes the tree's 180. Written values are brought into 0 to 359 and rounded to
// the nearest quarter turn: -450 gives 270, 46 gives 90, 44 gives 0, and 900090 gives 90 because
// 900090 - 2500 * 360 = 90.
TEST(pdf_input, rotation_is_inherited_and_normalised) {
    struct {
        std::optional<double> written;
        int read;
    } cases[] = {{std::nullopt, 180}, // from the tree
                 {0, 0},
                 {90, 90},
                 {180, 180},
                 {270, 270},
                 {360, 0},
                 {450, 90},
                 {-90, 270},
                 {-180, 180},
                 {-270, 90},
                 {-450, 270},
                 {720, 0},
                 {89.9, 90},
                 {44, 0},
                 {46, 90},
                 {900090, 90}};
    pdf_spec spec;
    spec.tree_rotate = 180;
    for (const auto& c : cases) {
        page_spec p;
        p.rotate = c.written;
        spec.pages.push_back(p);
    }
    temp_folder dir;
    make_pdf(dir.file("in.pdf"), spec);
    pdf_document doc;
    doc.open_import_file(dir.file("in.pdf"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(doc.get_in_orientation(static_cast<int>(i) + 1), cases[i].read)
            << "written " << cases[i].written.value_or(-1);
    // An out-of-range page reads as 0 rather than throwing.
    EXPECT_EQ(doc.get_in_orientation(0), 0);
}

TEST(pdf_input, refused_inputs_give_their_reason_and_leave_nothing_open) {
    temp_folder dir;
    // Built by hand: a header and a broken object, no cross-reference, no trailer.
    write_file(dir.file("damaged.pdf"), "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R\nendobj\n%%EOF\n");
    // The explicit length keeps all 30 bytes: an 8-byte image signature followed by 22 bytes of
    // text.
    write_file(dir.file("garbage.pdf"), std::string("\x89PNG\r\n\x1a\n not a document at all", 30));
    write_file(dir.file("empty.pdf"), "");
    make_encrypted_pdf(dir.file("locked.pdf"), "secret");
    make_zero_page_pdf(dir.file("zero_pages.pdf"));
    // Only page 2 is flat, so the reason must name page 2, not page 1.
    page_spec flat;
    flat.media = box{0, 0, 595, 0};
    make_pdf(dir.file("flat.pdf"), {page_spec{}, flat});
    // With the media box removed and none set on the tree, no page size can be found anywhere.
    page_spec no_media;
    no_media.media.reset();
    make_pdf(dir.file("no_media.pdf"), {no_media});

    struct {
        const char* file;
        pdf_error::kind kind;
        const char* reason;
    } cases[] = {
        {"damaged.pdf", pdf_error::damaged, "damaged"},
        {"garbage.pdf", pdf_error::not_pdf, "not a PDF"},
        {"empty.pdf", pdf_error::not_pdf, "not a PDF"},
        {"missing.pdf", pdf_error::other, "cannot be opened"},
        {"locked.pdf", pdf_error::encrypted, "password"},
        {"zero_pages.pdf", pdf_error::no_pages, "no pages"},
        {"flat.pdf", pdf_error::zero_size, "Page 2 has a width or height of zero."},
        {"no_media.pdf", pdf_error::zero_size, "Page 1 has no page size."},
    };
    make_a4_pdf(dir.file("good.pdf"), 3);
    pdf_document doc;
    for (const auto& c : cases) {
        doc.open_import_file(dir.file("good.pdf"));
        try {
            doc.open_import_file(dir.file(c.file));
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const pdf_error& e) {
            EXPECT_EQ(e.what_kind, c.kind) << c.file << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(doc.get_in_page_count(), 0) << c.file;
    }
}

TEST(pdf_input, repairable_and_empty_password_files_open) {
    temp_folder dir;
    make_pdf(dir.file("good.pdf"), {page_spec{}, page_spec{}});
    // A wrong cross-reference offset: readers rebuild the table from the objects.
    std::string bytes = read_file(dir.file("good.pdf"));
    // Cuts the file at its last startxref and points it at offset 12345, where no cross-reference
    // table lies. Opening then needs the table rebuilt from the objects.
    size_t at = bytes.rfind("startxref");
    ASSERT_NE(at, std::string::npos);
    write_file(dir.file("bad_xref.pdf"), bytes.substr(0, at) + "startxref\n12345\n%%EOF\n");
    // An empty user password opens without asking for one.
    make_encrypted_pdf(dir.file("open_lock.pdf"), "");

    pdf_document doc;
    doc.open_import_file(dir.file("bad_xref.pdf"));
    EXPECT_EQ(doc.get_in_page_count(), 2);
    doc.open_import_file(dir.file("open_lock.pdf"));
    EXPECT_EQ(doc.get_in_page_count(), 1);
}
