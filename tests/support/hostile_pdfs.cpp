#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "support/hostile_pdfs.h"

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>

#include "foundation/pdf/pdf_document.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"

namespace test_support {

std::string raw_pdf(const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t at : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string stream_object(const std::string& data, const std::string& dict_entries) {
    return "<< /Length " + std::to_string(data.size()) + (dict_entries.empty() ? "" : " ") + dict_entries +
           " >>\nstream\n" + data + "\nendstream";
}

std::string deflate(const std::string& data) {
    std::string out;
    Pl_String sink("sink", nullptr, out);
    Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return out;
}

namespace {

const char* const a4 = "/MediaBox [0 0 595.28 841.89]";

std::string ref(std::size_t n) { return std::to_string(n) + " 0 R"; }

// Bits of a deflate stream, least significant first within each byte.
struct bit_writer {
    std::string bytes;
    int used = 8;
    void bit(unsigned b) {
        if (used == 8) {
            bytes += '\0';
            used = 0;
        }
        if (b) bytes.back() = static_cast<char>(bytes.back() | (1 << used));
        ++used;
    }
    void value(unsigned v, int n) { // extra bits and header fields
        for (int i = 0; i < n; ++i) bit((v >> i) & 1);
    }
    void code(unsigned c, int n) { // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i) bit((c >> i) & 1);
    }
};

} // namespace

std::string deflate_blanks(std::uint64_t size) {
    // One block with the fixed codes: a blank, then copies of 258 bytes from
    // one byte back (length code 285, distance code 0), then end of block.
    const std::uint64_t copies = size > 1 ? (size - 1 + 257) / 258 : 0;
    const std::uint64_t n = 1 + copies * 258;
    bit_writer w;
    w.value(1, 1); // last block
    w.value(1, 2); // fixed Huffman codes
    w.code(0x30 + ' ', 8);
    for (std::uint64_t i = 0; i < copies; ++i) {
        w.code(0xc5, 8);
        w.code(0, 5);
    }
    w.code(0, 7);
    // Adler-32 of n blanks: a = 1 + 32n, b = the sum of a after each byte.
    const std::uint64_t mod = 65521;
    const std::uint64_t triangle =
        n % 2 == 0 ? (n / 2 % mod) * ((n + 1) % mod) % mod : (n % mod) * ((n + 1) / 2 % mod) % mod;
    const std::uint64_t a = (1 + 32 * (n % mod)) % mod;
    const std::uint64_t b = (n % mod + 32 * triangle) % mod;
    const std::uint32_t adler = static_cast<std::uint32_t>(b << 16 | a);
    std::string z = "\x78\x01" + w.bytes;
    for (int shift = 24; shift >= 0; shift -= 8) z += static_cast<char>((adler >> shift) & 0xff);
    return z;
}

std::string deep_page_tree_pdf(int depth) {
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    const std::size_t first_node = 2, page = first_node + static_cast<std::size_t>(depth);
    for (std::size_t node = first_node; node < page; ++node) {
        std::string o = "<< /Type /Pages /Count 1 /Kids [" + ref(node + 1) + "]";
        if (node > first_node) o += " /Parent " + ref(node - 1);
        objects.push_back(o + " >>");
    }
    objects.push_back("<< /Type /Page /Parent " + ref(page - 1) + " " + a4 + " /Contents " + ref(page + 1) +
                      " /Resources << >> >>");
    objects.push_back(stream_object("0 0 1 rg 100 100 200 200 re f"));
    return raw_pdf(objects);
}

std::string repeated_contents_pdf(std::size_t stream_size, std::size_t repeats) {
    std::string data;
    while (data.size() + 18 <= stream_size) data += "10 10 m 20 20 l S\n";
    data.resize(stream_size, ' ');
    std::string contents = "[";
    for (std::size_t i = 0; i < repeats; ++i) contents += "4 0 R ";
    contents += "]";
    return raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                    std::string("<< /Type /Page /Parent 2 0 R ") + a4 + " /Resources << >> /Contents " +
                        contents + " >>",
                    stream_object(deflate(data), "/Filter /FlateDecode")});
}

std::string content_bomb_pdf(std::uint64_t decoded_size) {
    return raw_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
         std::string("<< /Type /Page /Parent 2 0 R ") + a4 + " /Resources << >> /Contents [4 0 R 5 0 R] >>",
         stream_object(deflate(deflate_blanks(decoded_size)), "/Filter [/FlateDecode /FlateDecode]"),
         stream_object("0 0 1 rg 100 100 200 200 re f")});
}

