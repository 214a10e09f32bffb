// Type 3 fonts without resources of their own, and the forms that use them:
// copied once for each set of page resources their glyphs actually draw
// from, so that what the input shares stays shared on the sheets and every
// sheet still draws what its page drew.
#include "foundation/pdf/pdf_document.h"
#include "support/copier_pdfs.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/viewer_render.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// A Type 3 font of one glyph, "a", 1000 units square, without resources.
int glyph_font(pdf_objects& o, const std::string& glyph) {
    return type3_font(o, o.add(stream_object(glyph)));
}

int image(pdf_objects& o, const std::string& rgb) {
    return o.add(stream_object(rgb,
                               "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                               "/BitsPerComponent 8"));
}

int form(pdf_objects& o, const std::string& content, const std::string& resources, const std::string& name) {
    return o.add(stream_object(content, "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Name /" + name +
                                            " /Resources " + resources));
}

const std::string path_glyph = "1000 0 0 0 1000 1000 d1 0 0 m 1000 1000 l 0 1000 l f";
const std::string bitmap_glyph =
    std::string("1000 0 0 0 1000 1000 d1 q 1000 0 0 1000 0 0 cm BI /IM true /W 8 /H "
                "8 /BPC 1 /D [1 0] ID ") +
    "\xf0\xf0\xf0\xf0\x0f\x0f\x0f\x0f" + " EI Q";
const std::string image_glyph = "1000 0 d0 /G gs q 1000 0 0 1000 0 0 cm /Im Do Q";
const std::string show_a = "BT /T3 100 Tf 50 50 Td (a) Tj ET";

// Twelve pages, each with resources and a /Font dictionary of its own,
// showing six fonts whose glyphs name nothing: three draw a path, three an
// inline bitmap.
std::string unnamed_glyphs_pdf() {
    pdf_objects o;
    std::string fonts, shows = "BT";
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "/F" + std::to_string(i);
        fonts += " " + name + " " + ref(glyph_font(o, i <= 3 ? path_glyph : bitmap_glyph));
        shows += " " + name + " 20 Tf 10 " + std::to_string(i * 25) + " Td (a) Tj";
    }
    const int contents = o.add(stream_object(shows + " ET"));
    for (int page = 1; page <= 12; ++page) {
        const int font_dict = o.add("<<" + fonts + " >>");
        o.add_page(ref(o.add("<< /Font " + ref(font_dict) + " >>")), contents);
    }
    return o.pdf();
}

// What a page of named_glyphs_pdf names /Im and /G.
struct page_names {
    std::string im, g;
};

// Twelve pages, each with resources and a /Font dictionary of its own; the
// glyph of /T3 draws the page's /Im with the page's /G. Every page shows the
// glyph itself and through form /Shared (resources /T3), and draws form
// /Plain, which uses no glyph font.
std::string named_glyphs_pdf(const std::function<page_names(pdf_objects&, int page)>& names_of) {
    pdf_objects o;
    const int font = glyph_font(o, image_glyph);
    const int shared = form(o, show_a, "<< /Font << /T3 " + ref(font) + " >> >>", "Shared");
    const int plain = form(o, "0 0 1 rg 0 0 10 10 re f", "<< >>", "Plain");
    const int contents = o.add(stream_object(show_a + " /Shared Do /Plain Do"));
    for (int page = 1; page <= 12; ++page) {
        const page_names names = names_of(o, page);
        const int font_dict = o.add("<< /T3 " + ref(font) + " >>");
        o.add_page(
            ref(o.add("<< /Font " + ref(font_dict) + " /ExtGState << /G " + names.g + " >> /XObject << /Im " +
                      names.im + " /Shared " + ref(shared) + " /Plain " + ref(plain) + " >> >>")),
            contents);
    }
    return o.pdf();
}

int type3_fonts(const std::string& path) { return count_objects(path, "/Subtype", "/Type3"); }

} // namespace

// A glyph font is copied once for each distinct set of objects its glyphs
// draw from on the pages using it, however the pages hold their resources;
// so is a form that shows it. A form that reaches no such font is copied once.
TEST(pdf_glyph_font, copied_once_per_set_of_what_its_glyphs_draw) {
    int red = 0;
    const auto one_image = [&](pdf_objects& o, int page) {
        if (page == 1) red = image(o, std::string("\xff\0\0", 3));
        return ref(red);
    };
    const struct {
        const char* name;
        std::string pdf;
        int fonts;        // Type 3 fonts on the sheets
        int shared_forms; // copies of form /Shared
        int plain_forms;  // copies of form /Plain
    } cases[] = {
        {"glyphs that name nothing", unnamed_glyphs_pdf(), 6, 0, 0},
        {"names that resolve to the same object or an equal value on every page",
         named_glyphs_pdf([&](pdf_objects& o, int page) {
             return page_names{one_image(o, page), "<< /CA 1 >>"};
         }),
         1, 1, 1},
        {"a graphics state that differs on odd and even pages",
         named_glyphs_pdf([&](pdf_objects& o, int page) {
             return page_names{one_image(o, page), page % 2 ? "<< /CA 1 >>" : "<< /CA 0.5 >>"};
         }),
         2, 2, 1},
        {"each page naming an image of its own", named_glyphs_pdf([](pdf_objects& o, int page) {
             return page_names{ref(image(o, std::string(3, static_cast<char>(page * 20)))), "<< /CA 1 >>"};
         }),
         12, 12, 1},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in, c.pdf);
        impose_each_page(in, out);
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(page_count(out), 12);
        EXPECT_EQ(type3_fonts(out), c.fonts);
        EXPECT_EQ(count_objects(out, "/Name", "/Shared"), c.shared_forms);
        EXPECT_EQ(count_objects(out, "/Name", "/Plain"), c.plain_forms);
    }
}

