// Fonts of an output document: found through fontconfig (TrueType or CFF
// OpenType faces), measured with FreeType, embedded at the end of the job as a
// HarfBuzz subset holding every glyph the job used (Type0, Identity-H, with
// widths and a ToUnicode map; a CFF face as its bare CFF program).
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif

#include <qpdf/JSON.hh> // complete before QPDF.hh: clang rejects its vector of an incomplete type
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <string>
#include <vector>

namespace pdf_detail {

class font_set {
public:
    font_set();
    ~font_set();
    font_set(const font_set&) = delete;
    font_set& operator=(const font_set&) = delete;

    // The face for a family name, loaded on first use: the family's TrueType
    // or CFF OpenType face that fontconfig ranks first. A family with no such
    // face is replaced by DejaVu Sans (fonts-dejavu-core), so text always
    // prints; throws pdf_error only when no font at all can be loaded.
    int select(const std::string& family);
    double text_width(int font, const std::string& utf8, double size); // points, no kerning
    double descent(int font, double size) const;                       // points, negative
    // The text as hex glyph codes ("<0012003A>"); remembers the glyphs for the subset.
    std::string encode(int font, const std::string& utf8);
    std::string resource_name(int font) const; // "F1", ...
    // The font dictionary in `out`, created on first use, completed by embed().
    QPDFObjectHandle object(int font, QPDF& out);
    // Writes the subsets of every font that has an object. Throws pdf_error.
    void embed(QPDF& out);
    void clear();

private:
    struct face;
    struct library;
    std::unique_ptr<library> lib_;
    std::vector<std::unique_ptr<face>> faces_;
};

// UTF-8 to code points; a malformed sequence gives U+FFFD and a control
// character (line breaks, tabs) a blank.
std::u32string decode_utf8(const std::string& s);

} // namespace pdf_detail

// The family of `installed` (letter case ignored; its spelling there) that
// fontconfig's configuration binds the first of `names` to, taking the names
// in order until one binds: the name itself or an alias the configuration
// gives the same strength as the name, such as a metric twin (Helvetica to
// Nimbus Sans), the first installed one in fontconfig's order. Empty when
// only a weak substitute would print any of them, such as the generic
// family's fonts that follow every name.
std::string pdf_font_binding(const std::vector<std::string>& names,
                             const std::vector<std::string>& installed);
