// Text on output pages: embedded subsets, glyph codes, measuring.
#include "foundation/pdf/pdf_document.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <gtest/gtest.h>

using namespace test_support;

TEST(pdf_text, any_file_name_prints_and_extracts_as_it_is) {
    // characters that would break a literal string, accents, Greek, Cyrillic
    const std::vector<std::string> lines = {
        "job (1)\\final).pdf", "caf\xc3\xa9 \xc3\xa9t\xc3\xa9",
        "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xd0\x96\xd1\x83\xd0\xba"};
    temp_folder dir;
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.append();
    doc.set_font("DejaVu Sans", 12);
    doc.set_fill_color(0, 1, 0, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        doc.write_text(20, 700 - 40.0 * static_cast<double>(i), lines[i]);
    doc.append();
    doc.set_font("DejaVu Sans", 9); // the same face at another size: one font object
    doc.write_text(20, 20, lines[0]);
    doc.close_file();

    auto check = qpdf_check(dir.file("out.pdf"));
    EXPECT_TRUE(check.ok) << check.output;
    std::string text = page_text(dir.file("out.pdf"), 1);
    for (const auto& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_NE(page_text(dir.file("out.pdf"), 2).find(lines[0]), std::string::npos);
    EXPECT_EQ(count_objects(dir.file("out.pdf"), "/Subtype", "/Type0"), 1);

    auto ops = parse_content(page_content(dir.file("out.pdf"), 1));
    ASSERT_EQ(ops.texts.size(), lines.size());
    for (const auto& t : ops.texts) {
        EXPECT_EQ(t.operand.front(), '<') << "written as glyph codes: " << t.operand;
        EXPECT_EQ(t.color, (cmyk{0, 1, 0, 0}));
    }
}

TEST(pdf_text, widths_and_descent_come_from_the_font) {
    pdf_document doc;
    doc.set_font("DejaVu Sans", 10);
    double a = doc.get_text_width("A"), v = doc.get_text_width("V");
    EXPECT_GT(a, 5);
    EXPECT_LT(a, 10);
    EXPECT_DOUBLE_EQ(doc.get_text_width("AV"), a + v); // no kerning
    EXPECT_EQ(doc.get_text_width(""), 0);
    EXPECT_LT(doc.get_descent(), -1);
    EXPECT_GT(doc.get_descent(), -4);
    double descent = doc.get_descent();
    doc.set_font("DejaVu Sans", 20);
    EXPECT_DOUBLE_EQ(doc.get_text_width("AV"), 2 * (a + v));
    EXPECT_DOUBLE_EQ(doc.get_descent(), 2 * descent);

    // A family that is not installed measures like the fallback face.
    doc.set_font("No Such Family 123", 20);
    EXPECT_DOUBLE_EQ(doc.get_text_width("AV"), 2 * (a + v));
    // A different installed family measures differently.
    doc.set_font("DejaVu Sans Mono", 20);
    EXPECT_DOUBLE_EQ(doc.get_text_width("i"), doc.get_text_width("W"));
    EXPECT_NE(doc.get_text_width("AV"), 2 * (a + v));
}

// A description edited over several lines prints them as one line with blanks
// between, never as missing-glyph boxes.
TEST(pdf_text, line_breaks_and_tabs_print_as_blanks) {
    temp_folder dir;
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.append();
    doc.set_font("DejaVu Sans", 12);
    doc.write_text(20, 700, "first\nsecond\r\nthird\tend");
    EXPECT_DOUBLE_EQ(doc.get_text_width("a\nb"), doc.get_text_width("a b"));
    doc.close_file();
    EXPECT_TRUE(qpdf_check(dir.file("out.pdf")).ok);
    const std::string text = page_text(dir.file("out.pdf"), 1);
    EXPECT_NE(text.find("first second"), std::string::npos) << text;
    EXPECT_NE(text.find("third end"), std::string::npos) << text;
    EXPECT_EQ(parse_content(page_content(dir.file("out.pdf"), 1)).texts.size(), 1u);
}
