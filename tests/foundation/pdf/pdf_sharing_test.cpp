#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
// What sheets of one job have in common is stored once: the parts of content
// streams they share, and the resource sets of imported pages.
#include "foundation/pdf/content_store.h"
#include "foundation/pdf/pdf_document.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <set>

using namespace test_support;

TEST(pdf_sharing, contents_split_only_between_whole_blocks_and_only_for_long_shared_parts) {
    struct {
        const char* content;
        const char* other;
        size_t min_shared;
        size_t start_end, end_start;
    } cases[] = {
        {"q\nA\nQ\nB\n", "q\nA\nQ\nC\n", 2, 6, 8},       // shared start
        {"B\nq\nA\nQ\n", "C\nq\nA\nQ\n", 2, 0, 2},       // shared end
        {"X\nS\nY\n", "Z\nS\nW\n", 2, 0, 6},             // shared middle: not split
        {"q\nA\nX\nQ\nB\n", "q\nA\nY\nQ\nB\n", 2, 0, 8}, // never inside q ... Q
        {"q 1 0 0 1 0 0 cm /T1 Do Q\nB\n", "q 1 0 0 1 0 0 cm /T1 Do Q\nC\n", 2, 26, 28},
        {"q\nA\nQ\nB\n", "q\nA\nQ\nC\n", 7, 0, 8}, // too short to be worth a stream
        {"A\nB\n", "A\nB\n", 2, 4, 4},             // the same
        {"A\nB", "A\nC", 2, 2, 3},                 // last line without its end
        {"", "A\n", 1, 0, 0},
    };
    for (const auto& c : cases) {
        auto s = pdf_detail::split_against(c.content, c.other, c.min_shared);
        EXPECT_EQ(std::pair(s.start_end, s.end_start), std::pair(c.start_end, c.end_start))
            << c.content << " against " << c.other;
    }
}

namespace {

struct written_contents {
    std::vector<std::string> pages; // each page's streams joined, as a viewer reads them
    size_t stored = 0;              // bytes of distinct content streams
};

written_contents read_contents(const std::string& path) {
    QPDF q;
    q.processFile(path.c_str());
    written_contents w;
    std::set<QPDFObjGen> seen;
    for (QPDFObjectHandle page : q.getAllPages()) {
        QPDFObjectHandle contents = page.getKey("/Contents");
        std::vector<QPDFObjectHandle> parts =
            contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
        std::string all;
        for (QPDFObjectHandle& part : parts) {
            auto data = part.getStreamData(qpdf_dl_generalized);
            std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            if (seen.insert(part.getObjGen()).second) w.stored += text.size();
            all += text;
        }
        w.pages.push_back(all);
    }
    return w;
}

// A sheet's marks: many short strokes, `variant` choosing one of two sets.
void draw_marks(pdf_document& doc, int variant) {
    doc.save_graphic_state();
    doc.set_stroke_color(0, 0, 0, 1);
    for (int i = 0; i < 60; ++i) {
        doc.move_to(10 + i * 7, variant ? 20 : 30);
        doc.line_to(10 + i * 7, variant ? 40 : 50);
    }
    doc.stroke_path();
    doc.restore_graphic_state();
}

} // namespace

// Sheets that differ only in their description (and fronts and backs that
// alternate) keep their whole content, but store the shared marks once.
TEST(pdf_sharing, sheets_drawn_alike_store_their_common_content_once) {
    temp_folder dir;
    make_a4_pdf(dir.file("in.pdf"), 2);
    struct {
        const char* what;
        bool duplex;            // fronts and backs with different marks alternate
        bool description_first; // the text that differs comes before or after the marks
    } cases[] = {{"text first", false, true}, {"text last", false, false}, {"fronts and backs", true, true}};
    for (const auto& c : cases) {
        const std::string out = dir.file(std::string(c.what) + ".pdf");
        const int sheets = 12;
        pdf_document doc;
        doc.create_new_pdf(out);
        doc.open_import_file(dir.file("in.pdf"));
        std::vector<std::string> drawn;
        for (int s = 1; s <= sheets; ++s) {
            doc.append();
            const std::string label = "Sheet " + std::to_string(s) + " of " + std::to_string(sheets);
            const int side = c.duplex ? s % 2 : 0;
            if (c.description_first) doc.write_text(20, 800, label);
            doc.place_template(doc.import_page(side + 1), 100, 100, 200, 280);
            draw_marks(doc, side);
            if (!c.description_first) doc.write_text(20, 800, label);
            drawn.push_back(doc.page_content(s));
        }
        EXPECT_EQ(doc.page_content(1), drawn[0]) << "a written page still reads back";
        doc.close_file();

        auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << c.what << check.output;
        written_contents w = read_contents(out);
        EXPECT_EQ(w.pages, drawn) << c.what;
        size_t all = 0;
        for (const std::string& d : drawn) all += d.size();
        // each sheet's own text, and each kind of sheet's marks at most twice
        EXPECT_LT(w.stored, 4 * drawn[0].size() + 200 * sheets)
            << c.what << ": " << w.stored << " of " << all;
        EXPECT_GT(all, 12 * drawn[0].size() * 9 / 10) << "sheets of about equal size";
        EXPECT_NE(page_text(out, 7).find("Sheet 7 of 12"), std::string::npos) << c.what;
    }
}

// Pages whose resources are their own direct dictionaries naming one font:
// the font is copied once and the forms name one resource set.
TEST(pdf_sharing, imported_pages_with_equal_direct_resources_share_them) {
    temp_folder dir;
    {
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle font = q.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        QPDFPageDocumentHelper pages(q);
        for (int i = 1; i <= 3; ++i) {
            QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 100] >>");
            QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /ProcSet [/PDF /Text] >>");
            resources.replaceKey("/Font", QPDFObjectHandle::newDictionary({{"/F1", font}}));
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents",
                            q.newStream("BT /F1 20 Tf 10 10 Td (Page " + std::to_string(i) + ") Tj ET"));
            pages.addPage(QPDFPageObjectHelper(q.makeIndirectObject(page)), false);
        }
        const std::string in = dir.file("in.pdf"); // the writer keeps the name until write()
        QPDFWriter w(q, in.c_str());
        w.write();
    }
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    for (int p = 1; p <= 3; ++p) {
        doc.append();
        doc.place_template(doc.import_page(p), 0, 0, 200, 100);
    }
    doc.close_file();

    EXPECT_TRUE(qpdf_check(dir.file("out.pdf")).ok);
    EXPECT_EQ(count_objects(dir.file("out.pdf"), "/BaseFont", "/Helvetica"), 1);
    QPDF q;
    q.processFile(dir.file("out.pdf").c_str());
    std::vector<QPDFObjectHandle> resources;
    for (QPDFObjectHandle page : q.getAllPages())
        resources.push_back(
            page.getKey("/Resources").getKey("/XObject").getKey("/T1").getDict().getKey("/Resources"));
    ASSERT_EQ(resources.size(), 3u);
    EXPECT_TRUE(resources[1].isIndirect() && resources[2].isIndirect());
    EXPECT_EQ(resources[1].getObjGen(), resources[2].getObjGen());
    for (int p = 1; p <= 3; ++p)
        EXPECT_NE(page_text(dir.file("out.pdf"), p).find("Page " + std::to_string(p)), std::string::npos)
            << p;
}
