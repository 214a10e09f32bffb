/*
 * Builds the PDF inputs for tests of where content without resources of its own looks up the names
 * it draws, each paired with the colours expected at chosen points of the page. The one_page
 * helper holds the objects of one 200 × 200 page. Its constructor fixes objects 1 to 6, form,
 * type3 and add append objects, and pdf fills in the page object last, so every object a case
 * refers to must be added before that call. The other builders use pdf_objects in the same way and
 * finish with o.pdf(). Each case starts from a fresh builder so that its object numbers start
 * over.
 */
#include "support/reader_rule_pdfs.h"

#include "support/copier_pdfs.h"
#include "support/hostile_pdfs.h"

#include <algorithm>

namespace test_support {

namespace {

const rgb red{255, 0, 0}, blue{0, 0, 255};

// The length of 3 is given because the colour bytes can hold a zero, at which a plain C string
// would end early.
std::string pixel(const char* rgb_bytes) {
    return stream_object(std::string(rgb_bytes, 3), "/Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                                    "/ColorSpace /DeviceRGB /BitsPerComponent 8");
}

// One page's objects: 1 the catalog, 2 the page tree, 3 the page; then
// /Im0 red (4), /Im0 blue (5) and form B (6), which has no resources.
class one_page {
public:
    // These numbers follow the order in which the constructor lists the objects, counted from 1.
    static constexpr int red_image = 4, blue_image = 5, form_b = 6;
    // The third entry is left empty as the page object's place, and pdf() fills it in, so a page
    // only exists once pdf() has been called.
    one_page()
        : objects_{"<< /Type /Catalog /Pages 2 0 R >>",
                   "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "",
                   pixel("\xff\0\0"),
                   pixel("\0\0\xff"),
                   stream_object("/Im0 Do", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]")} {}
    // The returned number is the object's 1-based position in objects_, which is the number that
    // ref() and the fixed numbers above use.
    int add(const std::string& body) {
        objects_.push_back(body);
        return static_cast<int>(objects_.size());
    }
    // Entries of the catalog besides its page tree.
    void catalog(const std::string& entries) {
        // Rewrites object 1 as a whole, so calling it again replaces any entries given before
        // rather than adding to them.
        objects_[0] = "<< /Type /Catalog /Pages 2 0 R " + entries + " >>";
    }
    // Resources binding /Im0 to blue and /B.
    static std::string blue_b() {
        return "<< /XObject << /Im0 " + ref(blue_image) + " /B " + ref(form_b) + " >> >>";
    }
    // A form of a unit box with resources `resources` drawing `content`.
    int form(const std::string& resources, const std::string& content) {
        return add(
            stream_object(content, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources " + resources));
    }
    // A Type 3 font of one glyph, "a", 1000 units square, drawing `glyph` over
    // its unit square; `resources` its /Resources (none when empty), `direct`
    // to give it as text rather than a reference.
    std::string type3(const std::string& glyph, const std::string& resources = "", bool direct = false) {
        // The glyph's stream is added before the font. Its cm scales the unit-square drawing to
        // the 1000-unit glyph, and the 0.001 FontMatrix at 80 Tf then makes it 80 points square.
        const std::string font = "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] "
                                 "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a " +
                                 ref(add(stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm " + glyph + " Q"))) +
                                 " >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 "
                                 "/LastChar 97 /Widths [1000]" +
                                 (resources.empty() ? "" : " /Resources " + resources) + " >>";
        // When direct, nothing is added for the font, and the caller puts the dictionary text
        // straight into /Font.
        return direct ? font : ref(add(font));
    }
    // The page's resources: /Im0 red, /B and `more` entries of /XObject;
    // `other` categories.
    std::string pdf(const std::string& xobjects, const std::string& other, const std::string& content,
                    const std::string& page_entries = "") {
        // Each call adds a new contents stream, so the returned file only holds what was added up
        // to this call.
        const int contents = add(stream_object(content));
        // The page binds /Im0 to red and /B to the form, so a /B drawn through the page alone
        // resolves its /Im0 Do to red.
        objects_[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im0 " +
                      ref(red_image) + " /B " + ref(form_b) + (xobjects.empty() ? "" : " " + xobjects) +
                      " >>" + (other.empty() ? "" : " " + other) + " >> /Contents " + ref(contents) +
                      page_entries + " >>";
        return raw_pdf(objects_);
    }

private:
    std::vector<std::string> objects_;
};

// A Type 3 font without resources, written as a direct dictionary, of two
// glyphs over their unit squares: "a" drawing `a`, "b" drawing `b`.
std::string direct_type3(one_page& p, const std::string& a, const std::string& b) {
    // Each glyph gets a stream object of its own, and it is added before the font text that refers
    // to it.
    const auto glyph = [&](const std::string& draws) {
        return ref(p.add(stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm " + draws + " Q")));
    };
    // The /Differences array maps code 97 to /a and code 98 to /b, so "(b)" shows the second
    // glyph.
    return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
           "/CharProcs << /a " +
           glyph(a) + " /b " + glyph(b) +
           " >> /Encoding << /Type /Encoding /Differences [97 /a /b] >> /FirstChar 97 /LastChar 98 "
           "/Widths [1000 1000] >>";
}

// What a page draws in the square of 80 points at (x, y).
std::string at(int x, int y, const std::string& draws) {
    // The cm maps the unit square to the 80-point square. For example, at(110, 20) covers x 110 to
    // 190 and y 20 to 100, centred on (150, 60).
    return "q 80 0 0 80 " + std::to_string(x) + " " + std::to_string(y) + " cm " + draws + " Q\n";
}
// Shows code 97, glyph "a", at 80 points from (x, y). With (20, 20) the glyph's square spans 20 to
// 100, so its centre is the spot (60, 60).
std::string show_at(int x, int y, const char* font) {
    return "BT /" + std::string(font) + " 80 Tf " + std::to_string(x) + " " + std::to_string(y) +
           " Td (a) Tj ET\n";
}

// A glyph without resources naming the page's /Im0 after an inline image
// `image` (from BI to EI) that `then` follows; a second inline image after
// it ends with an "EI" the tokenizer can take for the first one's end.
reader_rule_input glyph_after_inline_image(const std::string& name, const std::string& image,
                                           const std::string& then) {
    // A fresh page is used, so the font's objects follow object 6.
    one_page p;
    // The second inline image is scaled by 0.01 inside the glyph's square, which makes it 0.8
    // points at the glyph's origin (20, 20), well away from the spot checked at (60, 60).
    const std::string font = p.type3(
        image + " " + then + " /Im0 Do q 0.01 0 0 0.01 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q");
    // The font has no resources, so a reader that keeps reading after the inline images resolves
    // /Im0 to the page's red.
    return {name, p.pdf("", "/Font << /T " + font + " >>", show_at(20, 20, "T")), {{60, 60, red}}};
}

} // namespace

// Each case sits in a block of its own with a fresh one_page, so object numbers and added objects
// are never shared between cases.
std::vector<reader_rule_input> reader_rule_inputs() {
    std::vector<reader_rule_input> all;
    {
        one_page p;
        all.push_back({"drawn by the page", p.pdf("", "", at(20, 20, "/B Do")), {{60, 60, red}}});
    }
    {
        one_page p;
        // The form's resources bind /Im0 to blue, so the B it draws is expected blue and not the
        // page's red.
        const int a = p.form(one_page::blue_b(), "/B Do");
        all.push_back({"drawn by a form with resources",
                       p.pdf("/A " + ref(a), "", at(20, 20, "/A Do")),
                       {{60, 60, blue}}});
    }
    {
        one_page p;
        // These resources bind /B but not /Im0, and the expected colour is left open because
        // readers draw differently here.
        const int a = p.form("<< /XObject << /B " + ref(one_page::form_b) + " >> >>", "/B Do");
        all.push_back({"drawn by a form whose resources lack the name",
                       p.pdf("/A " + ref(a), "", at(20, 20, "/A Do")),
                       {{60, 60, std::nullopt}}});
    }
    {
        one_page p;
        // The font's own resources bind /Im0 to blue, so the glyph's B is expected blue.
        const std::string font = p.type3("/B Do", one_page::blue_b());
        all.push_back({"drawn by a glyph of a font with resources",
                       p.pdf("", "/Font << /T " + font + " >>", show_at(20, 20, "T")),
                       {{60, 60, blue}}});
    }
    {
        one_page p;
        // The font has no resources, so B's /Im0 is the page's red.
        const std::string font = p.type3("/B Do");
        all.push_back({"drawn by a glyph of a font without resources",
                       p.pdf("", "/Font << /T " + font + " >>", show_at(20, 20, "T")),
                       {{60, 60, red}}});
    }
    {
        one_page p;
        // The glyph without resources finds /A in the page, and A's own resources then make B
        // blue.
        const int a = p.form(one_page::blue_b(), "/B Do");
        const std::string font = p.type3("/A Do");
        all.push_back({"drawn by a form with resources that a glyph without resources draws",
                       p.pdf("/A " + ref(a), "/Font << /T " + font + " >>", show_at(20, 20, "T")),
                       {{60, 60, blue}}});
    }
    {
        one_page p;
        const int appearance = p.form(one_page::blue_b(), "/B Do");
        // The appearance's unit BBox is mapped onto the Rect from 20 to 100, so it covers the spot
        // (60, 60). The page content only starts a path, so only the appearance paints there.
        const int annot = p.add("<< /Type /Annot /Subtype /Stamp /Rect [20 20 100 100] /F 4 /AP << /N " +
                                ref(appearance) + " >> >>");
        all.push_back({"drawn by an annotation's appearance",
                       p.pdf("", "", "0 0 m\n", " /Annots [" + ref(annot) + "]"),
                       {{60, 60, blue}}});
    }
    {
        one_page p;
        // The /Matrix moves the 80-point cell to (20, 20), and the fill covers 20 to 100, so the
        // pattern's blue B lies under the spot.
        const int pattern = p.add(stream_object(
            "q 80 0 0 80 0 0 cm /B Do Q", "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
                                          "/BBox [0 0 80 80] /XStep 80 /YStep 80 /Matrix [1 0 0 1 20 20] "
                                          "/Resources " +
                                              one_page::blue_b()));
        all.push_back(
            {"drawn by a pattern",
             p.pdf("", "/Pattern << /P " + ref(pattern) + " >>", "/Pattern cs /P scn 20 20 80 80 re f\n"),
             {{60, 60, blue}}});
    }
    {
        // One page holds three draws of B: on the page at (20, 20), giving red; through A at (110,
        // 20), giving blue; and through a glyph without resources at (20, 110), giving red. These
        // match the three spots.
        one_page p;
        const int a = p.form(one_page::blue_b(), "/B Do");
        const std::string font = p.type3("/B Do");
        all.push_back({"drawn by the page, a form with resources and a glyph without",
                       p.pdf("/A " + ref(a), "/Font << /T " + font + " >>",
                             at(20, 20, "/B Do") + at(110, 20, "/A Do") + show_at(20, 110, "T")),
                       {{60, 60, red}, {150, 60, blue}, {60, 150, red}}});
    }
    {
        // A luminosity mask whose group has no resources and paints the
        // page's white /Wh over the left half: the blue fill shows there.
        // Set by the page, and by a form with resources that binds /Wh too.
        one_page p;
        // The mask group, which has no resources, draws this white pixel under the name /Wh. Both
        // the page and form A bind that name.
        const int white = p.add(stream_object(std::string("\xff\xff\xff", 3),
                                              "/Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                              "/ColorSpace /DeviceRGB /BitsPerComponent 8"));
        // The cm stretches /Wh over x 0 to 100 and y 0 to 200 of the group's 200-point box, which
        // is the left half.
        const int group = p.add(stream_object("q 100 0 0 200 0 0 cm /Wh Do Q",
                                              "/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                              "/Group << /S /Transparency /CS /DeviceRGB >>"));
        const std::string mask =
            "<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G " + ref(group) + " >> >> >>";
        const std::string fill = "q /SM gs 0 0 1 rg 20 20 160 160 re f Q\n";
        // Form A paints the same masked fill and binds /Wh and /SM itself, so the group can be
        // reached from inside a form that has resources.
        const int a = p.add(stream_object(fill, "/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                                "/Resources << /XObject << /Wh " +
                                                    ref(white) + " >> /ExtGState " + mask + " >>"));
        // A is drawn at half scale from (100, 100), so its fill covers 110 to 190. All three spots
        // are left open.
        all.push_back({"a soft mask's group without resources, set by the page and by a form",
                       p.pdf("/Wh " + ref(white) + " /A " + ref(a), "/ExtGState " + mask,
                             fill + "q 0.5 0 0 0.5 100 100 cm /A Do Q\n"),
                       {{60, 60, std::nullopt}, {150, 60, std::nullopt}, {120, 150, std::nullopt}}});
    }
    // A 1 × 1 gray inline image with one raw sample byte, shared by the first two cases below.
    const std::string gray = "BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI";
    all.push_back(glyph_after_inline_image("a stray ')' after an inline image", gray, ")"));
    all.push_back(glyph_after_inline_image("an unknown operator after an inline image", gray, "x1"));
    // Here the sample is written as hex digits closed by '>', because of the /AHx filter.
    all.push_back(glyph_after_inline_image("an ASCIIHex inline image before a stray ')'",
                                           "BI /W 1 /H 1 /CS /G /BPC 8 /F /AHx ID 80> EI", ")"));
    {
        one_page p;
        // Passing true puts the font dictionary directly in the page's /Font, so no font object is
        // added. Its glyph's /Im0 is the page's red.
        const std::string font = p.type3("/Im0 Do", "", true);
        all.push_back({"a glyph without resources of a font written in /Font",
                       p.pdf("", "/Font << /T " + font + " >>", show_at(20, 20, "T")),
                       {{60, 60, red}}});
    }
    // The page's direct font /T, without resources, met again through the
    // page's names: glyph "a" reaches /T, whose "b" draws the page's /Im0.
    // MuPDF draws no glyph of a font from inside a glyph of that font.
    const std::string show_b = "BT /T 1 Tf 0 0 Td (b) Tj ET";
    {
        one_page p;
        all.push_back(
            {"a direct font's glyph showing a glyph of the font",
             p.pdf("", "/Font << /T " + direct_type3(p, show_b, "/Im0 Do") + " >>", show_at(20, 20, "T")),
             {{60, 60, std::nullopt}}});
    }
    {
        one_page p;
        // The form has no resources, so the /T it shows can only come from the page. Glyph "a"
        // reaches this form through the page's /F.
        const int f = p.add(stream_object(show_b, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]"));
        all.push_back({"a direct font's glyph drawing a form without resources that shows the font",
                       p.pdf("/F " + ref(f), "/Font << /T " + direct_type3(p, "/F Do", "/Im0 Do") + " >>",
                             show_at(20, 20, "T")),
                       {{60, 60, std::nullopt}}});
    }
    {
        one_page p;
        // The pattern cell scales show_b to its 200-point cell and has no resources, so /T again
        // comes from the page.
        const int cell = p.add(stream_object("q 200 0 0 200 0 0 cm " + show_b + " Q",
                                             "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
                                             "/BBox [0 0 200 200] /XStep 200 /YStep 200"));
        all.push_back({"a direct font's glyph filling with a pattern without resources that shows the font",
                       p.pdf("",
                             "/Pattern << /P " + ref(cell) + " >> /Font << /T " +
                                 direct_type3(p, "/Pattern cs /P scn 0 0 1 1 re f", "/Im0 Do") + " >>",
                             show_at(20, 20, "T")),
                       {{60, 60, std::nullopt}}});
    }
    {
        one_page p;
        // The white pixel is bound by the page only, as /Wh, and glyph "b" draws it.
        const int white = p.add(stream_object(std::string("\xff\xff\xff", 3),
                                              "/Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                              "/ColorSpace /DeviceRGB /BitsPerComponent 8"));
        // The soft mask's group has no resources. It shows glyph "b" of /T over the left half, and
        // glyph "a" sets that mask through /SM.
        const int group = p.add(stream_object("q 100 0 0 200 0 0 cm " + show_b + " Q",
                                              "/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                              "/Group << /S /Transparency /CS /DeviceRGB >>"));
        all.push_back(
            {"a direct font's glyph setting a soft mask whose group shows the font",
             p.pdf("/Wh " + ref(white),
                   "/ExtGState << /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G " +
                       ref(group) + " >> >> >> /Font << /T " +
                       direct_type3(p, "q /SM gs 0 0 1 rg 0 0 1 1 re f Q", "/Wh Do") + " >>",
                   show_at(20, 20, "T")),
             {{40, 60, std::nullopt}, {80, 60, std::nullopt}}});
    }
    {
        one_page p;
        // The appearance has no resources. It shows /T at 80 points over its 80-point box, which
        // the Rect maps onto 20 to 100.
        const int appearance = p.add(
            stream_object("BT /T 80 Tf 0 0 Td (a) Tj ET", "/Type /XObject /Subtype /Form /BBox [0 0 80 80]"));
        const int annot = p.add("<< /Type /Annot /Subtype /Stamp /Rect [20 20 100 100] /F 4 /AP << /N " +
                                ref(appearance) + " >> >>");
        all.push_back({"an appearance without resources showing a direct font whose glyph shows the font",
                       p.pdf("", "/Font << /T " + direct_type3(p, show_b, "/Im0 Do") + " >>", "0 0 m\n",
                             " /Annots [" + ref(annot) + "]"),
                       {{60, 60, std::nullopt}}});
    }
    {
        // Readers look the names of a field's appearance without resources up
        // in the page; its font, only the form's defaults bind, in none.
        one_page p;
        // Helvetica is bound only in the form's /DR, never by the page or the appearance.
        const int helvetica = p.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // The image is stretched to 80 × 40, the lower half of the box, which maps to page y 20 to
        // 60. The spot at (60, 40) therefore sees the page's red, while the text sits in the upper
        // half.
        const int appearance =
            p.add(stream_object("q 80 0 0 40 0 0 cm /Im0 Do Q BT /Helv 30 Tf 0 g 5 50 Td (Hi) Tj ET",
                                "/Type /XObject /Subtype /Form /BBox [0 0 80 80]"));
        const int widget = p.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /F 4 /Rect [20 20 100 100] "
                                 "/DA (/Helv 30 Tf 0 g) /AP << /N " +
                                 ref(appearance) + " >> >>");
        p.catalog("/AcroForm << /Fields [" + ref(widget) + "] /DR << /Font << /Helv " + ref(helvetica) +
                  " >> >> >>");
        all.push_back({"a field's appearance without resources, its font only the form's default",
                       p.pdf("", "", "0 0 m\n", " /Annots [" + ref(widget) + "]"),
                       {{60, 40, red}}});
    }
    return all;
}

// Every category is paired with every way of leaving the name unbound, which gives 7 × 4 = 28
// inputs. Each one builds its own pdf_objects.
std::vector<reader_rule_input> field_default_inputs() {
    struct category {
        const char* name;
        const char* content;
        // the default resources' entry for the name, given the objects made
        std::string (*entry)(pdf_objects& o);
        // Only /Properties sets this, and it makes the catalog list the group as off.
        bool off_layer = false;
    };
    // Each content uses the single name /N0, which only the /DR entry that `entry` returns binds.
    static const category categories[] = {
        {"/Font", "BT /N0 80 Tf 0 0 Td (a) Tj ET",
         [](pdf_objects& o) {
             // The glyph stream is a red square filling the 1000-unit glyph, and type3_font wraps
             // it in a font object.
             return ref(type3_font(o, o.add(stream_object("1000 0 d0 1 0 0 rg 0 0 1000 1000 re f"))));
         }},
        {"/XObject", "q 80 0 0 80 0 0 cm /N0 Do Q",
         [](pdf_objects& o) { return ref(o.add(pixel("\xff\0\0"))); }},
        {"/ExtGState", "/N0 gs 1 0 0 rg 0 0 80 80 re f",
         [](pdf_objects&) { return std::string("<< /ca 0.3 >>"); }},
        {"/ColorSpace", "/N0 cs 1 sc 0 0 80 80 re f",
         [](pdf_objects&) { return std::string("[/Indexed /DeviceRGB 1 <0000ffff0000>]"); }},
        {"/Pattern", "/Pattern cs /N0 scn 0 0 80 80 re f",
         [](pdf_objects& o) {
             return ref(o.add(stream_object("1 0 0 rg 0 0 10 10 re f",
                                            "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
                                            "/BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>")));
         }},
        {"/Shading", "q 0 0 80 80 re W n /N0 sh Q",
         [](pdf_objects&) {
             return std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 80 0] /Function << "
                                "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [1 0 0] /N 1 >> >>");
         }},
        {"/Properties", "/OC /N0 BDC 1 0 0 rg 0 0 80 80 re f EMC",
         [](pdf_objects& o) { return ref(o.add("<< /Type /OCG /Name (Off) >>")); }, true},
    };
    // In these strings, %C stands for the category's name and is filled in by with_category.
    const struct {
        const char* how;
        const char* page;       // the page's /Resources, none when empty
        const char* appearance; // the appearance's /Resources, none when empty
    } hows[] = {
        {"a page without resources", "", ""},
        {"a page without the category", "<< /Font << /F 5 0 R >> >>", ""},
        {"a page whose category lacks the name", "<< %C << /Other 5 0 R >> >>", ""},
        {"an appearance whose resources lack it", "", "<< %C << >> >>"},
    };
    const auto with_category = [](std::string text, const char* category) {
        // Only the first %C is replaced. Each string holds at most one, and one without any is
        // returned unchanged.
        if (auto at = text.find("%C"); at != std::string::npos) text.replace(at, 2, category);
        return text;
    };
    std::vector<reader_rule_input> all;
    for (const category& c : categories) {
        for (const auto& h : hows) {
            pdf_objects o;
            // These three adds must stay first and in this order, because the hows hard-code 5 0
            // R.
            o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"); // 3 0 R
            o.add("<< >>");                                                  // 4 0 R
            o.add(pixel("\0\0\xff"));                                        // 5 0 R, under other names
            // The category's own objects are added after the fixed three, so their numbers never
            // clash with 3, 4 or 5.
            const std::string value = c.entry(o);
            // An empty string means the appearance gets no /Resources entry at all.
            const std::string own = with_category(h.appearance, c.name);
            const int appearance =
                o.add(stream_object(c.content, "/Type /XObject /Subtype /Form /BBox [0 0 80 80]" +
                                                   (own.empty() ? std::string() : " /Resources " + own)));
            const int widget =
                o.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /F 4 /Rect [60 60 140 140] "
                      "/DA (/Helv 0 Tf 0 g) /AP << /N " +
                      ref(appearance) + " >> >>");
            // The defaults bind /N0 under the category alone. The /DA names /Helv, which no /DR
            // here binds.
            std::string catalog = "/AcroForm << /Fields [" + ref(widget) + "] /DR << " + c.name + " << /N0 " +
                                  value + " >> >> >>";
            // For /Properties, value is a reference to the group, so one reference both binds /N0
            // and marks the group as off.
            if (c.off_layer)
                catalog += " /OCProperties << /OCGs [" + value + "] /D << /OFF [" + value + "] >> >>";
            // Object 1 is rewritten as the catalog only after the widget exists, because the
            // /AcroForm refers to it.
            o.replace(1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>");
            // The page's own content is a blue square at (5, 5), outside the widget's box from 60
            // to 140.
            o.add_page(with_category(h.page, c.name), o.add(stream_object("0 0 1 rg 5 5 10 10 re f")),
                       " /Annots [" + ref(widget) + "]");
            // The spots are left empty because readers are expected to draw the same as they would
            // without the defaults.
            all.push_back({std::string(c.name) + ", " + h.how, o.pdf(), {}});
        }
    }
    return all;
}

} // namespace test_support

namespace test_support {

std::string own_direct_resources_pdf(int pages, int forms, int widths, bool unreadable, bool as_objects) {
    pdf_objects o;
    // When unreadable is set, the name comes before every form draw in the glyph.
    std::string xobjects, draws = unreadable ? "/G#00 gs " : "";
    for (int i = 1; i <= forms; ++i) {
        const std::string name = "/X" + std::to_string(i);
        xobjects +=
            " " + name + " " +
            ref(o.add(stream_object("0 0 m 1 1 l S", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]")));
        draws += name + " Do ";
    }
    std::string numbers;
    // The widths cycle from 500 to 506. For example, 3 widths give "500 501 502".
    for (int i = 0; i < widths; ++i) numbers += (i ? " " : "") + std::to_string(500 + i % 7);
    // The glyph draws every form first, then shows "a" in /W at size 1.
    const int font = type3_font(o, o.add(stream_object("1000 0 d0 " + draws + "BT /W 1 Tf (a) Tj ET")));
    const int fonts =
        o.add("<< /Name /Fonts /T " + ref(font) +
              " /W << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 0 /LastChar " +
              std::to_string(std::max(widths, 1) - 1) + " /Widths [" + numbers + "] >> >>");
    const int xobject = o.add("<<" + xobjects + " >>");
    const int content = o.add(stream_object("BT /T 80 Tf 10 10 Td (a) Tj ET"));
    // The font and XObject dictionaries are shared objects. Each page gets the same resources
    // text, and as_objects adds a new object for it on each page.
    for (int i = 0; i < pages; ++i) {
        const std::string resources = "<< /Font " + ref(fonts) + " /XObject " + ref(xobject) + " >>";
        o.add_page(as_objects ? ref(o.add(resources)) : resources, content);
    }
    return o.pdf();
}

std::string form_over_a_form_without_resources_pdf(int pages) {
    pdf_objects o;
    const std::string pixel = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                              "/BitsPerComponent 8";
    // Inner has no resources, so its /Im0 has to be found outside it.
    const int inner = o.add(stream_object("/Im0 Do", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]"));
    const int font = o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string fonts;
    // Every one of the 500 names refers to the same font object.
    for (int i = 0; i < 500; ++i) fonts += " /F" + std::to_string(i) + " " + ref(font);
    const int outer =
        o.add(stream_object("/Inner Do", "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Name /Outer "
                                         "/Resources << /Font <<" +
                                             fonts + " >> /XObject << /Inner " + ref(inner) + " >> >>"));
    // Outer is drawn 100 points square at (50, 50) on every page.
    const int content = o.add(stream_object("q 100 0 0 100 50 50 cm /Outer Do Q"));
    // Each page adds an image whose one byte is i % 256, so pages 0 and 256 get equal bytes in
    // separate objects.
    for (int i = 0; i < pages; ++i)
        o.add_page("<< /XObject << /Outer " + ref(outer) + " /Im0 " +
                       ref(o.add(stream_object(std::string(1, static_cast<char>(i % 256)), pixel))) +
                       " >> >>",
                   content);
    return o.pdf();
}

std::string pages_binding_names_alike_pdf(int pages, bound_by shape, page_differs differs, int names) {
    pdf_objects o;
    const int helvetica = o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string fonts, uses = "BT";
    // Each name is bound in the shared font object and used once by `uses` with 1 Tf.
    for (int i = 0; i < names; ++i) {
        fonts += " /F" + std::to_string(i) + " " + ref(helvetica);
        uses += " /F" + std::to_string(i) + " 1 Tf";
    }
    uses += " ET 0 0 1 1 re f";
    // Only page_differs::properties leaves out the page's own /XObject and form B.
    const bool own_xobjects = differs != page_differs::properties;
    const std::string pixel = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                              "/BitsPerComponent 8";
    // A zero here means the object was not made for this `differs`.
    int form_b = 0, state = 0, shared_image = 0;
    if (own_xobjects) {
        const bool second = differs == page_differs::second_level;
        // For second_level, B uses /GS0, which only the page's direct /ExtGState binds, so the
        // name is reached one level down.
        form_b = o.add(stream_object(second ? "/GS0 gs 0 0 1 1 re f" : "0 0 1 1 re f",
                                     "/Type /XObject /Subtype /Form /BBox [0 0 1 1]"));
        if (second) state = o.add("<< /Type /ExtGState /ca 0.5 >>");
        if (differs == page_differs::own_name)
            shared_image = o.add(stream_object(std::string(1, '\x40'), pixel));
        uses += " /B Do";
        if (differs == page_differs::own_image_drawn) uses += " /Own Do";
    }
    std::string font_t, page_content = "0 0 m 1 1 l S", page_entries;
    if (own_xobjects)
        page_content = differs == page_differs::own_name ? "q 10 0 0 10 150 150 cm /Own#N Do Q"
                                                         : "q 10 0 0 10 150 150 cm /Own Do Q";
    // Both glyph shapes use the same glyph stream. Only how /T is given differs.
    if (shape == bound_by::glyph || shape == bound_by::direct_glyph) {
        const int glyph = o.add(stream_object("1000 0 d0 " + uses));
        if (shape == bound_by::glyph) {
            font_t = " /T " + ref(type3_font(o, glyph));
        } else {
            font_t = " /T << /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 "
                     "0.001 0 0] /CharProcs << /a " +
                     ref(glyph) +
                     " >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
                     "/Widths [1000] >>";
        }
        page_content += " BT /T 80 Tf 10 10 Td (a) Tj ET";
    }
    std::string states = "<< >>";
    // The group has no resources and draws `uses`, and the page fills through /SM to reach it.
    if (shape == bound_by::soft_mask) {
        const int group = o.add(stream_object(uses, "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Name "
                                                    "/Group /Group << /S /Transparency /CS /DeviceRGB >>"));
        states =
            "<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G " + ref(group) + " >> >> >>";
        page_content += " q /SM gs 0 0 1 rg 10 10 100 100 re f Q";
    }
    // no_names makes the same stamp but draws a square that uses no names.
    if (shape == bound_by::appearance || shape == bound_by::no_names) {
        const int appearance =
            o.add(stream_object(shape == bound_by::appearance ? uses : "0 0 1 rg 0 0 40 40 re f",
                                "/Type /XObject /Subtype /Form /BBox [0 0 40 40] /Name /Stamp"));
        page_entries = " /Annots [" +
                       ref(o.add("<< /Type /Annot /Subtype /Stamp /Rect [20 20 60 60] /F 4 /AP << /N " +
                                 ref(appearance) + " >> >>")) +
                       "]";
    }
    // The one font object holds /T, when there is one, together with every /F name.
    const int font_object = o.add("<<" + font_t + fonts + " >>");
    const int state_object = o.add(states);
    const int content = o.add(stream_object(page_content));
    for (int i = 0; i < pages; ++i) {
        const std::string n = std::to_string(i);
        std::string resources = "<< /Font " + ref(font_object);
        if (differs == page_differs::second_level) {
            // substr drops the enclosing "<<" and ">>". For example, "<< >>" of size 5 becomes
            // substr(2, 1), which is " ".
            std::string own_states = states.substr(2, states.size() - 4); // its entries
            resources +=
                " /ExtGState <<" + own_states + " /GS0 " + ref(state) + " /Own" + n + " << /CA 1 >> >>";
        } else {
            resources += " /ExtGState " + ref(state_object);
        }
        int page_content_object = content;
        if (!own_xobjects) {
            // Without XObjects, an empty /P<n> is the only entry that differs between pages.
            resources += " /Properties << /P" + n + " << >> >>";
        } else if (differs == page_differs::own_name) {
            resources += " /XObject << /B " + ref(form_b) + " /Own" + n + " " + ref(shared_image) + " >>";
            std::string drawn = page_content;
            // Only the own_name content holds #N, so find always succeeds on this branch.
            drawn.replace(drawn.find("#N"), 2, n);
            page_content_object = o.add(stream_object(drawn));
        } else {
            // own_image, second_level and own_image_drawn each add a new image with byte i % 256
            // for every page.
            resources += " /XObject << /B " + ref(form_b) + " /Own " +
                         ref(o.add(stream_object(std::string(1, static_cast<char>(i % 256)), pixel))) + " >>";
        }
        // Every page shares the same page_entries, so with an appearance shape each page shows the
        // same stamp.
        o.add_page(resources + " >>", page_content_object, page_entries);
    }
    return o.pdf();
}

} // namespace test_support
