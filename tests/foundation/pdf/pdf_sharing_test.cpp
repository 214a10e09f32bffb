#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
// What sheets of one job have in common is stored once: the parts of content
// streams they share, and the resource sets of imported pages; and what the
// input holds once for many pages (a content stream, the page tree's
// resources, the form fields' default resources) is written once.
#include "foundation/pdf/content_store.h"
#include "foundation/pdf/pdf_document.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/shared_input_pdfs.h"
#include "support/viewer_render.h"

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

namespace {

// Every page of `in` on a sheet of its own size, upright as a viewer shows it.
void impose_upright(const std::string& in, const std::string& out) {
    pdf_document doc;
    doc.create_new_pdf(out);
    doc.open_import_file(in);
    for (int p = 1; p <= doc.get_in_page_count(); ++p) {
        const pdf_template t = doc.rotate_template(doc.import_page(p), doc.get_in_orientation(p));
        doc.append();
        doc.set_page_width(doc.template_width(t));
        doc.set_page_height(doc.template_height(t));
        doc.place_template(t, 0, 0, doc.template_width(t), doc.template_height(t));
    }
    doc.close_file();
}

// The one form XObject `holder`'s resources name.
QPDFObjectHandle only_form(QPDFObjectHandle holder) {
    QPDFObjectHandle forms = holder.getKey("/Resources").getKey("/XObject");
    return forms.isDictionary() && forms.getKeys().size() == 1 ? forms.getKey(*forms.getKeys().begin())
                                                               : QPDFObjectHandle::newNull();
}

// Its data decoded, or as stored.
std::string stream_text(QPDFObjectHandle stream, bool decoded) {
    auto data = decoded ? stream.getStreamData(qpdf_dl_generalized) : stream.getRawStreamData();
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

} // namespace

// Twelve pages showing one stream that inflates to megabytes: the output
// keeps it as the input stores it, once for each way it is drawn (with the
// page tree's resources, with those and a group, with page 10's own), never
// once a page; pages drawn alike share their form; and every sheet shows
// what its page shows.
TEST(pdf_sharing, a_content_stream_pages_share_is_stored_once_for_each_way_it_is_drawn) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    write_file(in, shared_content_pdf());
    impose_upright(in, out);
    const auto check = qpdf_check(out);
    ASSERT_TRUE(check.ok) << check.output;

    QPDF input;
    input.processFile(in.c_str());
    QPDFObjectHandle first_page = input.getAllPages()[0];
    const std::string stored = stream_text(first_page.getKey("/Contents"), false);
    QPDF q;
    q.processFile(out.c_str());
    int held = 0, as_stored = 0;
    for (QPDFObjectHandle& o : q.getAllObjects()) {
        if (!o.isStream()) continue;
        held += stream_text(o, true).size() == shared_content_size();
        as_stored += stream_text(o, false) == stored;
    }
    EXPECT_EQ(held, 3);
    EXPECT_EQ(as_stored, 3);
    const size_t in_size = read_file(in).size(), out_size = read_file(out).size();
    EXPECT_LT(out_size, 4 * in_size) << in_size << " -> " << out_size;

    // Pages 1, 2, 4 and 12 share their form, which page 3's turned form draws.
    std::vector<QPDFObjectHandle> sheets = q.getAllPages();
    ASSERT_EQ(sheets.size(), 12u);
    const QPDFObjGen first = only_form(sheets[0]).getObjGen();
    for (int p : {2, 4, 12}) EXPECT_EQ(only_form(sheets[static_cast<size_t>(p - 1)]).getObjGen(), first) << p;
    EXPECT_EQ(only_form(only_form(sheets[2]).getDict()).getObjGen(), first);
    EXPECT_NE(only_form(sheets[4]).getObjGen(), first) << "page 5 has a box of its own";

    // Boxes the viewers do not agree on for the input (the halves, the user
    // unit), and the pages the viewers are asked about below.
    const struct {
        int page;
        std::vector<std::pair<std::array<double, 2>, rgb>> points;
    } expected[] = {
        {1, {{{50, 50}, {255, 0, 0}}, {{150, 50}, {0, 255, 0}}, {{50, 150}, {0, 0, 255}}}},
        {5, {{{50, 50}, {0, 255, 0}}, {{50, 150}, {255, 255, 255}}}},
        {6, {{{50, 50}, {255, 0, 0}}, {{50, 150}, {0, 0, 255}}}},
        {7,
         {{{100, 100}, {255, 0, 0}},
          {{300, 100}, {0, 255, 0}},
          {{100, 300}, {0, 0, 255}},
          {{300, 300}, {255, 255, 255}}}},
        {9, {{{150, 150}, {255, 0, 255}}}},
        {10, {{{50, 150}, {255, 255, 0}}}},
        {11, {{{250, 250}, {255, 255, 255}}}},
    };
    for (const auto& e : expected) {
        const rendered_page sheet(out, e.page, 36);
        for (const auto& [at, colour] : e.points)
            EXPECT_EQ(sheet.pixel(at[0], at[1]), colour)
                << "page " << e.page << " at " << at[0] << ", " << at[1];
    }
    // As every viewer shows the input: turned, with a group, with the stamp
    // flattened, with its own /Mark, on a larger page.
    for (viewer v : installed_viewers()) {
        SCOPED_TRACE(viewer_name(v));
        for (int p : {3, 8, 9, 10, 11}) {
            const raster page = render_with(v, in, p, 36), sheet = render_with(v, out, p, 36);
            EXPECT_EQ(differing_pixels(page, sheet, 8), 0) << "page " << p;
        }
    }
}