std::string empty_contents_pdf() {
    const std::string page = std::string("<< /Type /Page /Parent 2 0 R ") + a4 + " /Resources << >>";
    return raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                    "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 5 0 R] >>", page + " >>",
                    page + " /Contents 6 0 R >>", page + " /Contents [] >>", stream_object("")});
}

std::string annotated_pdf() {
    const auto square = [](const char* rgb, const std::string& more, const std::string& dict) {
        return stream_object(std::string(rgb) + " rg 0 0 100 100 re f" + more,
                             "/Type /XObject /Subtype /Form /BBox [0 0 100 100]" + dict);
    };
    return raw_pdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /DR << /Font << /Helv 9 0 R >> >> >> >>",
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        std::string("<< /Type /Page /Parent 2 0 R ") + a4 +
            " /Resources << >> /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R] >>",
        stream_object("0 g 10 10 5 5 re f"),
        "<< /Type /Annot /Subtype /Stamp /Rect [100.5 600.25 200.5 700.25] /F 4 /AP << /N 8 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Filled) /P 3 0 R "
        "/Rect [300.75 600.5 400.75 700.5] /F 4 /AP << /N 10 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [100.25 300.5 200.25 400.5] /F 0 /AP << /N 11 0 R >> >>",
        square("1 0 0", "", " /Resources << >>"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        square("0 1 0", " BT 0 g /Helv 12 Tf 5 5 Td (Filled) Tj ET", ""),
        square("0 0 1", "", ""),
    });
}

std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && file_exists(dir + "/" + name)) return dir + "/" + name;
    return {};
}

namespace {

std::string without_noise(const std::string& text, const std::string& path) {
    std::stringstream lines(text);
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.find(path) == std::string::npos && line.rfind("page ", 0) != 0) kept += line + "\n";
    return kept;
}

} // namespace

void impose_each_page(const std::string& in, const std::string& out) {
    pdf_document doc;
    impose_each_page(doc, in, out);
}

void impose_each_page(pdf_document& doc, const std::string& in, const std::string& out) {
    doc.create_new_pdf(out);
    doc.open_import_file(in);
    for (int i = 1; i <= doc.get_in_page_count(); ++i) {
        const pdf_rect media = *doc.get_in_bbox(i, box_media);
        doc.append();
        doc.set_page_width(media.width());
        doc.set_page_height(media.height());
        doc.place_template(doc.import_page(i), 0, 0, media.width(), media.height());
    }
    doc.close_file();
}

std::vector<form_stream> form_streams(const std::string& path) {
    QPDF q;
    q.processFile(path.c_str());
    std::vector<form_stream> all;
    for (QPDFObjectHandle& o : q.getAllObjects()) {
        if (!o.isStream() || !o.getDict().getKey("/Subtype").isNameAndEquals("/Form")) continue;
        auto raw = o.getRawStreamData();
        auto data = raw->getSize() ? o.getStreamData(qpdf_dl_generalized) : raw;
        all.push_back({std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
                       o.getDict().hasKey("/Filter")});
    }
    return all;
}

bool mupdf_installed() { return !find_program("mutool").empty(); }

viewer_output render_warnings(const std::string& path) {
    viewer_output v;
    temp_folder dir;
    const std::string pdftoppm = find_program("pdftoppm");
    if (pdftoppm.empty()) throw std::runtime_error("pdftoppm is not installed");
    v.poppler = without_noise(run_program(pdftoppm, {"-r", "10", "-png", path, dir.file("p")}).err, path);
    if (const std::string mutool = find_program("mutool"); !mutool.empty())
        v.mupdf = without_noise(
            run_program(mutool, {"draw", "-q", "-r", "10", "-F", "png", "-o", "/dev/null", path}).err, path);
    return v;
}

std::vector<std::string> new_lines(const std::string& output, const std::string& input) {
    std::set<std::string> known;
    std::stringstream in(input), out(output);
    std::string line;
    while (std::getline(in, line)) known.insert(line);
    std::vector<std::string> added;
    while (std::getline(out, line))
        if (!known.count(line)) added.push_back(line);
    return added;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

} // namespace test_support
