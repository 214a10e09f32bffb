// What the output copies of a placed page's objects: every indirect object
// in the output's own numbering, nothing of other pages or the catalog, the
// resources a Type 3 font's glyphs draw from, stream data without ASCII layers.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "foundation/pdf/pdf_document.h"
#include "support/copier_pdfs.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/viewer_render.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <set>

using namespace test_support;

namespace {

const viewer all_viewers[] = {viewer::ghostscript, viewer::mupdf};

QPDFObjectHandle placed_form(QPDF& q, int sheet) {
    QPDFObjectHandle page = q.getAllPages().at(static_cast<size_t>(sheet - 1));
    return page.getKey("/Resources").getKey("/XObject").getKey("/T1");
}

std::string decoded(QPDFObjectHandle stream) {
    auto data = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

bool is_page_or_tree(QPDFObjectHandle o) {
    return o.isDictionaryOfType("/Page") || o.isDictionaryOfType("/Pages");
}

// An object's value with the objects it refers to left out ("R", or "null"
// for a reference to a null), stream data decoded, null entries dropped: the
// same for an object and its copy whatever copier numbered it.
// With `stop_at_catalog`, a reference to a catalog counts as null.
std::string signature(QPDFObjectHandle o, bool stop_at_catalog, bool top = true) {
    if (!top && o.isIndirect())
        return o.isNull() || (stop_at_catalog && o.isDictionaryOfType("/Catalog")) ? "null" : "R";
    if (o.isStream()) {
        QPDFObjectHandle dict = o.getDict().shallowCopy();
        for (const char* key : {"/Length", "/Filter", "/DecodeParms", "/DL"}) dict.removeKey(key);
        return signature(dict, stop_at_catalog, false) + " stream " + decoded(o);
    }
    if (o.isDictionary()) {
        std::string s = "<<";
        for (const std::string& key : o.getKeys()) { // sorted
            const std::string value = signature(o.getKey(key), stop_at_catalog, false);
            if (value != "null") s += " " + key + " " + value;
        }
        return s + " >>";
    }
    if (o.isArray()) {
        std::string s = "[";
        for (QPDFObjectHandle item : o.aitems()) s += " " + signature(item, stop_at_catalog, false);
        return s + " ]";
    }
    return o.unparseResolved();
}

struct copied_set {
    std::multiset<std::string> objects; // their signatures
    int pages = 0;                      // page objects and page tree nodes among them
};

// The indirect objects reached from `from`; with `stop_at_catalog`, not
// through a catalog.
void collect(QPDFObjectHandle from, bool stop_at_catalog, std::set<QPDFObjGen>& seen, copied_set& found) {
    if (from.isIndirect()) {
        if (from.isNull() || !seen.insert(from.getObjGen()).second) return;
        if (stop_at_catalog && from.isDictionaryOfType("/Catalog")) return;
        found.objects.insert(signature(from, stop_at_catalog));
        if (is_page_or_tree(from)) ++found.pages;
    }
    if (from.isStream()) {
        collect(from.getDict(), stop_at_catalog, seen, found);
    } else if (from.isDictionary()) {
        for (auto& [key, item] : from.ditems()) collect(item, stop_at_catalog, seen, found);
    } else if (from.isArray()) {
        for (QPDFObjectHandle item : from.aitems()) collect(item, stop_at_catalog, seen, found);
    }
}

copied_set copied_from(QPDFObjectHandle resources, bool stop_at_catalog) {
    copied_set found;
    std::set<QPDFObjGen> seen;
    collect(resources, stop_at_catalog, seen, found);
    return found;
}

// `bytes` written as NAME.pdf in `dir` and every page imposed into
// NAME_out.pdf, which must check clean; the input's and output's paths.
std::pair<std::string, std::string> impose_checked(const temp_folder& dir, const std::string& name,
                                                   const std::string& bytes) {
    const std::string in = dir.file(name + ".pdf"), out = dir.file(name + "_out.pdf");
    write_file(in, bytes);
    impose_each_page(in, out);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    return {in, out};
}

void impose_first_page(const std::string& in, const std::string& out) {
    pdf_document doc;
    doc.create_new_pdf(out);
    doc.open_import_file(in);
    doc.append();
    doc.set_page_width(200);
    doc.set_page_height(200);
    doc.place_template(doc.import_page(1), 0, 0, 200, 200);
    doc.close_file();
}

} // namespace

// Names, strings, arrays, dictionaries, numbers and booleans held as objects
// of their own keep their values: the sheet shows what the page shows.
TEST(pdf_copy, objects_of_every_type_held_indirectly_keep_their_values) {
    temp_folder dir;
    const auto [in, out] = impose_checked(dir, "in", indirect_objects_pdf());

    QPDF q;
    q.processFile(out.c_str());
    QPDFObjectHandle resources = placed_form(q, 1).getDict().getKey("/Resources");
    QPDFObjectHandle image = resources.getKey("/XObject").getKey("/Im1").getDict();
    EXPECT_TRUE(image.getKey("/Filter").getArrayItem(0).isNameAndEquals("/FlateDecode"))
        << image.getKey("/Filter").unparseResolved();
    EXPECT_TRUE(image.getKey("/Width").isInteger() && image.getKey("/Width").getIntValue() == 2)
        << image.getKey("/Width").unparseResolved();
    EXPECT_TRUE(resources.getKey("/Font").getKey("/F1").getKey("/BaseFont").isNameAndEquals("/Times-Roman"));
    QPDFObjectHandle indexed = resources.getKey("/XObject").getKey("/Im2").getDict().getKey("/ColorSpace");
    EXPECT_TRUE(indexed.isArray() && indexed.getArrayItem(3).isString() &&
                indexed.getArrayItem(3).getStringValue() == std::string("\xff\0\0\0\0\xff", 6))
        << indexed.unparseResolved();

    int rendered = 0;
    for (viewer v : all_viewers) {
        if (!viewer_installed(v)) continue;
        SCOPED_TRACE(viewer_name(v));
        ++rendered;
        const raster page = render_with(v, in, 1, 72), sheet = render_with(v, out, 1, 72);
        ASSERT_EQ(page.pixel(30, 160), (rgb{255, 0, 0})) << "the input itself draws its image";
        EXPECT_EQ(differing_pixels(page, sheet, 8), 0);
    }
    if (rendered == 0) GTEST_SKIP() << "neither gs nor mutool is installed";
}

// A placed page brings what it uses and nothing of the pages or the document
// around it: links, forms and resources that name another page (or the page
// itself) or the catalog are not followed.
TEST(pdf_copy, no_page_or_catalog_of_the_input_is_copied) {
    const std::pair<const char*, std::string> inputs[] = {
        {"linked", linked_pages_pdf()},
        {"form", form_naming_a_page_pdf()},
        {"catalog", resource_naming_the_catalog_pdf()},
    };
    temp_folder dir;
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        const auto [in, out] = impose_checked(dir, name, bytes);
        EXPECT_EQ(count_objects(out, "/Type", "/Page"), page_count(in));
        EXPECT_EQ(count_objects(out, "/Type", "/Pages"), 1);
        EXPECT_EQ(count_objects(out, "/Type", "/Catalog"), 1);
        // What the page draws is still there.
        EXPECT_GE(form_xobject_count(out), page_count(in));
    }
}

