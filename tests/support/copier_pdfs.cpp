/*
 * Builds small PDF files as strings for the copier tests. The fixed builders list every object
 * body in order, so the first body is object 1 and a reference such as "5 0 R" is a position in
 * that list; raw_pdf turns the list into a file. The later builders use pdf_objects, which numbers
 * bodies as they are added. It lets a body be reserved empty and filled by replace once everything
 * it names has a number, and it writes the page tree, object 2, only when pdf() is called. ascii85
 * and ascii_hex encode stream data for the ASCII filters some of these files use.
 */
#include "support/copier_pdfs.h"

#include <cstdint>
#include <vector>

#include "support/hostile_pdfs.h"

namespace test_support {

namespace {

// Always object 1, and it names object 2 as the page tree, so every list built with it must put
// the page tree second.
const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
// Deliberately left unclosed: callers append /Resources, /Contents or other entries and then close
// it with " >>".
const std::string small_page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200]";

// An 8-bit DeviceRGB image, so `data` should hold width × height × 3 bytes (3 for the 1 × 1 images
// below). `more` is appended after a space, for example a /Filter entry.
std::string image(const std::string& data, int width, int height, const std::string& more = "") {
    return stream_object(data, "/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                   " /Height " + std::to_string(height) +
                                   " /ColorSpace /DeviceRGB /BitsPerComponent 8" +
                                   (more.empty() ? "" : " " + more));
}

} // namespace

std::string ascii85(const std::string& data) {
    std::string out;
    // Reads up to four bytes as one big-endian group and writes five base-85 digits. A short last
    // group is padded with zero bytes and keeps only n + 1 digits, so two trailing bytes become
    // three characters.
    for (size_t i = 0; i < data.size(); i += 4) {
        const size_t n = std::min<size_t>(4, data.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
        // Only a full group of four zero bytes becomes 'z'. A short group of zeros is written out
        // in digits, because a decoder reads 'z' as four bytes.
        if (n == 4 && group == 0) {
            out += 'z';
            continue;
        }
        char digits[5];
        // Fills the digits from the least significant one at index 4 down to index 0, each offset
        // from '!', so digit values 0–84 map to characters 33–117.
        for (int k = 4; k >= 0; --k, group /= 85) digits[k] = static_cast<char>('!' + group % 85);
        out.append(digits, n + 1);
        // Breaks the text into lines of roughly 76 characters. ASCII85Decode ignores whitespace,
        // so the line breaks do not change the decoded data.
        if (out.size() % 76 > 70) out += '\n';
    }
    return out + "~>";
}

// Writes two uppercase digits per byte, high nibble first: 0xff becomes "FF" and 0x0a becomes
// "0A".
std::string ascii_hex(const std::string& data) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : data) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out + ">";
}

// Objects 10 to 17 are bare values that other objects reach only by reference. Object 10 (the
// integer 2) is image 6's width; with /Height 2 that makes 2 × 2 × 3 = 12 bytes, which matches its
// data. Object 7 holds the indices 0 and 1, and /Indexed hival 1 means two entries in object 15's
// 6-byte lookup string.
std::string indirect_objects_pdf() {
    return raw_pdf({
        catalog,
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        small_page + " /Resources 4 0 R /Contents 5 0 R >>",
        "<< /XObject << /Im1 6 0 R /Im2 7 0 R >> /Font << /F1 8 0 R >> /ExtGState << /G1 9 0 R >> "
        "/Extra 17 0 R >>",
        stream_object("q /G1 gs 0 0 1 RG 10 10 m 190 10 l S Q q 80 0 0 80 10 100 cm /Im1 Do Q "
                      "q 80 0 0 80 110 100 cm /Im2 Do Q BT /F1 24 Tf 10 50 Td (Times) Tj ET"),
        stream_object(deflate(std::string("\xff\0\0\0\xff\0\0\0\xff\0\0\0", 12)),
                      "/Type /XObject /Subtype /Image /Width 10 0 R /Height 2 /ColorSpace /DeviceRGB "
                      "/BitsPerComponent 8 /Filter [11 0 R] /Interpolate 16 0 R"),
        stream_object(
            std::string("\0\1", 2),
            "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace 12 0 R /BitsPerComponent 8"),
        "<< /Type /Font /Subtype /Type1 /BaseFont 13 0 R /Encoding /WinAnsiEncoding >>",
        "<< /Type /ExtGState /LW 14 0 R >>",
        "2",
        "/FlateDecode",
        "[/Indexed /DeviceRGB 1 15 0 R]",
        "/Times-Roman",
        "8.5",
        "<ff00000000ff>",
        "false",
        "null",
    });
}