// Two hundred pages inheriting one direct dictionary of 2,000 graphics
// states from the page tree: it is written once, and once again when the
// first page that used it was refused part way through.
TEST(pdf_sharing, resources_the_page_tree_hands_down_are_written_once) {
    temp_folder dir;
    for (bool refused_first : {false, true}) {
        SCOPED_TRACE(refused_first ? "the first page refused" : "every page imposed");
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in, inherited_resources_pdf(200, 2000, refused_first));
        pdf_document doc;
        doc.create_new_pdf(out);
        doc.open_import_file(in);
        for (int p = 1; p <= 200; ++p) {
            if (p == 1 && refused_first) {
                try {
                    doc.import_page(1);
                    ADD_FAILURE() << "imported";
                } catch (const pdf_error& e) {
                    EXPECT_EQ(e.what_kind, pdf_error::too_large) << e.what();
                }
                continue;
            }
            doc.append();
            doc.set_page_width(200);
            doc.set_page_height(100);
            doc.place_template(doc.import_page(p), 0, 0, 200, 100);
        }
        doc.close_file();
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(reachable_dictionaries_with(out, "/G1999"), 1);
        const int sheets = refused_first ? 199 : 200;
        EXPECT_NE(page_text(out, 1).find(refused_first ? "Page 2" : "Page 1"), std::string::npos)
            << page_text(out, 1);
        EXPECT_NE(page_text(out, sheets).find("Page 200"), std::string::npos) << page_text(out, sheets);
        EXPECT_EQ(rendered_page(out, sheets, 36).pixel(30, 30), (rgb{0, 0, 255}));
    }
}

// Two hundred fields whose appearances name fonts that only the form's
// default resources hold (500 of them), which readers never draw a field's
// appearance with: none of them is copied, field 0 keeps its own /F0, and
// each sheet draws what its page draws.
TEST(pdf_sharing, a_field_takes_nothing_from_the_default_resources) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    const int fonts = 500;
    write_file(in, form_defaults_pdf(200, fonts));
    impose_each_page(in, out);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    const size_t in_size = read_file(in).size(), out_size = read_file(out).size();
    EXPECT_LT(out_size, in_size) << in_size << " -> " << out_size;
    EXPECT_EQ(count_objects(out, "/BaseFont", "/Times-Roman"), 0);

    QPDF q;
    q.processFile(out.c_str());
    std::set<int> seen;
    for (QPDFObjectHandle& o : q.getAllObjects()) {
        if (!o.isStream() || !o.getDict().getKey("/BBox").isArray() ||
            o.getDict().getKey("/BBox").getArrayItem(3).getNumericValue() != 14)
            continue;
        const std::string content = stream_text(o, true);
        const size_t at = content.find("(Field ");
        ASSERT_NE(at, std::string::npos) << content;
        const int k = std::stoi(content.substr(at + 7));
        seen.insert(k);
        QPDFObjectHandle named = o.getDict().getKey("/Resources").getKey("/Font");
        if (k == 0) {
            ASSERT_TRUE(named.isDictionary());
            EXPECT_EQ(named.getKeys(), std::set<std::string>{"/F0"});
            EXPECT_EQ(named.getKey("/F0").getKey("/BaseFont").getName(), "/Courier-Oblique");
        } else {
            EXPECT_FALSE(named.isDictionary() && named.getKeys().size() > 0) << k;
        }
    }
    EXPECT_EQ(seen.size(), 200u);
    for (viewer v : installed_viewers()) {
        SCOPED_TRACE(viewer_name(v));
        for (int p : {1, 4}) {
            const raster page = render_with(v, in, p, 36), sheet = render_with(v, out, p, 36);
            EXPECT_LE(differing_pixels(page, sheet, 8), 0) << "page " << p;
        }
    }
}

// A stamp whose appearance has no resources, shown twice on a page that has
// none either (no /Resources, or one that is not a dictionary): the names it
// uses resolve to nothing, and the page is imposed all the same.
TEST(pdf_sharing, a_stamp_shown_twice_on_a_page_without_resources_is_imposed) {
    for (const char* resources : {"", " /Resources 5"}) {
        SCOPED_TRACE(resources);
        temp_folder dir;
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        const auto annot = [&](int x) {
            return "<< /Type /Annot /Subtype /Square /F 4 /Rect [" + std::to_string(x) + " 20 " +
                   std::to_string(x + 40) + " 60] /AP << /N 4 0 R >> >>";
        };
        write_file(in,
                   raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                            std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100]") + resources +
                                " /Annots [5 0 R 6 0 R] >>",
                            stream_object("0 0 1 rg 0 0 40 40 re f /Im0 Do",
                                          "/Type /XObject /Subtype /Form /BBox [0 0 40 40]"),
                            annot(20), annot(120)}));
        ASSERT_NO_THROW(impose_each_page(in, out));
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        rendered_page sheet(out, 1, 72);
        EXPECT_EQ(sheet.pixel(40, 40), (rgb{0, 0, 255}));
        EXPECT_EQ(sheet.pixel(140, 40), (rgb{0, 0, 255}));
    }
}