// What the copier stops at is the input's own pages, page tree and catalog,
// known by object: resources that only call themselves so are copied whole
// and the sheet renders as the page does, while the real ones they name
// still become null.
TEST(pdf_copy, a_resource_is_not_taken_for_a_page_by_its_type) {
    temp_folder dir;
    for (const std::string type : {"/Page", "/Pages", "/Catalog"}) {
        SCOPED_TRACE(type);
        const auto [in, out] = impose_checked(dir, type.substr(1), resources_calling_themselves_pdf(type));

        QPDF q;
        q.processFile(out.c_str());
        QPDFObjectHandle resources = placed_form(q, 1).getDict().getKey("/Resources");
        QPDFObjectHandle state = resources.getKey("/ExtGState").getKey("/G");
        ASSERT_TRUE(state.isDictionary()) << resources.unparseResolved();
        EXPECT_EQ(state.getKey("/CA").getNumericValue(), 0.5);
        EXPECT_TRUE(state.getKey("/P").isNull()) << "the real page";
        QPDFObjectHandle space = resources.getKey("/ColorSpace").getKey("/CS");
        ASSERT_TRUE(space.isArray() && space.getArrayItem(1).isDictionary()) << space.unparseResolved();
        EXPECT_TRUE(space.getArrayItem(1).getKey("/WhitePoint").isArray());
        EXPECT_TRUE(space.getArrayItem(1).getKey("/Tree").isNull()) << "the real page tree";
        QPDFObjectHandle font = resources.getKey("/Font").getKey("/F");
        ASSERT_TRUE(font.isDictionary()) << resources.unparseResolved();
        EXPECT_TRUE(font.getKey("/BaseFont").isNameAndEquals("/Helvetica"));
        EXPECT_TRUE(font.getKey("/Doc").isNull()) << "the real catalog";
        EXPECT_EQ(page_count(out), 1);

        int rendered = 0;
        for (viewer v : all_viewers) {
            if (!viewer_installed(v)) continue;
            SCOPED_TRACE(viewer_name(v));
            ++rendered;
            std::string said, says; // by the viewer of the input and of the sheet
            const raster page = render_with(v, in, 1, 72, &said), sheet = render_with(v, out, 1, 72, &says);
            const rgb band = page.pixel(30, 30);
            ASSERT_TRUE(band.r == 255 && band.g > 100 && band.g < 160) << "the input draws at half opacity";
            EXPECT_EQ(differing_pixels(page, sheet, 8), 0);
            EXPECT_EQ(says.find("rror"), std::string::npos) << says;
            EXPECT_EQ(says, said);
        }
        if (rendered == 0) GTEST_SKIP() << "neither gs nor mutool is installed";
    }
}

