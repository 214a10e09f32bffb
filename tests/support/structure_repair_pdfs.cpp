#include "support/structure_repair_pdfs.h"

#include "support/decode_memory_pdfs.h"
#include "support/hostile_pdfs.h"

#include <array>
#include <cstdint>
#include <vector>

namespace test_support {

const char* structure_repair_name(structure_repair shape) {
    switch (shape) {
    case structure_repair::startxref_before_file:
        return "startxref before the file";
    case structure_repair::table_prev_before_file:
        return "a table's /Prev before the file";
    case structure_repair::stream_prev_before_file:
        return "a cross-reference stream's /Prev before the file";
    case structure_repair::table_prev_lowest:
        return "a table's /Prev the lowest 64-bit integer";
    case structure_repair::stream_prev_lowest:
        return "a cross-reference stream's /Prev the lowest 64-bit integer";
    case structure_repair::stream_length_past_offsets:
        return "a cross-reference stream's /Length near 2^63";
    case structure_repair::type_field_top_bit:
        return "an entry's type of four bytes, its top bit set";
    case structure_repair::type_field_seven_bytes:
        return "an entry's type of seven bytes";
    case structure_repair::index_start_past_int:
        return "/Index starting near 2^63";
    case structure_repair::header_offset_past_int:
        return "an object stream's header offset near 2^63";
    case structure_repair::predictor_past_int:
        return "a cross-reference stream's /Predictor past an int";
    case structure_repair::stream_length_reference:
        return "a cross-reference stream's /Length a reference";
    case structure_repair::table_prev_reference:
        return "a table's /Prev a reference";
    case structure_repair::unknown_type_then_costly:
        return "an entry of an unknown type before a costly /Prev";
    }
    return "";
}

namespace {

// A file written object by object, each at its offset.
struct numbered_file {
    std::string pdf = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::uint64_t> at;

