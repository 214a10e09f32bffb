// Hostile and odd inputs: each is refused at once with its reason, or imposed
// into a file that checks clean and renders as the input does.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "foundation/pdf/pdf_document.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <sys/stat.h>

using namespace test_support;

namespace {

// A page with a stamp whose appearance's matrix holds a number past any
// double: no reader can place it.
std::string unplaceable_stamp_pdf() {
    return raw_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R] >>",
         stream_object("0 0 1 rg 10 10 50 50 re f"),
         "<< /Type /Annot /Subtype /Stamp /Rect [100 100 160 160] /F 4 /AP << /N 6 0 R >> >>",
         stream_object("1 0 0 rg 0 0 40 40 re f", "/Type /XObject /Subtype /Form /BBox [0 0 40 40] "
                                                  "/Matrix [1" +
                                                      std::string(400, '0') + ".5 0 0 1 0 0]")});
}

// Inputs at the edge of what is accepted, written and imposed into `dir`;
// the pairs of input and output.
std::vector<std::pair<std::string, std::string>> imposed_fixtures(const temp_folder& dir) {
    const std::pair<const char*, std::string> inputs[] = {
        {"deep", deep_page_tree_pdf(pdf_document::max_page_tree_depth - 1)},
        {"repeated", repeated_contents_pdf(700, 1000)},
        {"bomb", content_bomb_pdf(100000)},
        {"empty", empty_contents_pdf()},
        {"annotated", annotated_pdf()},
        {"unplaceable stamp", unplaceable_stamp_pdf()},
    };
    std::vector<std::pair<std::string, std::string>> made;
    for (const auto& [name, bytes] : inputs) {
        const std::string in = dir.file(std::string(name) + ".pdf"),
                          out = dir.file(std::string(name) + "_out.pdf");
        write_file(in, bytes);
        impose_each_page(in, out);
        made.emplace_back(in, out);
    }
    return made;
}

} // namespace

