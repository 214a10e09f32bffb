// The face chosen for text is the face embedded: TrueType and CFF OpenType
// faces alike, each as a subset that readers and RIPs draw; only a family
// that is not installed falls back to DejaVu Sans.
#define POINTERHOLDER_TRANSITION 4
#include "foundation/pdf/pdf_document.h"
#include "foundation/pdf/pdf_fonts.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <set>
#include <sstream>

#include <unistd.h>

using namespace test_support;

namespace {

// `program` as found on PATH: the readers (poppler-utils, ghostscript,
// mupdf-tools) are where the system installs them.
program_result run_tool(const std::string& program, const std::vector<std::string>& args) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return run_program(dir + "/" + program, args);
    throw std::runtime_error(program + " is not installed");
}

struct font_row { // one line of pdffonts
    std::string name, type;
    bool embedded = false, subset = false, unicode = false;
};

std::vector<font_row> pdffonts(const std::string& path) {
    const program_result r = run_tool("pdffonts", {path});
    if (r.status != 0) throw std::runtime_error("pdffonts failed: " + r.err);
    std::vector<font_row> rows;
    std::istringstream lines(r.out);
    std::string line;
    bool table = false;
    while (std::getline(lines, line)) {
        if (!table) {
            table = line.rfind("---", 0) == 0;
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() < 7) continue;
        font_row row;
        row.name = w[0];
        // name, type (several words), encoding, emb, sub, uni, object number, generation
        for (size_t i = 1; i + 6 < w.size(); ++i) row.type += (i > 1 ? " " : "") + w[i];
        row.embedded = w[w.size() - 5] == "yes";
        row.subset = w[w.size() - 4] == "yes";
        row.unicode = w[w.size() - 3] == "yes";
        rows.push_back(row);
    }
    return rows;
}

// Pixels darker than mid-grey on page 1 rendered at 36 dpi by `program`
// (gs or mutool) as a grey map.
long dark_pixels(const std::string& program, const std::string& pdf, const std::string& pgm) {
    const program_result r = program == "gs"
                                 ? run_tool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw",
                                                   "-r36", "-sOutputFile=" + pgm, pdf})
                                 : run_tool("mutool", {"draw", "-q", "-N", "-r", "36", "-o", pgm, pdf, "1"});
    EXPECT_EQ(r.status, 0) << program << ": " << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "") << program << " reports problems";
    const std::string data = read_file(pgm);
    // "P5", width, height, maximum, each after blanks or "#" comment lines
    std::istringstream head(data);
    std::vector<std::string> fields;
    for (std::string word; fields.size() < 4 && head >> word;) {
        if (word[0] == '#')
            head.ignore(1 << 20, '\n');
        else
            fields.push_back(word);
    }
    const std::string magic = fields.empty() ? "" : fields[0];
    const int w = fields.size() == 4 ? std::atoi(fields[1].c_str()) : 0;
    const int h = fields.size() == 4 ? std::atoi(fields[2].c_str()) : 0;
    if (magic != "P5" || w <= 0 || h <= 0 || data.size() < static_cast<size_t>(w) * static_cast<size_t>(h))
        return -1;
    const size_t start = data.size() - static_cast<size_t>(w) * static_cast<size_t>(h);
    return std::count_if(data.begin() + static_cast<long>(start), data.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// The file fontconfig names for a family's regular face in any format, for
// reading its glyph names.
std::string font_file(const std::string& postscript_name) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postscript_name.c_str()));
    FcPatternAddString(pat, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("CFF"));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(nullptr, pat, os);
    std::string file;
    FcChar8* f = nullptr;
    if (set && set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FILE, 0, &f) == FcResultMatch)
        file = reinterpret_cast<const char*>(f);
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return file;
}

std::string glyph_name(FT_Face face, unsigned gid) {
    char name[128] = {};
    if (FT_Get_Glyph_Name(face, gid, name, sizeof name) != 0) return "?";
    return name;
}

const char* const sample = "Hamburgefonstiv \xc3\xa9t\xc3\xa9 0123";

} // namespace

