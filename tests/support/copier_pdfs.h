// Hand-built inputs for what the PDF layer copies from a placed page: objects
// held indirectly, references into other pages and the catalog, a Type 3
// font drawing from its page's resources, ASCII-encoded streams.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// One 200 × 200 page whose objects are held indirectly, one of each type: an
// image's /Filter [name] and /Width (integer), a font's /BaseFont (Times-Roman),
// an indexed image's colour space (array) and lookup table (string), a line
// width (real), /Interpolate (boolean), a null, the page's resources
// (dictionary). It draws a blue line 8.5 pt wide along the bottom, at
// (10, 100) an 80 × 80 image of red | green over blue | black, at (110, 100)
// an 80 × 80 indexed image of red | blue, and "Times" at (10, 50).
std::string indirect_objects_pdf();

// Pages that reach other pages or the catalog from what a placed page uses;
// every page's resources are one indirect dictionary.
// Ten pages, each with a link to the next and one to the previous page; a
// form drawn on each page keeps, in its application data, the page it was
// made on, so that every page is reached from every other.
std::string linked_pages_pdf();
// One page drawing a form that names the document's second page.
std::string form_naming_a_page_pdf();
// One page whose resources name the catalog (which names an outline).
std::string resource_naming_the_catalog_pdf();

// One 200 × 200 page whose graphics state (/CA and /ca 0.5), colour space
// (CalRGB: its dictionary) and font (Helvetica) say their /Type is `type`
// (/Page, /Pages or /Catalog); each names a real object the copy must stop
// at: the graphics state the page (/P), the colour space the page tree
// (/Tree), the font the catalog (/Doc). It draws a red band at half opacity
// over (20, 20)-(180, 80), a blue CalRGB square over (20, 110)-(90, 180) and
// "Ab" 40 pt high at (100, 120).
std::string resources_calling_themselves_pdf(const std::string& type);

// Three 200 × 200 pages showing the glyph "a" of one Type 3 font, 100 pt high
// at (50, 50). The font has no resources: its glyph draws the image /Im of
// the page it is on, a 1 × 1 image over the glyph's square: red on page 1,
// blue on page 2 (both resources direct), green on page 3 (resources indirect).
std::string type3_page_resources_pdf();

// One 200 × 200 page whose streams are stored with ASCII filters: the content
// [/ASCII85Decode /FlateDecode]; image /Hex: /ASCIIHexDecode only; image
// /Pred: [/A85 /FlateDecode] with /DecodeParms [null << PNG predictor >>];
// form /Layers: [/AHx /A85 /Fl] (ASCIIHex over ASCII85 over Flate).
std::string ascii_streams_pdf();

std::string ascii85(const std::string& data);   // with the end mark ~>
std::string ascii_hex(const std::string& data); // with the end mark >

// ---- content that draws from its page's resources ------------------------------------

// Objects numbered as they are added; object 1 is the catalog, 2 the page tree.
class pdf_objects {
public:
    int add(const std::string& body);
    // The body of `object`, given once what it refers to is numbered.
    void replace(int object, const std::string& body);
    // A 200 × 200 page; `resources` is its /Resources value as text (none
    // when empty); `entries` more entries of the page (" /Annots [...]").
    int add_page(const std::string& resources, int contents, const std::string& entries = "");
    // Entries the page tree holds for its pages to inherit ("/Resources ...").
    void inherit(const std::string& entries) { inherited_ = entries; }
    std::string pdf();

private:
    std::vector<std::string> objects_{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids_, inherited_;
    int count_ = 0;
};
std::string ref(int object); // "N 0 R"
// A Type 3 font without resources of one glyph, "a", 1000 units square,
// drawn by stream object `glyph`.
int type3_font(pdf_objects& o, int glyph);

// One page of a Type 3 font without resources at each of `levels` levels;
// the page shows level 1's glyph, and every name below is the page's.
enum class glyph_levels {
    // Each level's glyph draws one form under two names (/A1 and /B1 at
    // level 1); the form, with resources of its own, shows the next level's
    // font. The last level's form draws a square.
    forms_named_twice,
    // The same, but the last level's form shows level 1's font: a loop.
    forms_in_a_ring,
    // Each level's glyph shows the next level's font under two names; the
    // last level's glyph draws a square.
    fonts_named_twice,
    // One font whose glyph draws `levels` forms, each of which shows that
    // same font again.
    forms_showing_their_font,
};
std::string glyph_levels_pdf(int levels, glyph_levels kind);

// One 200 × 200 page showing `fonts` Type 3 fonts without resources whose
// glyphs are blanks, flate-compressed, that decode to 1 + 258 × `runs`
// bytes: all one stream (`shared`), or each font's its own.
std::string big_glyphs_pdf(int fonts, int runs, bool shared);

// One 200 × 200 page showing the glyph "a" of a Type 3 font without
// resources, 100 pt high at (50, 50); the glyph draws the page's form /Fm,
// which has no resources either and draws the page's /Im, one red pixel,
// over the glyph's square.
std::string glyph_drawing_a_form_without_resources_pdf();

// `pages` 200 × 200 pages, each with an indirect resources dictionary of its
// own, all resolving alike: Type 3 fonts without resources /R and /U, whose
// glyphs draw the page's /Im (one red pixel, one object), and form /Shared
// (/Name /Shared, resources of its own naming /U) that shows /U. Each page
// shows "a" 80 pt high in /R at (10, 10), in /U at (110, 10) and through
// /Shared at (10, 110). /R's glyph reads plainly; /U's is the stream object
// `glyph` (the body of an object).
std::string unreadable_glyph_pdf(int pages, const std::string& glyph);

// `pages` 200 × 200 pages, all inheriting one direct /Resources dictionary
// from the page tree: `names` images /I1, /I2 … (one pixel each) and the
// Type 3 font /T without resources, whose glyph is `glyph` (the body of a
// stream object). Each page shows "a" in /T.
std::string inherited_resources_pdf(int pages, int names, const std::string& glyph);

} // namespace test_support
