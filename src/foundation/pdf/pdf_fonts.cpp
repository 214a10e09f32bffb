#include "foundation/pdf/pdf_fonts.h"

#include "foundation/pdf/content_writer.h"
#include "foundation/pdf/pdf_document.h"
#include "foundation/pdf/pdf_writer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <set>
#include <unordered_map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARIN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TESSARIN_ASAN)
// fontconfig 2.14 loses a few bytes while parsing its configuration, once per
// process, and glibc 2.36's newlocale the copy of LOCPATH (set when a test
// compiles its locale); the leak checker of sanitizer builds must not count
// them as ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:__argz_add_sep\n";
}
// Programs whose standard error is part of their output (the job runner) must
// not get the checker's list of suppressions used.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace pdf_detail {

// The face used when a family is not installed: always present on our
// platform (fonts-dejavu-core) and covering Latin, Greek and Cyrillic.
static const char* const fallback_family = "DejaVu Sans";

std::u32string decode_utf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int j = 1; ok && j < len; ++j) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(j)]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // overlong forms, surrogates and values past U+10FFFF are malformed too
        static const char32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // A line break typed into a job description, or any other control
        // character, has no glyph: it prints and measures as a blank.
        if (ok && (cp < 0x20 || cp == 0x7F)) cp = U' ';
        out += ok ? cp : U'\uFFFD';
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

struct font_set::library {
    FT_Library ft = nullptr;
    library() {
        if (FT_Init_FreeType(&ft) != 0)
            throw pdf_error(pdf_error::other, "The font engine cannot be started.");
    }
    ~library() { FT_Done_FreeType(ft); }
};

struct font_set::face {
    std::string path;
    int index = 0;
    std::vector<std::string> families; // names that selected this face
    FT_Face ft = nullptr;
    double upem = 1000;
    std::unordered_map<char32_t, unsigned> gid_of;
    std::unordered_map<unsigned, double> advance_of; // font units
    std::map<unsigned, char32_t> used;               // glyph -> first character it printed
    QPDFObjectHandle object;
    std::string name; // resource name

    ~face() {
        if (ft) FT_Done_Face(ft);
    }
    unsigned glyph(char32_t cp) {
        auto it = gid_of.find(cp);
        if (it != gid_of.end()) return it->second;
        unsigned g = FT_Get_Char_Index(ft, cp);
        gid_of.emplace(cp, g);
        return g;
    }
    double advance(unsigned g) {
        auto it = advance_of.find(g);
        if (it != advance_of.end()) return it->second;
        FT_Fixed a = 0;
        FT_Get_Advance(ft, g, FT_LOAD_NO_SCALE, &a);
        return advance_of.emplace(g, static_cast<double>(a)).first->second;
    }
    bool has_table(FT_ULong tag) const {
        FT_ULong len = 0;
        return FT_Load_Sfnt_Table(ft, tag, 0, nullptr, &len) == 0 && len > 0;
    }
};

font_set::font_set() = default;
font_set::~font_set() = default;

void font_set::clear() { faces_.clear(); }

namespace {

bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Font formats whose faces are embedded as they are: TrueType outlines or CFF
// ones (OpenType .otf), both in an sfnt file that HarfBuzz subsets. Faces in
// other formats (Type 1, bitmaps) are neither listed nor chosen.
const char* const embeddable_formats[] = {"TrueType", "CFF"};

bool embeddable(FcPattern* font) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) return false;
    return std::any_of(std::begin(embeddable_formats), std::end(embeddable_formats),
                       [&](const char* f) { return same_text(reinterpret_cast<const char*>(format), f); });
}

// fontconfig's view of the installed fonts, loaded for one lookup and let go
// after it: its configuration and caches take about a megabyte, which the rest
// of the job can then use. The process's current configuration (the one a
// toolkit may hold) is left alone.
class font_config {
public:
    font_config() : config_(FcInitLoadConfigAndFonts()) {}
    ~font_config() {
        if (config_) FcConfigDestroy(config_);
    }
    font_config(const font_config&) = delete;
    font_config& operator=(const font_config&) = delete;
    FcConfig* get() const { return config_; }

private:
    FcConfig* config_;
};