std::string linked_pages_pdf() {
    // Each page uses six consecutive object numbers starting at 3, in the order the loop pushes
    // them: page, contents, resources, form, then the two links.
    const int pages = 10, first = 3, each = 6; // page, contents, resources, form, two links
    std::vector<std::string> objects{catalog};
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += (i ? " " : "") + ref(first + each * i);
    objects.push_back("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i) {
        const int page = first + each * i;
        // Wraps around the ends: for i = 9 the next page is 3 + 6 × 0 = 3, and for i = 0 the
        // previous one is 3 + 6 × 9 = 57.
        const int next = first + each * ((i + 1) % pages),
                  previous = first + each * ((i + pages - 1) % pages);
        objects.push_back(small_page + " /Contents " + ref(page + 1) + " /Resources " + ref(page + 2) +
                          " /Annots [" + ref(page + 4) + " " + ref(page + 5) + "] >>");
        objects.push_back(stream_object("q 100 0 0 100 50 50 cm /Fm Do Q"));
        objects.push_back("<< /XObject << /Fm " + ref(page + 3) + " >> >>");
        // The form's /PieceInfo names the page that holds it, so copying the form reaches that
        // page.
        objects.push_back(stream_object(
            "0 0 1 rg 0 0 1 1 re f", "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /PieceInfo << /Maker << "
                                     "/LastModified (D:20240101) /Private << /MadeOn " +
                                         ref(page) + " >> >> >>"));
        // Pushes the next link and then the previous one, which lands them at page + 4 and page +
        // 5 as /Annots already expects.
        for (int target : {next, previous})
            objects.push_back("<< /Type /Annot /Subtype /Link /Rect [0 0 50 20] /Border [0 0 0] /Dest [" +
                              ref(target) + " /Fit] /P " + ref(page) + " >>");
    }
    return raw_pdf(objects);
}

// Page 3 draws form 5, and the form's /Ref names object 6, the second page, which the first page
// never uses otherwise.
std::string form_naming_a_page_pdf() {
    return raw_pdf({
        catalog,
        "<< /Type /Pages /Count 2 /Kids [3 0 R 6 0 R] >>",
        small_page + " /Resources 4 0 R /Contents 7 0 R >>",
        "<< /XObject << /Fm 5 0 R >> >>",
        stream_object("0 0 1 rg 0 0 1 1 re f",
                      "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Ref << /F (book.pdf) /Page 6 0 R >>"),
        small_page + " /Resources << >> /Contents 8 0 R >>",
        stream_object("q 100 0 0 100 50 50 cm /Fm Do Q"),
        stream_object("0 0 1 rg 10 10 50 50 re f"),
    });
}

// Graphics state 5 points back to the catalog through /Document. The catalog reaches outline 7,
// whose destination is page 3, so following the resources leads back to the page itself.
std::string resource_naming_the_catalog_pdf() {
    return raw_pdf({
        "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R >>",
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        small_page + " /Resources 4 0 R /Contents 8 0 R >>",
        "<< /ExtGState << /G 5 0 R >> >>",
        "<< /Type /ExtGState /CA 1 /Document 1 0 R >>",
        "<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>",
        "<< /Title (One) /Parent 6 0 R /Dest [3 0 R /Fit] >>",
        stream_object("/G gs 0 0 1 rg 10 10 50 50 re f"),
    });
}