// The layer copies what qpdf's own copier copies from a page's resources,
// but that it does not enter a catalog either; neither brings a page.
TEST(pdf_copy, copies_what_qpdf_copies_but_a_catalog) {
    const std::pair<const char*, std::string> inputs[] = {
        {"indirect", indirect_objects_pdf()}, {"linked", linked_pages_pdf()},
        {"form", form_naming_a_page_pdf()},   {"catalog", resource_naming_the_catalog_pdf()},
        {"ascii", ascii_streams_pdf()},
    };
    temp_folder dir;
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        const std::string in = dir.file(std::string(name) + ".pdf"),
                          out = dir.file(std::string(name) + "_out.pdf");
        write_file(in, bytes);
        impose_first_page(in, out);

        QPDF input;
        input.processFile(in.c_str());
        QPDF by_qpdf;
        by_qpdf.emptyPDF();
        QPDFObjectHandle page = input.getAllPages().at(0);
        QPDFObjectHandle copy = by_qpdf.copyForeignObject(page.getKey("/Resources"));
        QPDF ours;
        ours.processFile(out.c_str());
        const copied_set layer = copied_from(placed_form(ours, 1).getDict().getKey("/Resources"), false);
        const copied_set library = copied_from(copy, true);

        EXPECT_EQ(layer.pages, 0);
        EXPECT_EQ(library.pages, 0);
        EXPECT_FALSE(layer.objects.empty());
        EXPECT_EQ(layer.objects, library.objects);
    }
}

