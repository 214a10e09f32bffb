// What the output's catalog keeps of its input: the optional-content
// properties, so that a layer the input hides stays hidden on the sheet; the
// output intents, so that the print condition travels; the higher of the
// header's and the catalog's version. And the same job gives the same bytes.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "foundation/pdf/pdf_document.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/viewer_render.h"

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace test_support;

namespace {

// A 300 × 200 page: a red square (60, 60) in the marked content of group 5, a
// green one (150, 150) in a form XObject of group 5, a blue one (240, 60) in
// the marked content of group 6, a stamp of group 5 (a magenta square at
// (150, 40)); beside it two stamps on no group, which show: one drawn by the
// same appearance (at (60, 150)), one by an appearance that names group 5
// itself (at (240, 150)), which readers pay no heed to. `oc_properties` is
// the catalog's entry; `more` are objects 13 and on.
std::string layered_pdf(const std::string& oc_properties, const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R /OCProperties " + oc_properties + " >>",
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Properties << /oc1 5 0 R "
        "/oc2 6 0 R >> /XObject << /Fm1 7 0 R >> >> /Annots [8 0 R 10 0 R 11 0 R] /Contents 4 0 R >>",
        stream_object("/OC /oc1 BDC 1 0 0 rg 20 20 80 80 re f EMC\n"
                      "/OC /oc2 BDC 0 0 1 rg 200 20 80 80 re f EMC\n/Fm1 Do"),
        "<< /Type /OCG /Name (Die line) >>",
        "<< /Type /OCG /Name (Art) >>",
        stream_object("0 1 0 rg 110 110 80 80 re f",
                      "/Type /XObject /Subtype /Form /BBox [0 0 300 200] /OC 5 0 R"),
        "<< /Type /Annot /Subtype /Stamp /Rect [120 20 180 60] /F 4 /OC 5 0 R /AP << /N 9 0 R >> >>",
        stream_object("1 0 1 rg 0 0 60 40 re f", "/Type /XObject /Subtype /Form /BBox [0 0 60 40]"),
        "<< /Type /Annot /Subtype /Stamp /Rect [30 130 90 170] /F 4 /AP << /N 9 0 R >> >>",
        "<< /Type /Annot /Subtype /Stamp /Rect [210 130 270 170] /F 4 /AP << /N 12 0 R >> >>",
        stream_object("1 0 1 rg 0 0 60 40 re f", "/Type /XObject /Subtype /Form /BBox [0 0 60 40] /OC 5 0 R"),
    };
    objects.insert(objects.end(), more.begin(), more.end());
    return raw_pdf(objects);
}

// Page 1 of `in` on a 400 × 300 sheet at (50, 60), unscaled.
void impose_on_sheet(const std::string& in, const std::string& out) {
    pdf_document doc;
    doc.create_new_pdf(out);
    doc.open_import_file(in);
    doc.append();
    doc.set_page_width(400);
    doc.set_page_height(300);
    doc.place_template(doc.import_page(1), 50, 60, 300, 200);
    doc.close_file();
}

std::set<QPDFObjGen> generations(QPDFObjectHandle array) {
    std::set<QPDFObjGen> all;
    if (array.isArray())
        for (QPDFObjectHandle item : array.aitems()) all.insert(item.getObjGen());
    return all;
}

} // namespace