// `type` is placed in three objects. Each of them also refers upward: graphics state 6 to page 3
// (/P), CalRGB dictionary 8 to page tree 2 (/Tree), and font 9 to catalog 1 (/Doc).
std::string resources_calling_themselves_pdf(const std::string& type) {
    return raw_pdf({
        catalog,
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        small_page + " /Resources 4 0 R /Contents 5 0 R >>",
        "<< /ExtGState << /G 6 0 R >> /ColorSpace << /CS 7 0 R >> /Font << /F 9 0 R >> >>",
        stream_object("q /G gs 1 0 0 rg 20 20 160 60 re f Q /CS cs 0 0 1 sc 20 110 70 70 re f "
                      "0 g BT /F 40 Tf 100 120 Td (Ab) Tj ET"),
        "<< /Type " + type + " /CA 0.5 /ca 0.5 /P 3 0 R >>",
        "[/CalRGB 8 0 R]",
        "<< /Type " + type + " /WhitePoint [0.9505 1 1.089] /Tree 2 0 R >>",
        "<< /Type " + type + " /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /Doc 1 0 R >>",
    });
}

// Font 6 has no /Resources, so /Im in glyph 7 can only be found through the page. Pages 3 and 4
// carry direct resources naming images 9 and 10, while page 5 points to dictionary 12, which names
// image 11. All three pages share content stream 8.
std::string type3_page_resources_pdf() {
    const std::string font = "/Font << /T3 6 0 R >>";
    return raw_pdf({
        catalog,
        "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 5 0 R] >>",
        small_page + " /Resources << " + font + " /XObject << /Im 9 0 R >> >> /Contents 8 0 R >>",
        small_page + " /Resources << " + font + " /XObject << /Im 10 0 R >> >> /Contents 8 0 R >>",
        small_page + " /Resources 12 0 R /Contents 8 0 R >>",
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /sq 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /sq] >> "
        "/FirstChar 97 /LastChar 97 /Widths [1000] >>",
        stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm /Im Do Q"),
        stream_object("BT /T3 100 Tf 50 50 Td (a) Tj ET"),
        image(std::string("\xff\0\0", 3), 1, 1),
        image(std::string("\0\0\xff", 3), 1, 1),
        image(std::string("\0\xff\0", 3), 1, 1),
        "<< " + font + " /XObject << /Im 11 0 R >> >>",
    });
}

std::string ascii_streams_pdf() {
    const std::string pixels("\xff\0\0\0\xff\0\0\0\xff\x10\x20\x30", 12); // two rows of two
    // PNG "Up" rows: each row's bytes less the row above, after its filter byte 2.
    std::string predicted = "\x02" + pixels.substr(0, 6) + "\x02";
    for (size_t i = 6; i < 12; ++i) predicted += static_cast<char>(pixels[i] - pixels[i - 6]);
    return raw_pdf({
        catalog,
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        small_page + " /Resources 8 0 R /Contents 4 0 R >>",
        stream_object(
            ascii85(deflate("q 50 0 0 50 10 10 cm /Hex Do Q q 50 0 0 50 70 10 cm /Pred Do Q /Layers Do")),
            "/Filter [/ASCII85Decode /FlateDecode]"),
        image(ascii_hex(pixels), 2, 2, "/Filter /ASCIIHexDecode"),
        image(ascii85(deflate(predicted)), 2, 2,
              "/Filter [/A85 /FlateDecode] /DecodeParms [null << /Predictor 12 /Colors 3 /BitsPerComponent 8 "
              "/Columns 2 >>]"),
        stream_object(ascii_hex(ascii85(deflate("0 1 0 rg 130 130 50 50 re f"))),
                      "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Filter [/AHx /A85 /Fl]"),
        "<< /XObject << /Hex 5 0 R /Pred 6 0 R /Layers 7 0 R >> >>",
    });
}

// ---- content that draws from its page's resources ------------------------------------

std::string ref(int object) { return std::to_string(object) + " 0 R"; }

// Returns the new object's number, which is the list's size because numbers start at 1: with the
// catalog and page tree already present, the first add returns 3.
int pdf_objects::add(const std::string& body) {
    objects_.push_back(body);
    return static_cast<int>(objects_.size());
}

// Object numbers start at 1. at() throws on a number that was never added.
void pdf_objects::replace(int object, const std::string& body) { objects_.at(static_cast<size_t>(object - 1)) = body; }

int pdf_objects::add_page(const std::string& resources, int contents, const std::string& entries) {
    // Every page gets /Parent 2, and its contents must already exist, which is why callers pass
    // the result of add().
    const int page = add(small_page + (resources.empty() ? "" : " /Resources " + resources) + " /Contents " +
                         ref(contents) + entries + " >>");
    // Records the page for the tree that pdf() writes later.
    kids_ += (kids_.empty() ? "" : " ") + ref(page);
    ++count_;
    return page;
}

