/*
 * Builds PDFs as text whose pages share streams or resources. Each builder numbers bodies through
 * objects, passing every body to raw_pdf once it writes bodies[0] and bodies[1], the catalog and
 * page tree, last. A content stream is either made once and referred to from several pages, or
 * made again for each page that must own its copy. Resources go either directly in the page tree,
 * for pages to inherit, or on a page, where they replace the inherited dictionary whole.
 */
#include "support/shared_parts_pdfs.h"

#include "support/hostile_pdfs.h"

namespace test_support {

namespace {

std::string ref(std::size_t n) { return std::to_string(n) + " 0 R"; }

// Objects numbered as they are added; object 1 is the catalog, 2 the page tree.
struct objects {
    // Placeholders for the catalog and page tree, so the first add returns 3.
    std::vector<std::string> bodies{"", ""};
    std::size_t add(const std::string& body) {
        bodies.push_back(body);
        return bodies.size();
    }
};

// Fills the top-left quarter [0 100 100 100] in the given colour, on a form as large as the page.
std::string square_form(const char* rgb) {
    return stream_object(std::string(rgb) + " rg 0 100 100 100 re f",
                         "/Type /XObject /Subtype /Form /BBox [0 0 200 200]");
}

} // namespace

std::string shared_part_pdf(const std::string& shared, const std::vector<std::string>& own,
                            const std::string& order, bool own_resources_on_last, bool stamped,
                            bool callers) {
    objects o;
    const std::size_t font =
        o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::size_t blue = o.add(square_form("0 0 1")), yellow = o.add(square_form("1 1 0"));
    const std::size_t layer = o.add("<< /Type /OCG /Name (Hidden) >>");
    // A luminosity mask group: white over the left half, 0.5 grey over the right.
    const std::size_t mask = o.add(stream_object("1 g 0 0 100 200 re f 0.5 g 100 0 100 200 re f",
                                                 "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group "
                                                 "<< /S /Transparency /CS /DeviceRGB >>"));
    const std::size_t tiles =
        o.add(stream_object("1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f",
                            "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                            "/XStep 10 /YStep 10 /Resources << >>"));
    const std::size_t part = o.add(stream_object(deflate(shared), "/Filter /FlateDecode"));
    // The appearance form is added while the annotation's text is built, so it takes the lower
    // number and the annotation the next.
    const std::size_t stamp =
        o.add("<< /Type /Annot /Subtype /Stamp /Rect [160 10 190 40] /F 4 /AP << /N " +
              ref(o.add(stream_object("1 0 1 rg 0 0 30 30 re f",
                                      "/Type /XObject /Subtype /Form /BBox [0 0 30 30]"))) +
              " >> >>");
    // Object numbers for the streams lowercase letters stand for, 0 until the first page listing a
    // letter makes its stream; later pages reuse that number. own must hold an entry for every
    // letter and digit used.
    std::vector<std::size_t> listed_by_all(own.size(), 0);
    std::string kids;
    for (int p = 0; p < 3; ++p) {
        std::string contents;
        // 'S' keeps part, a lowercase letter names a stream all pages share, and any other
        // character is read as a digit and makes a new copy. "0S1" over three pages gives six own
        // streams, with part listed three times.
        for (char c : order) {
            std::size_t stream = part;
            if (c >= 'a' && c <= 'z') {
                std::size_t& one = listed_by_all[static_cast<std::size_t>(c - 'a')];
                if (one == 0) one = o.add(stream_object(own[static_cast<std::size_t>(c - 'a')]));
                stream = one;
            } else if (c != 'S') {
                stream = o.add(stream_object(own[static_cast<std::size_t>(c - '0')]));
            }
            contents += std::string(contents.empty() ? "" : " ") + ref(stream);
        }
        // Only the third page, and only with the flag; its dictionary replaces the inherited one,
        // so it has no /ExtGState or /Pattern.
        const std::string resources = p == 2 && own_resources_on_last
                                          ? " /Resources << /Font << /F1 " + ref(font) +
                                                " >> /XObject << /Mark " + ref(yellow) +
                                                " >> /Properties << /L1 " + ref(layer) + " >> >>"
                                          : "";
        // /Contents is always an array, even when order has one character.
        kids += std::string(p ? " " : "") +
                ref(o.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [" + contents +
                          "]" + resources + (stamped ? " /Annots [" + ref(stamp) + "]" : "") + " >>"));
    }
    std::string more_xobjects, more_fonts, more_states;
    if (callers) {
        // Moves up 100 units and draws two names; the same text goes into a form, a glyph and a
        // mask group below.
        const std::string calls = "q 1 0 0 1 0 100 cm /Part1 Do /Part1_ Do Q";
        more_xobjects = " /Calls " +
                        ref(o.add(stream_object(calls, "/Type /XObject /Subtype /Form /BBox [0 0 200 200]")));
        // d0 gives the glyph a width of 1000; the cm scales by 1000, against the font matrix of
        // 0.001.
        const std::size_t glyph = o.add(stream_object("1000 0 d0 q 1000 0 0 1000 0 0 cm " + calls + " Q"));
        more_fonts =
            " /T3 " + ref(o.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix "
                                "[0.001 0 0 0.001 0 0] /CharProcs << /a " +
                                ref(glyph) +
                                " >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
                                "/FirstChar 97 /LastChar 97 /Widths [1000] >>"));
        const std::size_t group = o.add(stream_object("1 g 0 0 200 200 re f 0 g " + calls,
                                                      "/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                                      "/Group << /S /Transparency /CS /DeviceRGB >>"));
        more_states = " /SC << /SMask << /S /Luminosity /G " + ref(group) + " >> >>";
    }
    // The catalog lists the group under /OCGs and turns it off in the default configuration.
    o.bodies[0] = "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [" + ref(layer) + "] /D << /OFF [" +
                  ref(layer) + "] >> >> >>";
    // The more_ strings are empty unless callers is set, leaving only the fixed entries.
    o.bodies[1] =
        "<< /Type /Pages /Count 3 /Kids [" + kids + "] /Resources << /Font << /F1 " + ref(font) + more_fonts +
        " >> /XObject << /Mark " + ref(blue) + more_xobjects + " >> /Properties << /L1 " + ref(layer) +
        " >> /ExtGState << /G0 << /Type /ExtGState /ca 0.4 >> /SM << /SMask << /S /Luminosity /G " +
        ref(mask) +
        " >> >> /BM << /BM /Multiply >> /SN << /SMask /None /ca 0.6 >> /TR << /TR << /FunctionType 2 "
        "/Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >> /FT << /Font [" +
        ref(font) + " 30] >>" + more_states + " >> /Pattern << /P0 " + ref(tiles) + " >> >> >>";
    return raw_pdf(o.bodies);
}

std::string content_dictionary_pdf(const std::string& entries, const std::string& listed) {
    objects o;
    // Object 3, so `entries` can name this group as 3 0 R.
    const std::size_t off = o.add("<< /Type /OCG /Name (Off) >>");
    // Object 4; `entries` follows the filter in the stream's dictionary.
    const std::size_t band =
        o.add(stream_object(deflate("q 0 0 1 rg 20 20 160 40 re f Q"), "/Filter /FlateDecode " + entries));
    std::string kids;
    for (int p = 0; p < 2; ++p) {
        std::string contents = ref(band);
        // "part" gives every page a new red-square stream before the band, in an array. "single"
        // swaps only page 2's band for its own stream. Any other value, such as "whole", leaves
        // the band itself as both pages' /Contents.
        if (listed == "part")
            contents = std::string("[") + ref(o.add(stream_object("1 0 0 rg 150 150 30 30 re f"))) + " " +
                       ref(band) + "]";
        else if (listed == "single" && p == 1)
            contents = ref(o.add(stream_object("1 0 0 rg 150 150 30 30 re f")));
        kids +=
            std::string(p ? " " : "") +
            ref(o.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + contents + " >>"));
    }
    o.bodies[0] = "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [" + ref(off) + "] /D << /OFF [" +
                  ref(off) + "] >> >> >>";
    o.bodies[1] = "<< /Type /Pages /Count 2 /Kids [" + kids + "] /Resources << >> >>";
    return raw_pdf(o.bodies);
}

std::string shared_footer_pdf(int pages, int lines, bool own_resources, const std::string& own_tail,
                              int listings) {
    objects o;
    const std::size_t font =
        o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string footer = "q 0.5 g\n";
    for (int i = 0; i < lines; ++i)
        footer += std::to_string(i % 190) + " " + std::to_string(i % 7) + " " + std::to_string(1 + i % 9) +
                  " 1 re f\n";
    footer += "Q\n";
    // One deflated object, which every page lists.
    const std::size_t shared = o.add(stream_object(deflate(footer), "/Filter /FlateDecode"));
    std::string kids;
    for (int p = 1; p <= pages; ++p) {
        const std::size_t own =
            o.add(stream_object("BT /F1 12 Tf 20 100 Td (Page " + std::to_string(p) + ") Tj ET " + own_tail));
        std::string contents = ref(own);
        // listings 0 leaves only the page's own stream; 2 lists the footer twice in a row.
        for (int i = 0; i < listings; ++i) {
            contents += ' '; // appended, not " " + …: GCC 12 warns wrongly of an overlap there
            contents += ref(shared);
        }
        // With own_resources, a property list named after the page keeps every page's resources
        // different. Being the page's own, they replace the tree's, so /G0 does not reach these
        // pages.
        kids +=
            std::string(p > 1 ? " " : "") +
            ref(o.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [" + contents + "]" +
                      (own_resources ? " /Resources << /Font << /F1 " + ref(font) + " >> /Properties << /P" +
                                           std::to_string(p) + " << >> >> >>"
                                     : "") +
                      " >>"));
    }
    o.bodies[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    o.bodies[1] = "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids +
                  "] /Resources << /Font << /F1 " + ref(font) +
                  " >> /ExtGState << /G0 << /ca 0.5 >> >> >> >>";
    return raw_pdf(o.bodies);
}

std::string stamped_pages_pdf(int pages, int names, bool one_appearance, bool own_objects) {
    objects o;
    const std::size_t font =
        o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::size_t blue = o.add(square_form("0 0 1"));
    std::string fonts;
    // Every name points at the same font object, so names only widens the dictionary.
    for (int n = 0; n < names; ++n) fonts += " /F" + std::to_string(n) + " " + ref(font);
    const std::string stamp_form = "/Type /XObject /Subtype /Form /BBox [0 0 60 60]";
    // Written whether or not one_appearance is set; stamps use it only with that flag.
    const std::size_t common = o.add(stream_object("1 0 1 rg 0 0 60 60 re f", stamp_form + " /Name /Common"));
    // Only with own_objects: the font dictionary becomes one object here. Each page then gets its
    // own resources object holding this same text.
    const std::string resources = own_objects ? "<< /Font " + ref(o.add("<<" + fonts + " >>")) +
                                                    " /XObject << /Mark " + ref(blue) + " >> >>"
                                              : "";
    // Without resources: readers look /Mark up in the page's.
    const std::size_t marker =
        o.add(stream_object("/Mark Do", "/Type /XObject /Subtype /Form /BBox [0 100 100 200]"));
    const std::size_t marker_annot = o.add(
        "<< /Type /Annot /Subtype /Stamp /Rect [100 0 150 50] /F 4 /AP << /N " + ref(marker) + " >> >>");
    std::string kids;
    for (int p = 1; p <= pages; ++p) {
        // The transform and fill colour are set with no q ... Q around them, so both stay in force
        // after the stream ends.
        const std::size_t own = o.add(stream_object("/Mark Do BT /F1 12 Tf 20 60 Td (Page " +
                                                    std::to_string(p) + ") Tj ET 1 0 0 1 30 30 cm 0 1 0 rg"));
        // With one_appearance every stamp points at /Common; otherwise each page gets a new form
        // without /Name.
        const std::size_t appearance =
            one_appearance ? common : o.add(stream_object("1 0 1 rg 0 0 60 60 re f", stamp_form));
        const std::size_t stamp =
            o.add("<< /Type /Annot /Subtype /Stamp /Rect [120 120 180 180] /F 4 /AP << /N " +
                  ref(appearance) + " >> >>");
        const std::string annots = ref(stamp) + (p == 1 ? " " + ref(marker_annot) : "");
        kids += std::string(p > 1 ? " " : "") +
                ref(o.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + ref(own) +
                          " /Annots [" + annots + "]" +
                          (own_objects ? " /Resources " + ref(o.add(resources)) : "") + " >>"));
    }
    o.bodies[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    // The tree carries resources only when the pages have none of their own.
    o.bodies[1] =
        "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "]" +
        (own_objects ? std::string()
                     : " /Resources << /Font <<" + fonts + " >> /XObject << /Mark " + ref(blue) + " >> >>") +
        " >>";
    return raw_pdf(o.bodies);
}

} // namespace test_support
