// Reading and writing PDFs under a decimal-comma locale taken from the
// environment, as both programs take it at start.
#include "foundation/pdf/pdf_document.h"
#include "foundation/program_locale.h"
#include "support/comma_locale.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <sstream>

using namespace test_support;

namespace {

// One imposing run as seen from outside. It holds the five boxes of input page 1 in box-kind order
// (absent ones included), the media box of output page 1, that page's content, and the data of
// every form stream.
struct imposed {
    std::vector<std::optional<pdf_rect>> boxes;
    std::array<double, 4> sheet;
    std::string sheet_content;
    std::vector<std::string> forms;
};

// Boxes as read, then the output of imposing every page.
imposed impose_all(const std::string& in, const std::string& out) {
    imposed r;
    pdf_document doc;
    doc.open_import_file(in);
    // Reads the boxes before impose_each_page, which opens the input again on its own.
    for (int b = 0; b <= 4; ++b) r.boxes.push_back(doc.get_in_bbox(1, b));
    impose_each_page(in, out);
    r.sheet = media_box(out, 1);
    r.sheet_content = page_content(out, 1);
    for (const form_stream& f : form_streams(out)) r.forms.push_back(f.data);
    return r;
}

// Comparison is exact, not near: both runs must produce the same numbers. A misread decimal comma
// turns 841.8898 into 841, far outside any tolerance.
void expect_same(const imposed& a, const imposed& b) {
    for (std::size_t i = 0; i < a.boxes.size(); ++i) {
        // ASSERT returns from this helper on a mismatch, so the dereferences below only run when
        // both boxes are present.
        ASSERT_EQ(a.boxes[i].has_value(), b.boxes[i].has_value()) << "box " << i;
        if (!a.boxes[i]) continue;
        EXPECT_EQ(a.boxes[i]->left, b.boxes[i]->left) << "box " << i;
        EXPECT_EQ(a.boxes[i]->bottom, b.boxes[i]->bottom) << "box " << i;
        EXPECT_EQ(a.boxes[i]->right, b.boxes[i]->right) << "box " << i;
        EXPECT_EQ(a.boxes[i]->top, b.boxes[i]->top) << "box " << i;
    }
    EXPECT_EQ(a.sheet, b.sheet);
    EXPECT_EQ(a.sheet_content, b.sheet_content);
    EXPECT_EQ(a.forms, b.forms);
}

} // namespace

TEST(pdf_locale, a_decimal_comma_environment_reads_and_writes_pdfs_as_the_c_locale_does) {
    temp_folder dir;
    page_spec p;
    p.media = box{0, 0, 841.8898, 595.2756};
    p.crop = box{10.25, 20.5, 830.125, 580.75};
    p.trim = box{12.5, 22.5, 828.625, 578.375};
    make_pdf(dir.file("boxes.pdf"), {p});
    write_file(dir.file("annotated.pdf"), annotated_pdf());
    const imposed boxes_c = impose_all(dir.file("boxes.pdf"), dir.file("boxes_c.pdf"));
    const imposed annotated_c = impose_all(dir.file("annotated.pdf"), dir.file("annotated_c.pdf"));
    // Confirms the C-locale baseline kept the fraction, so a later match cannot come from both
    // runs truncating.
    ASSERT_EQ(boxes_c.boxes[box_media]->right, 841.8898);

    // Copies the name at once, because setlocale's returned string may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!use_comma_locale())
        GTEST_SKIP() << "no decimal-comma locale is installed and localedef could not make one";
    const std::string comma = std::setlocale(LC_ALL, nullptr);
    setenv("LC_ALL", comma.c_str(), 1);
    std::setlocale(LC_ALL, ""); // what a Qt application does
    // In a decimal-comma locale, atof stops at the '.', so 841.8898 reads as 841.
    EXPECT_EQ(std::atof("841.8898"), 841) << "the environment's locale misreads numbers";

    // Only numeric formatting must return to '.'. LC_CTYPE keeps the comma locale, and the stream
    // check shows the C++ global locale writes 1.5 with a point too.
    use_environment_locale();
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), comma)
        << "the rest of the environment's locale stays";
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    std::ostringstream text;
    text << 1.5;
    EXPECT_EQ(text.str(), "1.5");

    const imposed boxes = impose_all(dir.file("boxes.pdf"), dir.file("boxes_comma.pdf"));
    const imposed annotated = impose_all(dir.file("annotated.pdf"), dir.file("annotated_comma.pdf"));

    // Restores the environment, the C++ global locale and the C locale before comparing, so later
    // tests run as before.
    unsetenv("LC_ALL");
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, previous.c_str());
    expect_same(boxes, boxes_c);
    expect_same(annotated, annotated_c);
    // The annotated input places a form by a fractional offset. Seeing it written with points
    // shows output numbers ignore the locale.
    EXPECT_NE(annotated.forms.front().find("100.5 600.25 cm"), std::string::npos) << annotated.forms.front();
}
