// The shared PDF fixtures and readers that every engine test relies on.
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <gtest/gtest.h>

using namespace test_support;

// Page 1 carries its own media box and a red mark, while page 2 has none, so a reader must fall
// back to the page tree's box.
TEST(test_support, generated_pdf_is_valid_and_reads_back) {
    temp_folder dir;
    pdf_spec spec;
    spec.tree_media = box{0, 0, 300, 400};
    page_spec own; // own media box
    own.media = box{0, 0, 200, 100};
    own.marks.push_back({10, 10, 20, 20, {1, 0, 0}});
    page_spec inherited; // inherits the tree's
    // Clearing the box is what makes page 2 inherit, which is why its media box is expected to be
    // the tree's 0, 0, 300, 400.
    inherited.media.reset();
    spec.pages = {own, inherited};
    make_pdf(dir.file("a.pdf"), spec);

    auto check = qpdf_check(dir.file("a.pdf"));
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(page_count(dir.file("a.pdf")), 2);
    EXPECT_EQ(media_box(dir.file("a.pdf"), 1), (std::array<double, 4>{0, 0, 200, 100}));
    EXPECT_EQ(media_box(dir.file("a.pdf"), 2), (std::array<double, 4>{0, 0, 300, 400}));
    EXPECT_NE(page_text(dir.file("a.pdf"), 2).find("Page 2"), std::string::npos);

    // At 72 dpi one pixel stands for one point of the 200 by 100 page.
    rendered_page img(dir.file("a.pdf"), 1, 72);
    EXPECT_EQ(img.pixel(20, 20), (rgb{255, 0, 0}));
    EXPECT_EQ(img.pixel(150, 80), (rgb{255, 255, 255}));
}

// The listing at the end also shows that qpdf_check on a missing file creates nothing.
TEST(test_support, broken_files_are_what_they_claim) {
    temp_folder dir;
    make_zero_page_pdf(dir.file("zero.pdf"));
    EXPECT_EQ(page_count(dir.file("zero.pdf")), 0);
    make_encrypted_pdf(dir.file("locked.pdf"), "secret");
    EXPECT_THROW(page_count(dir.file("locked.pdf")), std::exception);
    EXPECT_FALSE(qpdf_check(dir.file("missing.pdf")).ok);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"locked.pdf", "zero.pdf"}));
}

// T1 sits under both cm operators, T2 only under the first after the inner Q, and T3 under neither
// after the outer Q.
TEST(test_support, content_parser_resolves_nesting_colours_and_paths) {
    auto ops = parse_content("q 1 0 0 1 100 50 cm q 0 1 -1 0 10 0 cm /T1 Do Q /T2 Do Q /T3 Do\n"
                             "0 0 0 1 K 2 w 0 0 m 10 0 l S 1 0 0 0 k 5 5 10 20 re f* 0 0 5 5 re W n\n"
                             "BT /F1 9 Tf 0 0 Td <0012> Tj ET");
    ASSERT_EQ(ops.placements.size(), 3u);
    EXPECT_EQ(ops.placements[0].name, "T1");
    // turned a quarter anticlockwise about (10, 0), then moved by (100, 50)
    EXPECT_EQ(ops.placements[0].ctm.apply(1, 0), (std::array<double, 2>{110, 51}));
    // T2 sees only the move, so the origin lands on (100, 50), while T3's identity leaves it at
    // (0, 0).
    EXPECT_EQ(ops.placements[1].ctm.apply(0, 0), (std::array<double, 2>{100, 50}));
    EXPECT_EQ(ops.placements[2].ctm.apply(0, 0), (std::array<double, 2>{0, 0}));
    EXPECT_EQ(ops.cms.size(), 2u);

    // The "re W n" clip ends without painting, so only "re f*" counts as a fill: its top is 5 + 20
    // = 25.
    ASSERT_EQ(ops.segments.size(), 1u);
    EXPECT_EQ(ops.segments[0].x1, 10);
    EXPECT_EQ(ops.segments[0].line_width, 2);
    // K sets the stroking colour that the segment takes, while k sets the fill colour used by the
    // later rectangle.
    EXPECT_EQ(ops.segments[0].color, (cmyk{0, 0, 0, 1}));
    ASSERT_EQ(ops.fills.size(), 1u);
    EXPECT_TRUE(ops.fills[0].even_odd);
    EXPECT_EQ(ops.fills[0].top, 25);
    EXPECT_EQ(ops.fills[0].color, (cmyk{1, 0, 0, 0}));
    EXPECT_EQ(ops.clips, 1);
    ASSERT_EQ(ops.texts.size(), 1u);
    EXPECT_EQ(ops.texts[0].font, "F1");
    EXPECT_EQ(ops.texts[0].operand, "<0012>");
}