TEST(pdf_hostile, inputs_that_would_hang_crash_or_exhaust_memory_are_refused_with_their_reason) {
    temp_folder dir;
    write_file(dir.file("deep.pdf"), deep_page_tree_pdf(22000));
    write_file(dir.file("too_deep.pdf"), deep_page_tree_pdf(pdf_document::max_page_tree_depth));
    ASSERT_EQ(mkfifo(dir.file("pipe.pdf").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.pdf").c_str(), 0700), 0);
    // As found: one 70 KB stream listed 200,000 times (14 GB joined).
    write_file(dir.file("repeated.pdf"), repeated_contents_pdf(70000, 200000));
    write_file(dir.file("bomb.pdf"), content_bomb_pdf(pdf_document::max_page_content + 1));

    struct {
        std::string file;
        bool at_import; // refused when the page is imported, not when opened
        pdf_error::kind kind;
        const char* reason;
    } cases[] = {
        {dir.file("deep.pdf"), false, pdf_error::too_deep, "nested too deeply"},
        {dir.file("too_deep.pdf"), false, pdf_error::too_deep, "nested too deeply"},
        {dir.file("pipe.pdf"), false, pdf_error::not_regular, "not a regular file"},
        {dir.file("folder.pdf"), false, pdf_error::not_regular, "not a regular file"},
        {"/dev/zero", false, pdf_error::not_regular, "not a regular file"},
        {dir.file("repeated.pdf"), true, pdf_error::too_large,
         "Page 1 has more content than can be imposed."},
        {dir.file("bomb.pdf"), true, pdf_error::too_large, "Page 1 has more content than can be imposed."},
    };
    pdf_document doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        doc.create_new_pdf(dir.file("out.pdf"));
        try {
            doc.open_import_file(c.file);
            EXPECT_TRUE(c.at_import) << "opened";
            doc.import_page(1);
            ADD_FAILURE() << "imported";
        } catch (const pdf_error& e) {
            EXPECT_EQ(e.what_kind, c.kind) << e.what();
            EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
            EXPECT_EQ(e.reason.find(dir.path()), std::string::npos)
                << "the reason holds no path: " << e.reason;
        }
        doc.free_pdf();
    }
    EXPECT_FALSE(file_exists(dir.file("out.pdf")));
}

TEST(pdf_hostile, inputs_at_the_edge_are_imposed_whole) {
    temp_folder dir;
    const auto made = imposed_fixtures(dir);
    for (const auto& [in, out] : made) {
        SCOPED_TRACE(out);
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
    }
    // The one page of the deep tree, with its blue square.
    EXPECT_EQ(page_count(made[0].second), 1);
    EXPECT_EQ(rendered_page(made[0].second, 1, 18).pixel(200, 200), (rgb{0, 0, 255}));

    // A stream listed 1000 times is there 1000 times, joined by line breaks.
    const auto repeated = form_streams(made[1].second);
    ASSERT_EQ(repeated.size(), 1u);
    EXPECT_EQ(repeated[0].data.size(), 1000u * 701);
    EXPECT_EQ(repeated[0].data.substr(0, 18), "10 10 m 20 20 l S\n");

    // The doubly compressed blanks, then the page's square.
    const auto bomb = form_streams(made[2].second);
    ASSERT_EQ(bomb.size(), 1u);
    const std::size_t blanks = bomb[0].data.find_first_not_of(' ');
    EXPECT_GE(blanks, 100000u);
    EXPECT_EQ(bomb[0].data.substr(blanks, 9), "\n0 0 1 rg");
    EXPECT_EQ(rendered_page(made[2].second, 1, 18).pixel(200, 200), (rgb{0, 0, 255}));

    // Pages without content: empty streams without a filter.
    const auto empty = form_streams(made[3].second);
    ASSERT_EQ(empty.size(), 3u);
    for (const form_stream& f : empty) {
        EXPECT_EQ(f.data, "");
        EXPECT_FALSE(f.filtered);
    }
}

TEST(pdf_hostile, annotations_that_print_are_flattened_into_the_page) {
    temp_folder dir;
    const std::string out = dir.file("annotated_out.pdf");
    write_file(dir.file("annotated.pdf"), annotated_pdf());
    impose_each_page(dir.file("annotated.pdf"), out);
    rendered_page page(out, 1, 36);
    EXPECT_EQ(page.pixel(150, 650), (rgb{255, 0, 0})) << "stamp";
    EXPECT_EQ(page.pixel(350, 690), (rgb{0, 255, 0})) << "filled field";
    EXPECT_EQ(page.pixel(150, 350), (rgb{255, 255, 255})) << "a note that does not print";
    EXPECT_EQ(page.pixel(12, 12), (rgb{0, 0, 0})) << "the page's own content";
    // The field's font only the form's defaults bind: readers draw its text
    // without it (poppler none), and so does the sheet.
    EXPECT_EQ(page_text(out, 1).find("Filled") == std::string::npos,
              page_text(dir.file("annotated.pdf"), 1).find("Filled") == std::string::npos);

    // A field whose viewer was asked to draw its value (no appearance yet).
    const std::string in = dir.file("need.pdf"), out2 = dir.file("need_out.pdf");
    write_file(in, raw_pdf({
                       "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /NeedAppearances true "
                       "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >> >>",
                       "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << >> "
                       "/Annots [4 0 R] >>",
                       "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /V (Hamburg) /F 4 /P 3 0 R "
                       "/Rect [100 700 300 720] >>",
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                   }));
    impose_each_page(in, out2);
    EXPECT_TRUE(qpdf_check(out2).ok);
    EXPECT_NE(page_text(out2, 1).find("Hamburg"), std::string::npos) << page_text(out2, 1);
}

TEST(pdf_hostile, imposed_outputs_render_in_poppler_without_new_warnings) {
    temp_folder dir;
    for (const auto& [in, out] : imposed_fixtures(dir)) {
        SCOPED_TRACE(out);
        const auto added = new_lines(render_warnings(out).poppler, render_warnings(in).poppler);
        EXPECT_TRUE(added.empty()) << joined_lines(added);
    }
}

TEST(pdf_hostile, imposed_outputs_render_in_mupdf_without_new_warnings) {
    if (!mupdf_installed()) GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    temp_folder dir;
    for (const auto& [in, out] : imposed_fixtures(dir)) {
        SCOPED_TRACE(out);
        const auto added = new_lines(*render_warnings(out).mupdf, *render_warnings(in).mupdf);
        EXPECT_TRUE(added.empty()) << joined_lines(added);
    }
}

TEST(pdf_hostile, an_input_read_only_by_repairing_it_says_so) {
    temp_folder dir;
    make_pdf(dir.file("good.pdf"), {page_spec{}});
    std::string bytes = read_file(dir.file("good.pdf"));
    write_file(dir.file("bad_xref.pdf"),
               bytes.substr(0, bytes.rfind("startxref")) + "startxref\n12345\n%%EOF\n");
    pdf_document doc;
    EXPECT_FALSE(doc.get_in_repaired());
    doc.open_import_file(dir.file("bad_xref.pdf"));
    EXPECT_TRUE(doc.get_in_repaired());
    // Sound files, however they are written, are not reported.
    make_a4_pdf(dir.file("object_streams.pdf"), 3);
    make_encrypted_pdf(dir.file("open_lock.pdf"), "");
    write_file(dir.file("annotated.pdf"), annotated_pdf());
    for (const char* sound : {"good.pdf", "object_streams.pdf", "open_lock.pdf", "annotated.pdf"}) {
        doc.open_import_file(dir.file(sound));
        EXPECT_FALSE(doc.get_in_repaired()) << sound;
    }
}

TEST(pdf_hostile, a_sheet_with_nothing_drawn_has_an_empty_unfiltered_content_stream) {
    temp_folder dir;
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.append();
    doc.close_file();
    EXPECT_TRUE(qpdf_check(dir.file("out.pdf")).ok);
    EXPECT_EQ(page_content(dir.file("out.pdf"), 1), "");
    QPDF q;
    q.processFile(dir.file("out.pdf").c_str());
    QPDFObjectHandle page = q.getAllPages().at(0);
    QPDFObjectHandle contents = page.getKey("/Contents");
    ASSERT_TRUE(contents.isStream());
    EXPECT_FALSE(contents.getDict().hasKey("/Filter"));
    EXPECT_EQ(contents.getRawStreamData()->getSize(), 0u);
}

// A page refused part way through its import (its font already met) leaves
// nothing behind that a later page would name: the next page sharing the
// font prints with it.
TEST(pdf_hostile, a_page_refused_at_import_leaves_the_output_whole) {
    temp_folder dir;
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] "
                             "/Resources << /Font << /F1 4 0 R >> >> /Contents ";
    write_file(
        dir.file("in.pdf"),
        raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 2 /Kids [3 0 R 5 0 R] >>",
                 page + "[6 0 R 7 0 R] >>",
                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                 page + "8 0 R >>",
                 stream_object(deflate_blanks(pdf_document::max_page_content + 1), "/Filter /FlateDecode"),
                 stream_object("BT /F1 20 Tf 10 10 Td (Refused) Tj ET"),
                 stream_object("BT /F1 20 Tf 10 10 Td (Kept) Tj ET")}));
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    doc.append();
    try {
        doc.import_page(1);
        ADD_FAILURE() << "imported";
    } catch (const pdf_error& e) {
        EXPECT_EQ(e.what_kind, pdf_error::too_large) << e.what();
    }
    doc.place_template(doc.import_page(2), 0, 0, 300, 100);
    doc.close_file();
    const auto check = qpdf_check(dir.file("out.pdf"));
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(count_objects(dir.file("out.pdf"), "/BaseFont", "/Helvetica"), 1);
    EXPECT_NE(page_text(dir.file("out.pdf"), 1).find("Kept"), std::string::npos)
        << page_text(dir.file("out.pdf"), 1);
}