// Every viewer shows the sheet as it shows the input: what the input
// switches off is left out, however its default configuration says so, and
// what it shows prints. The groups in the catalog are the objects the placed
// page's content names.
TEST(pdf_catalog, a_layer_the_input_hides_stays_hidden_on_the_sheet_in_every_viewer) {
    const std::vector<viewer> viewers = installed_viewers();
    ASSERT_FALSE(viewers.empty()) << "no viewer program is installed (poppler-utils)";
    struct {
        const char* what;
        std::string oc_properties;
        std::vector<std::string> more;
    } cases[] = {
        {"group listed as off", "<< /OCGs [5 0 R 6 0 R] /D << /Order [5 0 R 6 0 R] /OFF [5 0 R] >> >>", {}},
        {"all off but the one listed as on",
         "<< /OCGs [5 0 R 6 0 R] /D << /BaseState /OFF /ON [6 0 R] /Order [(Layers) 5 0 R 6 0 R] >> >>",
         {}},
        {"held as an object of its own, with usage and an alternative configuration",
         "13 0 R",
         {"<< /OCGs [5 0 R 6 0 R] /D << /Name (Press) /OFF [5 0 R] /AS [<< /Event /Print /Category [/Print] "
          "/OCGs [5 0 R 6 0 R] >>] /RBGroups [[5 0 R 6 0 R]] >> /Configs [<< /Name (Proof) /OFF [5 0 R] >>] "
          ">>"}},
    };
    const rgb white{255, 255, 255}, blue{0, 0, 255}, magenta{255, 0, 255};
    struct probe {
        const char* what;
        double x, y; // on the input's page; the sheet has it at (50, 60)
        rgb expected;
        bool every_viewer; // Ghostscript draws a form of a hidden group, in the input too
    };
    const probe probes[] = {{"marked content of the hidden group", 60, 60, white, true},
                            {"a form of the hidden group", 150, 150, white, false},
                            {"an annotation of the hidden group", 150, 40, white, false},
                            {"the visible group", 240, 60, blue, true},
                            {"the hidden annotation's appearance, on no group", 60, 150, magenta, true},
                            {"an appearance naming the hidden group, on none", 240, 150, magenta, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_folder dir;
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in, layered_pdf(c.oc_properties, c.more));
        impose_on_sheet(in, out);
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        for (viewer v : viewers) {
            SCOPED_TRACE(viewer_name(v));
            const raster page = render_with(v, in, 1, 36), sheet = render_with(v, out, 1, 36);
            for (const probe& p : probes) {
                EXPECT_EQ(sheet.pixel(p.x + 50, p.y + 60), page.pixel(p.x, p.y)) << p.what;
                if (p.every_viewer || v != viewer::ghostscript) {
                    EXPECT_EQ(sheet.pixel(p.x + 50, p.y + 60), p.expected) << p.what;
                }
            }
        }

        QPDF q;
        q.processFile(out.c_str());
        QPDFObjectHandle properties = q.getRoot().getKey("/OCProperties");
        ASSERT_TRUE(properties.isDictionary()) << q.getRoot().unparse();
        const std::set<QPDFObjGen> groups = generations(properties.getKey("/OCGs"));
        QPDFObjectHandle page = q.getAllPages().at(0);
        QPDFObjectHandle form = page.getKey("/Resources").getKey("/XObject").getKey("/T1");
        // The annotation's form beside a form of the page's own content.
        QPDFObjectHandle forms = form.getDict().getKey("/Resources").getKey("/XObject");
        QPDFObjectHandle resources = forms.getKey("/Fxo4").getDict().getKey("/Resources");
        const std::set<QPDFObjGen> named{
            resources.getKey("/Properties").getKey("/oc1").getObjGen(),
            resources.getKey("/Properties").getKey("/oc2").getObjGen(),
            resources.getKey("/XObject").getKey("/Fm1").getDict().getKey("/OC").getObjGen(),
            forms.getKey("/Fxo1").getDict().getKey("/OC").getObjGen()};
        EXPECT_EQ(groups, named) << "each group copied once, the catalog naming the page's own";
        EXPECT_EQ(groups.size(), 2u);
        EXPECT_EQ(count_objects(out, "/Type", "/OCG"), 2);
    }
}

// A PDF/X input's output intent arrives whole, its profile byte for byte;
// the output claims no conformance it was not made for; an input without
// either entry gives an output without them.
TEST(pdf_catalog, the_print_condition_travels_and_nothing_more_is_claimed) {
    std::string profile(128, '\0');
    profile.replace(36, 4, "acsp");
    for (int i = 0; i < 1024; ++i) profile += static_cast<char>((i * 7) & 255);
    struct {
        const char* what;
        bool pdfx;
    } cases[] = {{"a PDF/X input", true}, {"a plain input", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_folder dir;
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        if (c.pdfx) {
            std::string pdf = raw_pdf(
                {"<< /Type /Catalog /Pages 2 0 R /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX "
                 "/OutputConditionIdentifier (FOGRA39) /RegistryName (http://www.color.org) /Info (Coated "
                 "FOGRA39) /DestOutputProfile 5 0 R >>] /Metadata 6 0 R >>",
                 "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /TrimBox [0 0 300 200] /Contents 4 0 "
                 "R >>",
                 stream_object("0 0 0 1 k 20 20 80 80 re f"), stream_object(profile, "/N 4"),
                 stream_object(
                     "<x:xmpmeta><pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion></x:xmpmeta>",
                     "/Type /Metadata /Subtype /XML"),
                 "<< /GTS_PDFXVersion (PDF/X-4) /Title (Job) >>"});
            const size_t trailer = pdf.find("/Root 1 0 R");
            pdf.insert(trailer, "/Info 7 0 R ");
            write_file(in, pdf);
        } else {
            make_a4_pdf(in, 1);
        }
        impose_on_sheet(in, out);
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;

        QPDF q;
        q.processFile(out.c_str());
        QPDFObjectHandle root = q.getRoot();
        EXPECT_FALSE(root.hasKey("/Metadata"));
        EXPECT_FALSE(q.getTrailer().hasKey("/Info"));
        EXPECT_EQ(read_file(out).find("GTS_PDFXVersion"), std::string::npos);
        EXPECT_FALSE(root.hasKey("/OCProperties"));
        if (!c.pdfx) {
            EXPECT_FALSE(root.hasKey("/OutputIntents")) << root.unparse();
            continue;
        }
        QPDFObjectHandle intents = root.getKey("/OutputIntents");
        ASSERT_TRUE(intents.isArray()) << root.unparse();
        ASSERT_EQ(intents.getArrayNItems(), 1);
        QPDFObjectHandle intent = intents.getArrayItem(0);
        EXPECT_TRUE(intent.getKey("/S").isNameAndEquals("/GTS_PDFX"));
        EXPECT_EQ(intent.getKey("/OutputConditionIdentifier").getUTF8Value(), "FOGRA39");
        EXPECT_EQ(intent.getKey("/RegistryName").getUTF8Value(), "http://www.color.org");
        QPDFObjectHandle copied = intent.getKey("/DestOutputProfile");
        ASSERT_TRUE(copied.isStream());
        EXPECT_EQ(copied.getDict().getKey("/N").getIntValue(), 4);
        auto data = copied.getStreamData(qpdf_dl_generalized);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), profile);
    }
}