    std::uint64_t end() const { return pdf.size(); }
    void add(int number, const std::string& body) {
        if (at.size() <= static_cast<size_t>(number)) at.resize(static_cast<size_t>(number) + 1, 0);
        at[static_cast<size_t>(number)] = end();
        pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    // A table of objects 0 to `size` - 1 and its trailer.
    std::string table(int size, const std::string& trailer_entries) const {
        std::string t = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f\r\n";
        for (int n = 1; n < size; ++n) {
            const std::string offset = std::to_string(at[static_cast<size_t>(n)]);
            t += std::string(10 - offset.size(), '0') + offset + " 00000 n\r\n";
        }
        return t + "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R " + trailer_entries + " >>\n";
    }
    std::string ending(const std::string& startxref) const {
        return pdf + "startxref\n" + startxref + "\n%%EOF\n";
    }
};

// A cross-reference stream entry, its fields `widths` bytes wide.
std::string entry(std::array<int, 3> widths, std::array<std::uint64_t, 3> fields) {
    std::string e;
    for (int f = 0; f < 3; ++f)
        for (int shift = 8 * (widths[f] - 1); shift >= 0; shift -= 8)
            e += static_cast<char>((fields[f] >> shift) & 0xff);
    return e;
}

const char* const page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>";

void one_page(numbered_file& f) {
    f.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    f.add(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    f.add(3, page);
    f.add(4, stream_object("0 0 1 rg 50 50 100 100 re f"));
}

} // namespace

std::string structure_repair_pdf(structure_repair shape) {
    using sr = structure_repair;
    numbered_file f;
    one_page(f);
    const std::string lowest = "-9223372036854775808";
    if (shape == sr::startxref_before_file || shape == sr::table_prev_before_file ||
        shape == sr::table_prev_lowest) {
        const std::uint64_t start = f.end();
        f.pdf += f.table(5, shape == sr::table_prev_before_file ? "/Prev -5"
                            : shape == sr::table_prev_lowest    ? "/Prev " + lowest
                                                                : "");
        return f.ending(shape == sr::startxref_before_file ? "-5" : std::to_string(start));
    }
    if (shape == sr::table_prev_reference) {
        // the library reads the reference through the entries of the table it is in
        const std::uint64_t earlier = f.end();
        f.pdf += f.table(5, "");
        f.add(5, std::to_string(earlier));
        const std::uint64_t start = f.end();
        f.pdf += f.table(6, "/Prev 5 0 R");
        return f.ending(std::to_string(start));
    }
    // Where the library gives up on the stream, its scan finds this trailer.
    f.pdf += f.table(5, "");
    std::array<int, 3> w{1, 4, 2};
    std::string dict = "/Type /XRef /Size 6 /Root 1 0 R";
    std::vector<std::array<std::uint64_t, 3>> entries = {{0, 0, 65535}};
    for (int n = 1; n < 5; ++n) entries.push_back({1, f.at[static_cast<size_t>(n)], 0});
    entries.push_back({1, f.end(), 0}); // the stream itself, object 5
    switch (shape) {
    case sr::stream_prev_before_file:
        dict += " /Prev -5";
        break;
    case sr::stream_prev_lowest:
        dict += " /Prev " + lowest;
        break;
    case sr::type_field_top_bit:
        w = {4, 4, 2};
        entries.back()[0] = 0x80000001u;
        break;
    case sr::type_field_seven_bytes:
        w = {7, 4, 2};
        entries.back()[0] = (1ull << 48) + 1;
        break;
    case sr::index_start_past_int:
        dict += " /Index [0 6 9223372036854775807 2]";
        entries.push_back({2, 5, 0});
        entries.push_back({2, 5, 1});
        break;
    case sr::header_offset_past_int: {
        // object 6 an object stream holding 7, which nothing uses
        dict = "/Type /XRef /Size 8 /Root 1 0 R";
        const std::string header = "7 9223372036854775800 ";
        f.add(6,
              stream_object(header + "<< >>", "/Type /ObjStm /N 1 /First " + std::to_string(header.size())));
        entries.back()[1] = f.end();
        entries.push_back({1, f.at[6], 0});
        entries.push_back({2, 6, 0});
        break;
    }
    case sr::unknown_type_then_costly: {
        // the library gives up at the entry, never reading the stream /Prev names
        std::string rows;
        for (const auto& e : entries) rows += entry(w, e);
        for (int i = 0; i < 2; ++i) rows = deflate(std::string(1, '\0') + rows);
        const std::uint64_t costly = f.end();
        f.add(6, stream_object(rows, "/Type /XRef /Size 6 /W [1 4 2] " + predictor_chain(2, 100u << 20)));
        dict = "/Type /XRef /Size 8 /Root 1 0 R /Prev " + std::to_string(costly);
        entries.back()[1] = f.end();
        entries.push_back({1, f.at[6], 0});
        entries.push_back({3, 0, 0});
        break;
    }
    default:
        break;
    }
    std::string data;
    for (const auto& e : entries) data += entry(w, e);
    dict += " /W [" + std::to_string(w[0]) + " " + std::to_string(w[1]) + " " + std::to_string(w[2]) + "]";
    std::string body = stream_object(data, dict);
    if (shape == sr::predictor_past_int)
        body = stream_object(
            deflate(data),
            dict + " /Filter /FlateDecode /DecodeParms << /Predictor 99999999999 /Columns 7 >>");
    if (shape == sr::stream_length_reference) {
        const std::string length = "/Length " + std::to_string(data.size());
        body.replace(body.find(length), length.size(), "/Length 6 0 R");
    }
    if (shape == sr::stream_length_past_offsets) {
        const std::string length = "/Length " + std::to_string(data.size());
        body.replace(body.find(length), length.size(), "/Length 9223372036854775800");
    }
    const std::uint64_t start = f.end();
    f.add(5, body);
    return f.ending(std::to_string(start));
}

std::string looped_object_streams_pdf(int pages) {
    numbered_file f;
    // 1 catalog, 2 the tree, 3 the content, 4 and 5 the object streams in a
    // loop, 6 what 4 holds beside 5, 7 the cross-reference stream, pages from 8
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(8 + p) + " 0 R ";
    f.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    f.add(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    f.add(3, stream_object(deflate("0 0 1 rg 50 50 100 100 re f /G0 gs"), "/Filter /FlateDecode"));
    for (int p = 0; p < pages; ++p)
        f.add(8 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R " +
                         std::string(p == 0 ? "/Resources << /ExtGState << /G0 6 0 R >> >> " : "") + ">>");
    // the streams as a writer made them, before their entries named each other
    const std::string in_4 = "5 0 6 3 ", in_5 = "4 0 ";
    f.add(4, stream_object(deflate(in_4 + "<< >> << /Type /ExtGState /CA 0.5 >>"),
                           "/Type /ObjStm /N 2 /First " + std::to_string(in_4.size()) +
                               " /Filter /FlateDecode"));
    f.add(5,
          stream_object(deflate(in_5 + "<< >>"), "/Type /ObjStm /N 1 /First " + std::to_string(in_5.size()) +
                                                     " /Filter /FlateDecode"));
    const int size = 8 + pages;
    const std::array<int, 3> w{1, 4, 2};
    std::string data = entry(w, {0, 0, 65535});
    for (int n = 1; n < size; ++n)
        data += n == 4   ? entry(w, {2, 5, 0})
                : n == 5 ? entry(w, {2, 4, 0})
                : n == 6 ? entry(w, {2, 4, 1})
                : n == 7 ? entry(w, {1, f.end(), 0})
                         : entry(w, {1, f.at[static_cast<size_t>(n)], 0});
    const std::uint64_t start = f.end();
    f.add(7, stream_object(deflate(data), "/Type /XRef /Size " + std::to_string(size) +
                                              " /W [1 4 2] /Root 1 0 R /Filter /FlateDecode"));
    return f.ending(std::to_string(start));
}

} // namespace test_support