// What is copied from an input keeps its names and strings byte for byte
// (a resource name with an escaped blank, a string of any bytes), the
// output's version is the input's when higher, and a reference to the
// input's page tree is not followed.
TEST(pdf_hostile, copied_objects_keep_their_names_strings_and_version) {
    temp_folder dir;
    const std::string binary("(\\000\\377\\(\\)\\\\)");
    write_file(
        dir.file("in.pdf"),
        raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /Font << /F#201 4 0 R "
                 ">> /Extra << /Up 2 0 R /Bytes " +
                     binary + " >> >> /Contents 5 0 R >>",
                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                 stream_object("BT /F#201 20 Tf 10 10 Td (Named) Tj ET")}));
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    doc.append();
    doc.place_template(doc.import_page(1), 0, 0, 300, 100);
    doc.close_file();
    const std::string out = dir.file("out.pdf");
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(read_file(out).substr(0, 8), "%PDF-1.7");
    EXPECT_NE(page_text(out, 1).find("Named"), std::string::npos) << page_text(out, 1);

    QPDF q;
    q.processFile(out.c_str());
    QPDFObjectHandle page = q.getAllPages().at(0);
    QPDFObjectHandle resources =
        page.getKey("/Resources").getKey("/XObject").getKey("/T1").getDict().getKey("/Resources");
    EXPECT_TRUE(resources.getKey("/Font").hasKey("/F 1")) << resources.unparse();
    EXPECT_EQ(resources.getKey("/Extra").getKey("/Bytes").getStringValue(), std::string("\0\377()\\", 5));
    EXPECT_TRUE(resources.getKey("/Extra").getKey("/Up").isNull()) << "the page tree is not copied";
}