// The output's version is the higher of what the input's header and its
// catalog say, among the versions that exist, and never below what the
// output itself needs.
TEST(pdf_catalog, the_version_is_the_higher_of_the_header_and_the_catalog) {
    struct {
        const char* header;
        const char* catalog; // extra catalog entries
        const char* expected;
    } cases[] = {
        {"1.4", "/Version /1.7", "1.7"},
        {"1.7", "/Version /1.4", "1.7"},
        {"1.3", "/Version /1.6", "1.6"},
        {"1.4", "/Version (2.0)", "1.5"}, // not a name: not a version
        {"1.4", "", "1.5"},
        {"2.0", "/Version /1.7", "2.0"},
        {"1.4", "/Version /2.0", "2.0"},
        // only versions that exist count
        {"9.9", "", "1.5"},
        {"3.0", "/Version /1.6", "1.6"},
        {"1.6", "/Version /9.9", "1.6"},
        {"1.4", "/Version /3.0", "1.5"},
        {"1.10", "", "1.5"},
        {"1.4", "/Version /1.10", "1.5"},
        {"0.9", "/Version /0.9", "1.5"},
        {"2.5", "/Version /2.1", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.catalog);
        temp_folder dir;
        std::string pdf = raw_pdf({std::string("<< /Type /Catalog /Pages 2 0 R ") + c.catalog + " >>",
                                   "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>",
                                   stream_object("0 0 0 1 k 20 20 80 80 re f")});
        pdf.replace(5, 3, c.header);
        write_file(dir.file("in.pdf"), pdf);
        impose_on_sheet(dir.file("in.pdf"), dir.file("out.pdf"));
        EXPECT_EQ(read_file(dir.file("out.pdf")).substr(0, 8), std::string("%PDF-") + c.expected);
        EXPECT_TRUE(qpdf_check(dir.file("out.pdf")).ok);
    }
}

// Two runs of one job give the same bytes, whatever the output is named and
// wherever it is; a job that differs in one character of text gets another
// identifier.
TEST(pdf_catalog, the_same_job_gives_the_same_bytes) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), layered = dir.file("layered.pdf");
    make_a4_pdf(in, 3);
    write_file(layered, layered_pdf("<< /OCGs [5 0 R 6 0 R] /D << /OFF [5 0 R] >> >>"));
    auto run = [&](const std::string& out, const std::string& text) {
        pdf_document doc;
        doc.create_new_pdf(out);
        for (const std::string& input : {in, layered}) {
            doc.open_import_file(input);
            for (int page = 1; page <= doc.get_in_page_count(); ++page) {
                doc.append();
                doc.set_page_width(1000);
                doc.set_page_height(700);
                doc.set_font("DejaVu Serif", 9);
                doc.write_text(20, 20, text + " " + std::to_string(page));
                const pdf_template t = doc.import_page(page);
                doc.place_template(t, 10, 40, 300, 400);
                doc.place_template(doc.rotate_template(t, 90), 400, 40, 400, 300);
            }
        }
        doc.close_file();
        return read_file(out);
    };
    std::filesystem::create_directory(dir.file("again"));
    const std::string first = run(dir.file("out.pdf"), "Job Ärger");
    const std::string second = run(dir.file("again/another name.pdf"), "Job Ärger");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two runs differ";
    const std::string other = run(dir.file("other.pdf"), "Job Ärgex");
    const auto id = [](const std::string& pdf) { return pdf.substr(pdf.find("/ID ["), 80); };
    EXPECT_NE(id(first), id(other));
    EXPECT_TRUE(qpdf_check(dir.file("out.pdf")).ok);
}