// The installed file for `family` (case ignored) that fontconfig ranks first
// among the embeddable ones; false when it only offers a substitute of another
// family. The format is not part of the request: fontconfig ranks the format
// above the family, so asking for one would prefer any face of that format to
// the family's own face of the other.
bool find_installed(FcConfig* config, const std::string& family, bool accept_substitute, std::string& path,
                    int& index) {
    FcPattern* pat = config ? FcPatternCreate() : nullptr;
    if (!pat) return false;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config, pat, FcFalse, nullptr, &result);
    FcPatternDestroy(pat);
    if (!sorted) return false;
    bool found = false;
    for (int i = 0; !found && i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        if (!embeddable(font) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        int at = 0;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &at) != FcResultMatch) at = 0;
        // A named instance of a variable font (its number in the high bits)
        // cannot be subset as such; the font's default instance follows it.
        if ((at >> 16) != 0) continue;
        found = accept_substitute;
        FcChar8* name = nullptr;
        for (int n = 0; !found && FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
            found = same_text(reinterpret_cast<const char*>(name), family);
        if (!found) continue;
        path = reinterpret_cast<const char*>(file);
        index = at;
    }
    FcFontSetDestroy(sorted);
    return found;
}

} // namespace

int font_set::select(const std::string& family) {
    for (size_t i = 0; i < faces_.size(); ++i)
        for (const std::string& known : faces_[i]->families)
            if (same_text(known, family)) return static_cast<int>(i);
    if (!lib_) lib_ = std::make_unique<library>();
    std::string path;
    int index = 0;
    {
        font_config config;
        if (family.empty() || !find_installed(config.get(), family, false, path, index)) {
            if (!find_installed(config.get(), fallback_family, false, path, index) &&
                !find_installed(config.get(), fallback_family, true, path, index))
                throw pdf_error(pdf_error::other, "No font is installed.");
        }
    }
    // Several names may lead to one file: one face per file, so one subset per file.
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->path == path && faces_[i]->index == index) {
            faces_[i]->families.push_back(family);
            return static_cast<int>(i);
        }
    auto f = std::make_unique<face>();
    f->families.push_back(family);
    f->path = path;
    f->index = index;
    if (FT_New_Face(lib_->ft, path.c_str(), index, &f->ft) != 0 || !FT_IS_SFNT(f->ft))
        throw pdf_error(pdf_error::other, "The font \"" + family + "\" cannot be loaded.");
    f->upem = f->ft->units_per_EM > 0 ? f->ft->units_per_EM : 1000;
    f->name = std::to_string(faces_.size() + 1);
    f->name.insert(f->name.begin(), 'F'); // not "F" + ...: GCC 12 warns falsely about that form
    faces_.push_back(std::move(f));
    return static_cast<int>(faces_.size() - 1);
}

double font_set::text_width(int font, const std::string& utf8, double size) {
    face& f = *faces_.at(static_cast<size_t>(font));
    double units = 0;
    for (char32_t cp : decode_utf8(utf8)) units += f.advance(f.glyph(cp));
    return units * size / f.upem;
}

double font_set::descent(int font, double size) const {
    const face& f = *faces_.at(static_cast<size_t>(font));
    double d = f.ft->descender;
    return std::min(d, 0.0) * size / f.upem;
}

std::string font_set::encode(int font, const std::string& utf8) {
    face& f = *faces_.at(static_cast<size_t>(font));
    std::string out = "<";
    for (char32_t cp : decode_utf8(utf8)) {
        unsigned g = f.glyph(cp) & 0xFFFF;
        f.used.emplace(g, cp);
        f.advance(g);
        append_hex(out, g, 4, hex_case::upper);
    }
    return out + ">";
}

std::string font_set::resource_name(int font) const { return faces_.at(static_cast<size_t>(font))->name; }

QPDFObjectHandle font_set::object(int font, QPDF& out) {
    face& f = *faces_.at(static_cast<size_t>(font));
    if (!f.object.isInitialized() || f.object.isNull())
        f.object = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
    return f.object;
}