TEST(pdf_font_face, the_chosen_face_is_embedded_as_a_subset_and_draws) {
    struct case_ {
        const char* family; // as the font menu gives it (case ignored)
        const char* face;   // the PostScript name embedded
        const char* type;   // as pdffonts names the kind of font
    };
    const case_ cases[] = {
        {"C059", "C059-Roman", "CID Type 0C"},
        {"Nimbus Sans", "NimbusSans-Regular", "CID Type 0C"},
        {"urw gothic", "URWGothic-Book", "CID Type 0C"},
        {"DejaVu Serif", "DejaVuSerif", "CID TrueType"},
        {"No Such Family 123", "DejaVuSans", "CID TrueType"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.family);
        temp_folder dir;
        const std::string out = dir.file("out.pdf");
        std::string tag;
        for (int run = 0; run < 2; ++run) { // the same job names its subset the same
            pdf_document doc;
            doc.create_new_pdf(out);
            doc.append();
            doc.set_page_width(400);
            doc.set_page_height(100);
            doc.set_font(c.family, 30);
            doc.set_fill_color(0, 0, 0, 1);
            doc.write_text(10, 40, sample);
            doc.close_file();
            const auto fonts = pdffonts(out);
            ASSERT_EQ(fonts.size(), 1u);
            const font_row& f = fonts[0];
            ASSERT_EQ(f.name.size(), 7 + std::string(c.face).size()) << f.name;
            EXPECT_EQ(f.name.substr(7), c.face);
            EXPECT_EQ(f.name[6], '+');
            EXPECT_TRUE(std::all_of(f.name.begin(), f.name.begin() + 6, [](char ch) {
                return ch >= 'A' && ch <= 'Z';
            })) << f.name;
            EXPECT_EQ(f.type, c.type);
            EXPECT_TRUE(f.embedded && f.subset && f.unicode) << f.name;
            if (run == 1) {
                EXPECT_EQ(f.name.substr(0, 6), tag);
            }
            tag = f.name.substr(0, 6);
        }

        EXPECT_TRUE(qpdf_check(out).ok) << qpdf_check(out).output;
        EXPECT_NE(page_text(out, 1).find(sample), std::string::npos) << page_text(out, 1);
        const program_result gs =
            run_tool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", out});
        EXPECT_EQ(gs.status, 0);
        EXPECT_EQ(gs.out + gs.err, "") << "Ghostscript reports problems";
        // The text covers some hundreds of pixels at 36 dpi; nothing else is drawn.
        EXPECT_GT(dark_pixels("gs", out, dir.file("gs.pgm")), 200);
        EXPECT_GT(dark_pixels("mutool", out, dir.file("mu.pgm")), 200);
    }
}

// A CFF subset keeps the glyph numbers of its face, and the codes in the text
// are those numbers: each code draws the glyph of its character.
TEST(pdf_font_face, cff_codes_select_the_glyphs_of_their_characters) {
    temp_folder dir;
    const std::string out = dir.file("out.pdf");
    pdf_document doc;
    doc.create_new_pdf(out);
    doc.append();
    doc.set_font("C059", 20);
    const std::string text = "zebra AVW \xc3\xa9";
    doc.write_text(10, 10, text);
    doc.close_file();

    QPDF q;
    q.processFile(out.c_str());
    QPDFObjectHandle font;
    for (QPDFObjectHandle o : q.getAllObjects())
        if (o.isDictionary() && o.getKey("/Subtype").isNameAndEquals("/Type0")) font = o;
    ASSERT_TRUE(font.isDictionary());
    QPDFObjectHandle cid = font.getKey("/DescendantFonts").getArrayItem(0);
    EXPECT_TRUE(cid.getKey("/Subtype").isNameAndEquals("/CIDFontType0"));
    EXPECT_FALSE(cid.hasKey("/CIDToGIDMap")); // not allowed for CFF: CIDs are the glyph numbers
    QPDFObjectHandle file = cid.getKey("/FontDescriptor").getKey("/FontFile3");
    ASSERT_TRUE(file.isStream());
    EXPECT_TRUE(file.getDict().getKey("/Subtype").isNameAndEquals("/CIDFontType0C"));
    const auto data = file.getStreamData(qpdf_dl_generalized);
    const std::string program(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());

    FT_Library ft = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    FT_Face original = nullptr, embedded = nullptr;
    const std::string path = font_file("C059-Roman");
    ASSERT_FALSE(path.empty()) << "fonts-urw-base35 is not installed";
    ASSERT_EQ(FT_New_Face(ft, path.c_str(), 0, &original), 0);
    ASSERT_EQ(FT_New_Memory_Face(ft, reinterpret_cast<const FT_Byte*>(program.data()),
                                 static_cast<FT_Long>(program.size()), 0, &embedded),
              0);
    EXPECT_STREQ(FT_Get_Font_Format(embedded), "CFF");
    EXPECT_EQ(program.compare(0, 1, "\x01"), 0) << "a bare CFF program, not an OpenType file";

    const auto ops = parse_content(page_content(out, 1));
    ASSERT_EQ(ops.texts.size(), 1u);
    const std::string hex = ops.texts[0].operand.substr(1, ops.texts[0].operand.size() - 2);
    const std::u32string chars = U"zebra AVW \u00e9";
    ASSERT_EQ(hex.size(), 4 * chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const unsigned code = static_cast<unsigned>(std::stoul(hex.substr(4 * i, 4), nullptr, 16));
        const unsigned gid = FT_Get_Char_Index(original, chars[i]);
        EXPECT_EQ(code, gid) << "character " << i;
        EXPECT_EQ(glyph_name(embedded, code), glyph_name(original, gid)) << "character " << i;
        if (chars[i] != U' ') {
            ASSERT_EQ(FT_Load_Glyph(embedded, code, FT_LOAD_NO_SCALE), 0);
            EXPECT_GT(embedded->glyph->outline.n_points, 0) << "character " << i << " has an outline";
        }
    }
    FT_Done_Face(embedded);
    FT_Done_Face(original);
    FT_Done_FreeType(ft);
}