std::string pdf_objects::pdf() {
    // Object 2 is written only here, from the pages added so far and any inherited entries, so
    // pages must all be added before pdf() is called.
    objects_[1] = "<< /Type /Pages /Count " + std::to_string(count_) + " /Kids [" + kids_ + "]" +
                  (inherited_.empty() ? "" : " " + inherited_) + " >>";
    return raw_pdf(objects_);
}

int type3_font(pdf_objects& o, int glyph) {
    // Maps code 97 ('a') to the glyph named /a. A width of 1000 under a 0.001 font matrix advances
    // one unit of text space per glyph.
    return o.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                 "/CharProcs << /a " +
                 ref(glyph) +
                 " >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 "
                 "/LastChar 97 /Widths [1000] >>");
}

namespace {

// d1 declares the glyph's 1000 × 1000 bounding box, and the rest fills that whole square.
const std::string square_glyph = "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f";
const std::string red_pixel = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8";

// Shows 'a' at size 1, so inside a glyph the nested glyph fills the current unit square.
std::string show(const std::string& font) { return "BT " + font + " 1 Tf (a) Tj ET"; }

} // namespace

std::string glyph_levels_pdf(int levels, glyph_levels kind) {
    pdf_objects o;
    // Every level's font and glyph are numbered before what refers to them.
    std::vector<int> glyphs, fonts;
    // Glyph objects are reserved with empty bodies so fonts can refer to them. The bodies are
    // filled by replace at the end of each level.
    for (int i = 0; i < levels; ++i) glyphs.push_back(o.add(""));
    for (int i = 0; i < levels; ++i) fonts.push_back(type3_font(o, glyphs[static_cast<size_t>(i)]));
    std::string fonts_named, forms_named;
    // Numbers levels from 1: level("/A", 0) is "/A1".
    const auto level = [](const char* name, int i) { return std::string(name) + std::to_string(i + 1); };
    for (int i = 0; i < levels; ++i) {
        const bool last = i + 1 == levels;
        std::string glyph = "1000 0 0 0 1000 1000 d1 ";
        if (kind == glyph_levels::fonts_named_twice) {
            if (last) {
                glyph = square_glyph;
            } else {
                // Level i's glyph shows level i + 2's names, so level 1's glyph shows /A2 and /B2,
                // and both names refer to the same font, level 2's.
                glyph += show(level("/A", i + 1)) + " " + show(level("/B", i + 1));
                fonts_named += " " + level("/A", i + 1) + " " + ref(fonts[static_cast<size_t>(i + 1)]) + " " +
                               level("/B", i + 1) + " " + ref(fonts[static_cast<size_t>(i + 1)]);
            }
        } else if (kind == glyph_levels::forms_showing_their_font) {
            // Only level 1's glyph draws forms. Each of its forms shows level 1's font again
            // through its own resources, and every other level's glyph is just the square.
            if (i == 0)
                for (int k = 0; k < levels; ++k) {
                    const int form = o.add(stream_object(
                        show("/T"), "/Type /XObject /Subtype /Form /BBox [0 0 1000 1000] /Resources << /Font << /T " +
                                        ref(fonts[0]) + " >> >>"));
                    glyph += level("/F", k) + " Do ";
                    forms_named += " " + level("/F", k) + " " + ref(form);
                }
            else
                glyph = square_glyph;
        } else {
            // For the ring kind, the last level's form points back to fonts[0] instead of drawing
            // a square, which closes the loop.
            const bool ring = kind == glyph_levels::forms_in_a_ring;
            const std::string drawn =
                last && !ring ? "0 0 1000 1000 re f"
                              : show("/T");
            const std::string resources =
                last && !ring ? "<< >>"
                              : "<< /Font << /T " + ref(fonts[static_cast<size_t>(last ? 0 : i + 1)]) + " >> >>";
            const int form = o.add(stream_object(
                drawn, "/Type /XObject /Subtype /Form /BBox [0 0 1000 1000] /Resources " + resources));
            // One form object is drawn under two names, so each level draws it twice.
            glyph += level("/A", i) + " Do " + level("/B", i) + " Do";
            forms_named += " " + level("/A", i) + " " + ref(form) + " " + level("/B", i) + " " + ref(form);
        }
        o.replace(glyphs[static_cast<size_t>(i)], stream_object(glyph));
    }
    // The page's resources hold level 1's font as /T1 plus every name collected above, because the
    // fonts and forms have no resources of their own to resolve them.
    o.add_page("<< /Font << /T1 " + ref(fonts[0]) + fonts_named + " >> /XObject <<" + forms_named + " >> >>",
               o.add(stream_object("BT /T1 100 Tf 50 50 Td (a) Tj ET")));
    return o.pdf();
}