// Glyphs of a Type 3 font without resources of its own draw what their page
// names: on the sheet they find the same image, page by page, also after a
// page using the font was refused part way through its import.
TEST(pdf_copy, type3_glyphs_draw_from_their_pages_resources) {
    if (!viewer_installed(viewer::ghostscript)) GTEST_SKIP() << "gs (ghostscript) is not installed";
    temp_folder dir;
    const auto [in, out] = impose_checked(dir, "in", type3_page_resources_pdf());
    const rgb expected[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (int sheet = 1; sheet <= 3; ++sheet) {
        SCOPED_TRACE(sheet);
        ASSERT_EQ(render_with(viewer::ghostscript, in, sheet, 36).pixel(100, 100), expected[sheet - 1])
            << "the input itself draws the glyph";
        EXPECT_EQ(render_with(viewer::ghostscript, out, sheet, 36).pixel(100, 100), expected[sheet - 1]);
        EXPECT_EQ(render_with(viewer::ghostscript, out, sheet, 36).pixel(20, 20), (rgb{255, 255, 255}));
    }

    // The same font and resources on a page that is refused, then on one that is kept.
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << "
                             "/T3 5 0 R >> /XObject << /Im 7 0 R >> >> /Contents ";
    write_file(
        dir.file("refused.pdf"),
        raw_pdf(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>",
             page + "[8 0 R 9 0 R] >>", page + "9 0 R >>",
             "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
             "/CharProcs << /sq 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /sq] >> "
             "/FirstChar 97 /LastChar 97 /Widths [1000] >>",
             stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm /Im Do Q"),
             stream_object(std::string("\xff\0\0", 3), "/Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                                       "/ColorSpace /DeviceRGB /BitsPerComponent 8"),
             stream_object(deflate_blanks(pdf_document::max_page_content + 1), "/Filter /FlateDecode"),
             stream_object("BT /T3 100 Tf 50 50 Td (a) Tj ET")}));
    pdf_document doc;
    doc.create_new_pdf(dir.file("kept.pdf"));
    doc.open_import_file(dir.file("refused.pdf"));
    doc.append();
    doc.set_page_width(200);
    doc.set_page_height(200);
    EXPECT_THROW(doc.import_page(1), pdf_error);
    doc.place_template(doc.import_page(2), 0, 0, 200, 200);
    doc.close_file();
    const auto kept = qpdf_check(dir.file("kept.pdf"));
    EXPECT_TRUE(kept.ok) << kept.output;
    EXPECT_EQ(render_with(viewer::ghostscript, dir.file("kept.pdf"), 1, 36).pixel(100, 100),
              (rgb{255, 0, 0}));
}

// Streams stored under ASCII filters are copied without them: the same
// decoded bytes, the binary filters and their parameters kept in line, and
// data under ASCII filters only compressed.
TEST(pdf_copy, ascii_layers_are_taken_off_streams) {
    temp_folder dir;
    const auto [in, out] = impose_checked(dir, "in", ascii_streams_pdf());

    QPDF input;
    input.processFile(in.c_str());
    QPDF output;
    output.processFile(out.c_str());
    QPDFObjectHandle page = input.getAllPages().at(0), form = placed_form(output, 1);
    EXPECT_EQ(decoded(form), decoded(page.getKey("/Contents")));
    for (const char* name : {"/Hex", "/Pred", "/Layers"}) {
        SCOPED_TRACE(name);
        QPDFObjectHandle was = page.getKey("/Resources").getKey("/XObject").getKey(name);
        QPDFObjectHandle is = form.getDict().getKey("/Resources").getKey("/XObject").getKey(name);
        EXPECT_EQ(decoded(is), decoded(was));
        EXPECT_TRUE(is.getDict().getKey("/Filter").isNameAndEquals("/FlateDecode") ||
                    is.getDict().getKey("/Filter").isNameAndEquals("/Fl"))
            << is.getDict().unparseResolved();
    }
    for (QPDFObjectHandle object : output.getAllObjects()) {
        if (!object.isStream()) continue;
        QPDFObjectHandle filter = object.getDict().getKey("/Filter");
        const std::string text = filter.unparseResolved();
        for (const char* ascii : {"/ASCII85Decode", "/ASCIIHexDecode", "/A85", "/AHx"})
            EXPECT_EQ(text.find(ascii), std::string::npos) << text;
    }
}
