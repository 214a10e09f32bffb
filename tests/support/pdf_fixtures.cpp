// Builds the PDFs that tests read in, using qpdf, from the page descriptions in pdf_spec, and
// manages the temporary folder they are written to. make_pdf does the real work. It starts from
// qpdf's empty document and hangs a single intermediate /Pages node under the root. Every page
// goes under that node, shares one resources dictionary and one font, and gets a generated content
// stream with its marks and label. The file is then written, with object streams or R6 encryption
// when the spec asks. The other make_* helpers fill a spec and call make_pdf, except
// make_zero_page_pdf, which writes qpdf's empty document unchanged.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "support/pdf_fixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace test_support {

temp_folder::temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "tessarin-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so the string then holds the
    // folder's real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder in " + pattern);
    path_ = pattern;
}

temp_folder::~temp_folder() {
    // The error_code overload keeps the destructor from throwing when the folder is already gone.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::vector<std::string> temp_folder::entries() const {
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder cannot be listed, the error_code form simply yields no entries, so the result
    // is an empty list rather than an exception.
    for (const auto& e : fs::directory_iterator(path_, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Fixed notation with three decimals, so content streams never get exponents: 0.5 becomes "0.500"
// and 595.28 becomes "595.280".
std::string num(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

QPDFObjectHandle rotate_value(double r) {
    // Whole values are written as PDF integers (90 stays 90). Anything else is written as a real
    // with up to three decimals, so fractional and odd rotations reach the file as given. The
    // magnitude bound keeps the cast to long long in range.
    if (r == std::floor(r) && std::abs(r) < 1e9)
        return QPDFObjectHandle::newInteger(static_cast<long long>(r));
    return QPDFObjectHandle::newReal(r, 3, true);
}

QPDFObjectHandle box_array(const box& b) {
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(b.left, b.bottom, b.right, b.top));
}

std::string pdf_literal(const std::string& s) {
    std::string out = "(";
    for (char c : s) {
        // Parentheses and backslashes are escaped so that a label such as "a)b" cannot end the
        // string early.
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

std::string page_content(const page_spec& p, const box& media, int number) {
    std::string c;
    for (const mark& m : p.marks) {
        c += num(m.rgb[0]) + " " + num(m.rgb[1]) + " " + num(m.rgb[2]) + " rg ";
        c += num(m.x) + " " + num(m.y) + " " + num(m.w) + " " + num(m.h) + " re f\n";
    }
    std::string label = p.label.empty() ? "Page " + std::to_string(number) : p.label;
    // The label sits 36 points in from the lower-left corner of the box, whichever way round it is
    // written. A4 puts it at (36, 36), and a box of {500, 0, 0, 800} also gives x = 36.
    double x = std::min(media.left, media.right) + 36, y = std::min(media.bottom, media.top) + 36;
    c += "0 g BT /F1 24 Tf " + num(x) + " " + num(y) + " Td " + pdf_literal(label) + " Tj ET\n";
    c += p.extra_content;
    return c;
}

void add_entries(QPDFObjectHandle dict, const std::string& entries) {
    if (entries.empty()) return;
    // The raw text is parsed as a dictionary, and each key replaces any value already set under
    // the same key. A page's extra_entries can therefore override its boxes or /Rotate, but not
    // /Contents, which is set afterwards.
    for (auto& [key, value] : QPDFObjectHandle::parse("<< " + entries + " >>").ditems())
        dict.replaceKey(key, value);
}

} // namespace

void make_pdf(const std::string& path, const pdf_spec& spec) {
    QPDF q;
    q.emptyPDF();
    QPDFObjectHandle root_pages = q.getRoot().getKey("/Pages");
    // An intermediate node carries the inherited attributes, as many producers write it.
    QPDFObjectHandle node = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
    node.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    node.replaceKey("/Parent", root_pages);
    if (spec.tree_media) node.replaceKey("/MediaBox", box_array(*spec.tree_media));
    if (spec.tree_crop) node.replaceKey("/CropBox", box_array(*spec.tree_crop));
    if (spec.tree_rotate) node.replaceKey("/Rotate", rotate_value(*spec.tree_rotate));
    add_entries(node, spec.tree_entries);

    QPDFObjectHandle font = q.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    // One indirect resources dictionary, holding the single font as /F1, is shared by every page.
    // That is the /F1 the label text selects.
    QPDFObjectHandle resources = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
    resources.replaceKey("/Font", QPDFObjectHandle::newDictionary({{"/F1", font}}));

    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    int number = 0;
    for (const page_spec& p : spec.pages) {
        ++number;
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/Parent", node);
        page.replaceKey("/Resources", resources);
        if (p.media) page.replaceKey("/MediaBox", box_array(*p.media));
        if (p.crop) page.replaceKey("/CropBox", box_array(*p.crop));
        if (p.art) page.replaceKey("/ArtBox", box_array(*p.art));
        if (p.trim) page.replaceKey("/TrimBox", box_array(*p.trim));
        if (p.bleed) page.replaceKey("/BleedBox", box_array(*p.bleed));
        if (p.rotate) page.replaceKey("/Rotate", rotate_value(*p.rotate));
        add_entries(page, p.extra_entries);
        // This box only places the label: the page's own media box, else the tree's, else A4. A
        // page left with neither box still gets its label placed as on A4, even though the file
        // gives it no /MediaBox.
        box media = p.media ? *p.media : spec.tree_media.value_or(a4_box);
        page.replaceKey("/Contents", q.newStream(page_content(p, media, number)));
        kids.appendItem(q.makeIndirectObject(page));
    }
    node.replaceKey("/Kids", kids);
    // /Count is set on both levels to the number of pages, since each level holds every page below
    // it.
    node.replaceKey("/Count", QPDFObjectHandle::newInteger(number));
    root_pages.replaceKey("/Kids", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{node}));
    root_pages.replaceKey("/Count", QPDFObjectHandle::newInteger(number));

    QPDFWriter w(q, path.c_str());
    if (spec.object_streams) w.setObjectStreamMode(qpdf_o_generate);
    if (spec.user_password) {
        // The owner password is fixed here. Every permission is granted, so only the user password
        // decides whether the file opens.
        w.setR6EncryptionParameters(spec.user_password->c_str(), "owner-secret", true, true, true, true, true,
                                    true, qpdf_r3p_full, true);
    }
    w.write();
}

void make_pdf(const std::string& path, const std::vector<page_spec>& pages) {
    pdf_spec spec;
    spec.pages = pages;
    make_pdf(path, spec);
}

void make_a4_pdf(const std::string& path, int count) {
    pdf_spec spec;
    spec.object_streams = true;
    for (int i = 1; i <= count; ++i) {
        page_spec p;
        // Each page gets its own square size, cycling every 400 pages: page 1 gets 21, page 399
        // gets 419, page 400 gets 20 and page 401 gets 21 again.
        double side = 20 + i % 400;
        p.marks.push_back({100, 300, side, side, {0.5, 0.5, 0.5}});
        spec.pages.push_back(std::move(p));
    }
    make_pdf(path, spec);
}

void make_zero_page_pdf(const std::string& path) {
    QPDF q;
    // qpdf's empty document already has a catalog and a /Pages node with no kids, which is exactly
    // the zero-page case.
    q.emptyPDF();
    QPDFWriter w(q, path.c_str());
    w.write();
}

void make_encrypted_pdf(const std::string& path, const std::string& user_password) {
    pdf_spec spec;
    spec.pages.emplace_back();
    spec.user_password = user_password;
    make_pdf(path, spec);
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failure to open the file and a failed write both raise the
    // same error.
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A stream that failed to open reads as nothing, so an unreadable path gives an empty string.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace test_support