// The font menus list exactly the families that embed as themselves.
TEST(pdf_font_face, every_listed_family_is_embedded_as_one_of_its_faces) {
    const std::vector<std::string> families = pdf_font_families();
    for (const char* expected : {"C059", "Nimbus Sans", "URW Gothic", "DejaVu Sans"})
        EXPECT_NE(std::find(families.begin(), families.end(), expected), families.end())
            << expected << " is listed (fonts-urw-base35 and fonts-dejavu-core installed)";
    temp_folder dir;
    for (const std::string& family : families) {
        SCOPED_TRACE(family);
        // the PostScript names of the family's faces
        std::set<std::string> names;
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcObjectSet* os = FcObjectSetBuild(FC_POSTSCRIPT_NAME, static_cast<char*>(nullptr));
        FcFontSet* set = FcFontList(nullptr, pat, os);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* n = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &n) == FcResultMatch)
                names.insert(reinterpret_cast<const char*>(n));
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);

        pdf_document doc;
        doc.create_new_pdf(dir.file("out.pdf"));
        doc.append();
        doc.set_font(family, 12);
        doc.write_text(10, 10, "Ag");
        doc.close_file();
        const auto fonts = pdffonts(dir.file("out.pdf"));
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_TRUE(names.count(fonts[0].name.substr(7))) << fonts[0].name;
        EXPECT_TRUE(fonts[0].embedded && fonts[0].subset);
    }
}

// A name counts as installed when fontconfig binds it, through the system's
// aliases, to an installed family before any generic fallback: Helvetica is
// fonts-urw-base35's metric twin, an unknown name is nobody.
TEST(pdf_font_face, a_name_binds_to_its_installed_twin_never_to_a_generic_fallback) {
    const std::vector<std::string> installed = pdf_font_families();
    const struct {
        const char* name;
        std::vector<std::string> installed;
        const char* bound;
    } cases[] = {
        {"Helvetica", installed, "Nimbus Sans"},
        {"HELVETICA", installed, "Nimbus Sans"},
        {"Courier", installed, "Nimbus Mono PS"},
        {"Times", installed, "Nimbus Roman"},
        {"nimbus sans", installed, "Nimbus Sans"},
        {"C059", installed, "C059"},
        {"Arial", installed, ""}, // its twins (Liberation Sans, Arimo) are not installed
        {"NoSuchFontXyz", installed, ""},
        {"sans-serif", installed, ""},
        {"", installed, ""},
        {"Helvetica", {"C059", "DejaVu Sans"}, ""},
        {"Helvetica", {"nimbus sans"}, "nimbus sans"}, // the listed spelling
    };
    for (const auto& c : cases)
        EXPECT_EQ(pdf_font_binding({c.name}, c.installed), c.bound) << '"' << c.name << '"';
}