namespace {

struct hb_holder {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_subset_input_t* input = nullptr;
    hb_face_t* subset = nullptr;
    hb_blob_t* result = nullptr;
    ~hb_holder() {
        hb_blob_destroy(result);
        hb_face_destroy(subset);
        hb_subset_input_destroy(input);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

// The font program with only the glyphs in `used`: the whole sfnt file, or
// only its `table` when one is named. Glyph numbers are kept (unused ones
// become empty glyphs), so the codes written in the content streams stay valid.
// The file is read where FreeType holds it (mapped, as it opens files), so its
// pages are not mapped a second time; from the file only when it is not.
std::string make_subset(FT_Face ft, const std::string& path, int index,
                        const std::map<unsigned, char32_t>& used, hb_tag_t table) {
    hb_holder h;
    const FT_Stream file = ft->stream;
    if (file && file->base && file->size > 0 && file->size <= UINT_MAX)
        h.blob = hb_blob_create_or_fail(reinterpret_cast<const char*>(file->base),
                                        static_cast<unsigned>(file->size), HB_MEMORY_MODE_READONLY, nullptr,
                                        nullptr);
    else
        h.blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (h.blob) h.face = hb_face_create(h.blob, static_cast<unsigned>(index));
    if (h.face) h.input = hb_subset_input_create_or_fail();
    if (!h.input) return {};
    hb_set_t* glyphs = hb_subset_input_glyph_set(h.input);
    hb_set_add(glyphs, 0);
    for (const auto& [g, cp] : used) hb_set_add(glyphs, g);
    hb_subset_input_set_flags(h.input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    // Layout tables serve shaping, which PDF text does not use.
    hb_set_t* drop = hb_subset_input_set(h.input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "morx", "JSTF", "MATH", "DSIG"})
        hb_set_add(drop, hb_tag_from_string(tag, 4));
    h.subset = hb_subset_or_fail(h.face, h.input);
    if (!h.subset) return {};
    h.result = table ? hb_face_reference_table(h.subset, table) : hb_face_reference_blob(h.subset);
    unsigned len = 0;
    const char* data = hb_blob_get_data(h.result, &len);
    return data ? std::string(data, len) : std::string();
}

std::string hex4(unsigned v) {
    std::string s;
    append_hex(s, v, 4, hex_case::upper);
    return s;
}

std::string to_unicode_cmap(const std::map<unsigned, char32_t>& used) {
    std::string s = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<unsigned, char32_t>> entries;
    for (const auto& e : used)
        if (e.first != 0) entries.push_back(e); // glyph 0 stands for every missing character
    for (size_t i = 0; i < entries.size(); i += 100) {
        size_t n = std::min<size_t>(100, entries.size() - i);
        s += std::to_string(n) + " beginbfchar\n";
        for (size_t j = i; j < i + n; ++j) {
            char32_t cp = entries[j].second;
            std::string utf16 = cp < 0x10000 ? hex4(cp)
                                             : hex4(0xD800 + ((cp - 0x10000) >> 10)) +
                                                   hex4(0xDC00 + ((cp - 0x10000) & 0x3FF));
            s += '<';
            s += hex4(entries[j].first);
            s += "> <";
            s += utf16;
            s += ">\n";
        }
        s += "endbfchar\n";
    }
    return s + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Six capital letters naming the subset, from the glyphs it holds.
std::string subset_tag(const std::map<unsigned, char32_t>& used) {
    unsigned long long h = 1469598103934665603ull;
    for (const auto& e : used) h = (h ^ e.first) * 1099511628211ull;
    std::string tag;
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    return tag;
}

QPDFObjectHandle number(double v) { return QPDFObjectHandle::newReal(format_number(v)); }

} // namespace

void font_set::embed(QPDF& out) {
    for (auto& fp : faces_) {
        face& f = *fp;
        if (!f.object.isInitialized() || f.object.isNull()) continue;
        f.used.emplace(0, U'\0');
        f.advance(0);
        bool truetype = f.has_table(TTAG_glyf);
        if (!truetype && !f.has_table(TTAG_CFF))
            throw pdf_error(pdf_error::other, "The font \"" + f.families.front() + "\" cannot be embedded.");
        // A CFF program goes in bare: every reader and RIP takes a CIDFontType0C
        // program, while an OpenType one needs PDF 1.6. Ours is name-keyed, so
        // the CIDs of the text are its glyph numbers.
        std::string program =
            make_subset(f.ft, f.path, f.index, f.used, truetype ? 0 : HB_TAG('C', 'F', 'F', ' '));
        if (program.empty())
            throw pdf_error(pdf_error::other, "The font \"" + f.families.front() + "\" cannot be embedded.");

        const char* ps = FT_Get_Postscript_Name(f.ft);
        std::string base;
        for (const char* p = ps ? ps : "Font"; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '-' || *p == '_') base += *p;
        base = subset_tag(f.used) + "+" + (base.empty() ? "Font" : base);
        auto scale = [&](double units) { return units * 1000 / f.upem; };

        QPDFObjectHandle file = out.newStream(program);
        if (truetype) {
            file.getDict().replaceKey("/Length1",
                                      QPDFObjectHandle::newInteger(static_cast<long long>(program.size())));
        } else {
            file.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType0C"));
        }
        TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.ft, FT_SFNT_OS2));
        double cap = os2 && os2->version >= 2 ? os2->sCapHeight : f.ft->ascender;
        QPDFObjectHandle descriptor = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
        descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
        descriptor.replaceKey("/FontName", QPDFObjectHandle::newName("/" + base));
        descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(4)); // symbolic: glyphs chosen by number
        descriptor.replaceKey("/FontBBox",
                              QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                  number(scale(f.ft->bbox.xMin)), number(scale(f.ft->bbox.yMin)),
                                  number(scale(f.ft->bbox.xMax)), number(scale(f.ft->bbox.yMax))}));
        descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
        descriptor.replaceKey("/Ascent", number(scale(f.ft->ascender)));
        descriptor.replaceKey("/Descent", number(scale(f.ft->descender)));
        descriptor.replaceKey("/CapHeight", number(scale(cap)));
        descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
        descriptor.replaceKey(truetype ? "/FontFile2" : "/FontFile3", file);

        // Widths of runs of consecutive glyphs: [first [w w w] first [w] ...]
        QPDFObjectHandle widths = QPDFObjectHandle::newArray();
        QPDFObjectHandle run;
        unsigned next = 0;
        for (const auto& [g, cp] : f.used) {
            if (!run.isInitialized() || g != next) {
                widths.appendItem(QPDFObjectHandle::newInteger(g));
                run = QPDFObjectHandle::newArray();
                widths.appendItem(run);
            }
            run.appendItem(number(scale(f.advance(g))));
            next = g + 1;
        }

        QPDFObjectHandle cid = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
        cid.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        cid.replaceKey("/Subtype", QPDFObjectHandle::newName(truetype ? "/CIDFontType2" : "/CIDFontType0"));
        cid.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + base));
        cid.replaceKey("/CIDSystemInfo",
                       QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"));
        cid.replaceKey("/FontDescriptor", descriptor);
        cid.replaceKey("/W", widths);
        if (truetype) cid.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));

        f.object.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        f.object.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
        f.object.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + base));
        f.object.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
        f.object.replaceKey("/DescendantFonts",
                            QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{cid}));
        f.object.replaceKey("/ToUnicode", out.newStream(to_unicode_cmap(f.used)));
    }
}

} // namespace pdf_detail