std::string big_glyphs_pdf(int fonts, int runs, bool shared) {
    pdf_objects o;
    // Built once and reused: with runs = 4 the glyph decodes to 1 + 258 × 4 = 1033 bytes.
    const std::string blanks =
        stream_object(deflate_blanks(1 + 258ull * static_cast<unsigned>(runs)), "/Filter /FlateDecode");
    const int glyph = o.add(blanks);
    std::string named, shows = "BT";
    for (int i = 1; i <= fonts; ++i) {
        const std::string name = "/F" + std::to_string(i);
        // When `shared` is set, every font uses object `glyph`. Otherwise only font 1 does, and
        // each other font gets its own copy of the same stream.
        named += " " + name + " " + ref(type3_font(o, shared || i == 1 ? glyph : o.add(blanks)));
        shows += " " + name + " 10 Tf 10 " + std::to_string(i * 5) + " Td (a) Tj";
    }
    o.add_page("<< /Font <<" + named + " >> >>", o.add(stream_object(shows + " ET")));
    return o.pdf();
}

std::string glyph_drawing_a_form_without_resources_pdf() {
    pdf_objects o;
    // Neither the glyph nor form /Fm has resources, so /Fm and then /Im can only be resolved
    // through the page.
    const int font = type3_font(o, o.add(stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm /Fm Do Q")));
    const int form = o.add(stream_object("/Im Do", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]"));
    const int image = o.add(stream_object(std::string("\xff\0\0", 3), red_pixel));
    o.add_page("<< /Font << /T3 " + ref(font) + " >> /XObject << /Fm " + ref(form) + " /Im " + ref(image) +
                   " >> >>",
               o.add(stream_object("BT /T3 100 Tf 50 50 Td (a) Tj ET")));
    return o.pdf();
}

std::string unreadable_glyph_pdf(int pages, const std::string& glyph) {
    pdf_objects o;
    const int plain = type3_font(o, o.add(stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm /Im Do Q")));
    const int unreadable = type3_font(o, o.add(glyph));
    const int shared = o.add(stream_object("BT /U 80 Tf 10 110 Td (a) Tj ET",
                                           "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Name /Shared "
                                           "/Resources << /Font << /U " +
                                               ref(unreadable) + " >> >>"));
    const int image = o.add(stream_object(std::string("\xff\0\0", 3), red_pixel));
    const int contents = o.add(stream_object("BT /R 80 Tf 10 10 Td (a) Tj /U 80 Tf 100 0 Td (a) Tj ET /Shared Do"));
    // Each page gets its own resources object with the same contents, while the content stream is
    // shared by all pages.
    for (int page = 0; page < pages; ++page)
        o.add_page(ref(o.add("<< /Font << /R " + ref(plain) + " /U " + ref(unreadable) + " >> /XObject << /Im " +
                             ref(image) + " /Shared " + ref(shared) + " >> >>")),
                   contents);
    return o.pdf();
}

std::string inherited_resources_pdf(int pages, int names, const std::string& glyph) {
    pdf_objects o;
    const int font = type3_font(o, o.add(glyph));
    std::string images;
    for (int i = 1; i <= names; ++i)
        images += " /I" + std::to_string(i) + " " + ref(o.add(stream_object(std::string(3, '\x80'), red_pixel)));
    const int contents = o.add(stream_object("BT /T 100 Tf 50 50 Td (a) Tj ET"));
    // Pages are added with no /Resources, so they can only inherit the ones set on the page tree
    // in the next step.
    for (int page = 0; page < pages; ++page) o.add_page("", contents);
    o.inherit("/Resources << /Font << /T " + ref(font) + " >> /XObject <<" + images + " >> >>");
    return o.pdf();
}

} // namespace test_support