// Text set in a bitmap font, as Ghostscript writes it to PDF: every page has
// a /Font dictionary of its own naming the same Type 3 fonts. The sheets hold
// no more Type 3 fonts than the input and draw what the pages draw.
TEST(pdf_glyph_font, bitmap_fonts_written_by_ghostscript_stay_shared) {
    const std::string gs = find_program("gs");
    if (gs.empty()) GTEST_SKIP() << "gs (ghostscript) is not installed";
    temp_folder dir;
    const std::string ps = dir.file("bitmap.ps"), in = dir.file("in.pdf"), out = dir.file("out.pdf");
    write_file(ps, R"(%!PS
/bitmap-font { % name bits-of-a bits-of-b
  10 dict begin
  /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 1000 1000] def
  /Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for
  Encoding 97 /a put Encoding 98 /b put
  /Bits [ 4 -1 roll 4 -1 roll ] def
  /BuildChar { % font code
    1000 0 0 0 1000 1000 setcachedevice
    exch /Bits get exch 97 sub get
    8 8 true [0.008 0 0 0.008 0 0] 5 -1 roll imagemask
  } def
  currentdict end definefont pop
} def
/Checks <f0f0f0f00f0f0f0f> <ff818181818181ff> bitmap-font
/Stripes <ff00ff00ff00ff00> <aaaaaaaaaaaaaaaa> bitmap-font
1 1 6 {
  pop
  /Checks findfont 40 scalefont setfont 20 100 moveto (abab) show
  /Stripes findfont 40 scalefont setfont 20 40 moveto (baba) show
  showpage
} for
)");
    const auto made = run_program(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                                       "-dDEVICEWIDTHPOINTS=200", "-dDEVICEHEIGHTPOINTS=200", "-dFIXEDMEDIA",
                                       "-sOutputFile=" + in, ps});
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(page_count(in), 6);
    ASSERT_GE(type3_fonts(in), 1) << "Ghostscript wrote the bitmap fonts as Type 3 fonts";

    impose_each_page(in, out);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_LE(type3_fonts(out), type3_fonts(in));
    for (int page : {1, 6}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(differing_pixels(render_with(viewer::ghostscript, in, page, 72),
                                   render_with(viewer::ghostscript, out, page, 72), 8),
                  0);
    }
}

// A glyph that draws the page's /Im draws, on each sheet, the image of the
// page placed there: whether the font is used on the page itself or inside
// a form that all pages share, directly or in a form of its own.
TEST(pdf_glyph_font, each_sheet_draws_its_own_pages_image) {
    if (!viewer_installed(viewer::ghostscript)) GTEST_SKIP() << "gs (ghostscript) is not installed";
    const rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const struct {
        const char* name;
        std::function<std::string(pdf_objects&, int font)> shown; // the page's /XObject entries
        std::string contents;
    } cases[] = {
        {"on the page", [](pdf_objects&, int) { return std::string(); }, show_a},
        {"through a form shared by the pages",
         [](pdf_objects& o, int font) {
             return "/Fm " + ref(form(o, show_a, "<< /Font << /T3 " + ref(font) + " >> >>", "Shared"));
         },
         "/Fm Do"},
        {"through a form in a form shared by the pages",
         [](pdf_objects& o, int font) {
             const int inner = form(o, show_a, "<< /Font << /T3 " + ref(font) + " >> >>", "Inner");
             return "/Fm " + ref(form(o, "/In Do", "<< /XObject << /In " + ref(inner) + " >> >>", "Outer"));
         },
         "/Fm Do"},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdf_objects o;
        const int font = glyph_font(o, "1000 0 d0 q 1000 0 0 1000 0 0 cm /Im Do Q");
        const std::string shown = c.shown(o, font);
        const int contents = o.add(stream_object(c.contents));
        for (const rgb& colour : colours) {
            const std::string pixel{char(colour.r), char(colour.g), char(colour.b)};
            o.add_page("<< /Font << /T3 " + ref(font) + " >> /XObject << /Im " + ref(image(o, pixel)) + " " +
                           shown + " >> >>",
                       contents);
        }
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in, o.pdf());
        impose_each_page(in, out);
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        for (int sheet = 1; sheet <= 3; ++sheet) {
            SCOPED_TRACE(sheet);
            ASSERT_EQ(render_with(viewer::ghostscript, in, sheet, 36).pixel(100, 100), colours[sheet - 1])
                << "the input itself draws the page's image";
            EXPECT_EQ(render_with(viewer::ghostscript, out, sheet, 36).pixel(100, 100), colours[sheet - 1]);
        }
    }
}

// A glyph that draws the page's form without resources, which draws the
// page's image: each viewer shows the image on the sheet where it shows it on
// the page, and none misses a resource.
TEST(pdf_glyph_font, a_form_without_resources_drawn_by_a_glyph_draws_the_pages_image) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    write_file(in, glyph_drawing_a_form_without_resources_pdf());
    impose_each_page(in, out);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    int rendered = 0;
    for (viewer v : {viewer::ghostscript, viewer::mupdf}) {
        if (!viewer_installed(v)) continue;
        SCOPED_TRACE(viewer_name(v));
        ++rendered;
        std::string said;
        const raster page = render_with(v, in, 1, 36), sheet = render_with(v, out, 1, 36, &said);
        ASSERT_EQ(page.pixel(100, 100), (rgb{255, 0, 0})) << "the input itself draws the image";
        EXPECT_EQ(sheet.pixel(100, 100), (rgb{255, 0, 0}));
        EXPECT_EQ(said.find("cannot find"), std::string::npos) << said;
    }
    if (rendered == 0) GTEST_SKIP() << "neither gs nor mutool is installed";
}