std::vector<std::string> pdf_font_families() {
    using namespace pdf_detail;
    std::vector<std::string> names;
    std::set<std::string> seen; // lower case
    font_config config;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, static_cast<char*>(nullptr));
    FcFontSet* set =
        (config.get() && pattern && wanted) ? FcFontList(config.get(), pattern, wanted) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (!embeddable(set->fonts[i]) ||
            FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family || !*family)
            continue;
        std::string name(reinterpret_cast<const char*>(family));
        std::string key = name;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (seen.insert(key).second) names.push_back(name);
    }
    if (set) FcFontSetDestroy(set);
    if (wanted) FcObjectSetDestroy(wanted);
    if (pattern) FcPatternDestroy(pattern);
    return names;
}

namespace {

std::string binding_of(FcConfig* config, const std::string& name, const std::vector<std::string>& installed) {
    FcPattern* pattern = name.empty() ? nullptr : FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    // The matcher ranks families bound strongly (the name and its aliases)
    // above weakly bound ones (the generic family's list), whatever their
    // place in the list; only the strong ones are the name.
    std::string bound;
    FcValue value;
    FcValueBinding binding;
    for (int n = 0;
         bound.empty() && FcPatternGetWithBinding(pattern, FC_FAMILY, n, &value, &binding) == FcResultMatch;
         ++n) {
        if (binding != FcValueBindingStrong || value.type != FcTypeString) continue;
        const std::string family(reinterpret_cast<const char*>(value.u.s));
        for (const std::string& candidate : installed)
            if (pdf_detail::same_text(candidate, family)) {
                bound = candidate;
                break;
            }
    }
    FcPatternDestroy(pattern);
    return bound;
}

} // namespace

std::string pdf_font_binding(const std::vector<std::string>& names,
                             const std::vector<std::string>& installed) {
    pdf_detail::font_config config; // loaded once for all the names
    if (!config.get()) return {};
    for (const std::string& name : names)
        if (std::string bound = binding_of(config.get(), name, installed); !bound.empty()) return bound;
    return {};
}
