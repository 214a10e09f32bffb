// Builds hand-made PDF inputs as text, and counts dictionaries in a written file. Each builder
// numbers object bodies through an object_list, whose first two slots stay empty until the page
// kids and counts are known. It then sets the catalog and page tree and passes every body to
// raw_pdf. shared_content_size measures the same text shared_content_pdf deflates, so the two
// agree only because shared_content builds identical text on every call.
// reachable_dictionaries_with opens a file with qpdf and walks it from the trailer.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "support/shared_input_pdfs.h"

#include <qpdf/QPDF.hh>

#include <random>
#include <set>
#include <vector>

#include "support/hostile_pdfs.h"

namespace test_support {

namespace {

// Reference text for object n at generation 0; ref(7) gives "7 0 R".
std::string ref(std::size_t n) { return std::to_string(n) + " 0 R"; }

// Objects numbered as they are added; object 1 is the catalog, 2 the page tree.
struct object_list {
    // Empty bodies for the catalog and page tree until set fills them, so the first add returns 3.
    std::vector<std::string> bodies{"", ""};
    // Returns the new object's number, its 1-based position: the third body added after the
    // placeholders is object 5.
    std::size_t add(const std::string& body) {
        bodies.push_back(body);
        return bodies.size();
    }
    // Numbers an object now and leaves its body for set, so others can refer to it before it is
    // written.
    std::size_t reserve() { return add(""); }
    // number is 1-based and must already exist, as a placeholder or a number from add or reserve.
    void set(std::size_t number, const std::string& body) { bodies[number - 1] = body; }
};

// The fixed seed makes this the same text on every call. Draws fall in 0..199, and each four of
// them form one "x y m x y l n" path. The 75,000 repeats of a 14-byte line add 1,050,000 bytes.
std::string shared_content() {
    std::string s = "1 0 0 rg 0 0 100 100 re f 0 1 0 rg 100 0 100 100 re f q /Mark Do Q\n";
    // Paths through points that vary, so that the stream keeps a size when stored.
    std::minstd_rand points(2024);
    // The separator follows the position in each group of four: i = 0 and 2 end in a space, i = 1
    // in " m ", i = 3 in " l n" and a newline. So 8,000 draws give 2,000 paths.
    for (int i = 0; i < 8000; ++i)
        s += std::to_string(points() % 200) + (i % 4 == 1 ? " m " : i % 4 == 3 ? " l n\n" : " ");
    for (int i = 0; i < 75000; ++i) s += "0 0 m 1 1 l n\n";
    return s;
}

} // namespace

// Builds the text again rather than keeping it; the fixed seed makes this equal to the decoded
// stream.
std::size_t shared_content_size() { return shared_content().size(); }

std::string shared_content_pdf() {
    object_list o;
    // Added first, so the shared stream is object 3, stored deflated; every page below names this
    // one object.
    const std::size_t content = o.add(stream_object(deflate(shared_content()), "/Filter /FlateDecode"));
    const auto square = [&](const char* rgb, const char* box) {
        return o.add(stream_object(std::string(rgb) + " rg " + box + " re f",
                                   "/Type /XObject /Subtype /Form /BBox [0 0 200 200]"));
    };
    const std::size_t blue = square("0 0 1", "0 100 100 100"), yellow = square("1 1 0", "0 100 100 100");
    const std::size_t stamp =
        o.add(stream_object("1 0 1 rg 0 0 60 60 re f", "/Type /XObject /Subtype /Form /BBox [0 0 60 60]"));
    const std::size_t annot = o.add(
        "<< /Type /Annot /Subtype /Stamp /Rect [120 120 180 180] /F 4 /AP << /N " + ref(stamp) + " >> >>");
    // Indexed from 0, so entry k belongs to page k + 1: index 2 is page 3's /Rotate, index 9 page
    // 10's own resources.
    const std::string extras[12] = {"",
                                    "",
                                    " /Rotate 90",
                                    "",
                                    " /CropBox [100 0 200 200]",
                                    " /CropBox [0 0 100 200]",
                                    " /UserUnit 2",
                                    " /Group << /S /Transparency /CS /DeviceRGB >>",
                                    " /Annots [" + ref(annot) + "]",
                                    " /Resources << /XObject << /Mark " + ref(yellow) + " >> >>",
                                    "",
                                    ""};
    std::string kids;
    for (int p = 0; p < 12; ++p) {
        const char* media = p == 10 ? "[0 0 300 300]" : "[0 0 200 200]";
        kids += (p ? " " : "") + ref(o.add("<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(media) +
                                           " /Contents " + ref(content) + extras[p] + " >>"));
    }
    o.set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Pages without /Resources inherit the tree's blue /Mark, while page 10's own dictionary
    // replaces it whole.
    o.set(2, "<< /Type /Pages /Count 12 /Kids [" + kids + "] /Resources << /XObject << /Mark " + ref(blue) +
                 " >> >> >>");
    return raw_pdf(o.bodies);
}

// Each page's content stream is added just before its page. names must be at least 1, because p %
// names picks the graphics state: with names 3, page 4 uses /G1.
std::string inherited_resources_pdf(int pages, int names, bool refused_first) {
    object_list o;
    const std::size_t font =
        o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string states;
    for (int n = 0; n < names; ++n) states += " /G" + std::to_string(n) + " << /CA 1 >>";
    std::string kids;
    for (int p = 1; p <= pages; ++p) {
        std::string contents =
            ref(o.add(stream_object("q /G" + std::to_string(p % names) +
                                    " gs 0 0 1 rg 10 10 50 50 re f Q BT /F1 12 Tf 80 40 Td "
                                    "(Page " +
                                    std::to_string(p) + ") Tj ET")));
        // The size asked for is (256 << 20) + 1 = 268,435,457. That stream comes first in a
        // /Contents array, with the page's own drawing second.
        if (p == 1 && refused_first)
            contents = "[" +
                       ref(o.add(stream_object(deflate_blanks((256ull << 20) + 1), "/Filter /FlateDecode"))) +
                       " " + contents + "]";
        kids +=
            (p > 1 ? " " : "") +
            ref(o.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents " + contents + " >>"));
    }
    o.set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // The resources sit directly in the tree, so every page inherits one dictionary; the graphics
    // states are written inline, with no objects of their own.
    o.set(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids +
                 "] /Resources << /Font << /F1 " + ref(font) + " >> /ExtGState <<" + states + " >> >> >>");
    return raw_pdf(o.bodies);
}

std::string form_defaults_pdf(int fields, int fonts) {
    object_list o;
    static const char* const faces[] = {"/Helvetica", "/Courier", "/Times-Roman"};
    std::string defaults;
    for (int f = 0; f < fonts; ++f)
        defaults += " /F" + std::to_string(f) + " " +
                    ref(o.add("<< /Type /Font /Subtype /Type1 /BaseFont " + std::string(faces[f % 3]) +
                              " /Encoding /WinAnsiEncoding >>"));
    const std::size_t own_font =
        o.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Oblique /Encoding /WinAnsiEncoding >>");
    // per_page rounds up: 10 fields give 3 per page, so the pages hold 3, 3, 3 and 1, and k /
    // per_page never reaches 4. fonts must be at least 1, since k % fonts picks each field's font.
    const int page_count = 4, per_page = (fields + page_count - 1) / page_count;
    std::vector<std::size_t> pages;
    // Page numbers are reserved before the widgets so each widget's /P can name its page; the page
    // dictionaries are set once their /Annots lists are complete.
    for (int p = 0; p < page_count; ++p) pages.push_back(o.reserve());
    std::string all_fields;
    std::vector<std::string> annots(page_count);
    for (int k = 0; k < fields; ++k) {
        const std::string label = "Field " + std::to_string(k);
        std::string content =
            "/Tx BMC q BT /F" + std::to_string(k % fonts) + " 8 Tf 2 3 Td (" + label + ") Tj ET Q EMC";
        if (k == 1) content += " <2F /F9 Tf"; // a string cut short that may hide a name
        const std::size_t appearance = o.add(stream_object(
            content,
            "/Type /XObject /Subtype /Form /BBox [0 0 120 14]" +
                (k == 0 ? " /Resources << /Font << /F0 " + ref(own_font) + " >> >>" : std::string())));
        const int page = k / per_page, slot = k % per_page;
        // Two columns at x 40 and 300, rows 30 apart: slot 3 sits at (300, 70), with rectangle
        // [300 70 420 84], the size of the appearance's BBox.
        const int x = 40 + (slot % 2) * 260, y = 40 + (slot / 2) * 30;
        const std::size_t widget =
            o.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::to_string(k) + ") /V (" + label +
                  ") /F 4 /P " + ref(pages[static_cast<std::size_t>(page)]) + " /Rect [" + std::to_string(x) +
                  " " + std::to_string(y) + " " + std::to_string(x + 120) + " " + std::to_string(y + 14) +
                  "] /AP << /N " + ref(appearance) + " >> >>");
        all_fields += " " + ref(widget);
        annots[static_cast<std::size_t>(page)] += " " + ref(widget);
    }
    std::string kids;
    for (int p = 0; p < page_count; ++p) {
        // An empty /Resources means no font reaches an appearance from its page, only from its own
        // resources or /DR.
        o.set(pages[static_cast<std::size_t>(p)],
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] "
              "/Resources << >> /Annots [" +
                  annots[static_cast<std::size_t>(p)] + " ] >>");
        kids += " " + ref(pages[static_cast<std::size_t>(p)]);
    }
    o.set(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + all_fields +
                 " ] /DA (/F0 8 Tf 0 g) /DR << /Font <<" + defaults + " >> >> >> >>");
    o.set(2, "<< /Type /Pages /Count " + std::to_string(page_count) + " /Kids [" + kids + " ] >>");
    return raw_pdf(o.bodies);
}

// Walks depth-first with a stack. Indirect objects are visited once each, keyed by object and
// generation, which also ends cycles such as /Parent pointing back up the tree.
int reachable_dictionaries_with(const std::string& path, const std::string& key) {
    QPDF q;
    q.processFile(path.c_str());
    std::set<QPDFObjGen> seen;
    std::vector<QPDFObjectHandle> todo{q.getTrailer()};
    int found = 0;
    while (!todo.empty()) {
        QPDFObjectHandle o = todo.back();
        todo.pop_back();
        // Direct objects have no number, so they are never marked and are reached once for each
        // visit to their container.
        if (o.isIndirect() && !seen.insert(o.getObjGen()).second) continue;
        // A stream counts through its dictionary; its data is never read.
        if (o.isStream()) o = o.getDict();
        if (o.isDictionary()) {
            // Counts dictionaries, not occurrences: each dictionary holding the key adds one.
            if (o.hasKey(key)) ++found;
            for (auto& [k, value] : o.ditems()) todo.push_back(value);
        } else if (o.isArray()) {
            for (QPDFObjectHandle item : o.aitems()) todo.push_back(item);
        }
    }
    return found;
}

} // namespace test_support
