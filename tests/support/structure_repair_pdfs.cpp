/*
 * Builds PDFs whose cross-reference data is malformed in the way a structure_repair or
 * stream_reference value picks, and gives each value a readable phrase. numbered_file appends
 * objects one after another and records where each starts, so tables and cross-reference streams
 * can point at them. entry packs one row of a cross-reference stream. The builders lay out
 * ordinary objects first, with cross-reference data last and startxref pointing at it.
 * stream_reference_pdf and written_object_stream_pdf also pack objects into object streams,
 * filling lengths and offsets in once the data is known.
 */
#include "support/structure_repair_pdfs.h"

#include "support/decode_memory_pdfs.h"
#include "support/hostile_pdfs.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The final return covers values outside the listed enumerators.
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
    // Offset of each object by number, 0 for numbers never added; no object starts at 0, since the
    // header comes first.
    std::vector<std::uint64_t> at;

    std::uint64_t end() const { return pdf.size(); }
    // Records the offset before appending, so it points at "n 0 obj". Adding a number again moves
    // its offset and leaves the old text in place.
    void add(int number, const std::string& body) {
        if (at.size() <= static_cast<size_t>(number)) at.resize(static_cast<size_t>(number) + 1, 0);
        at[static_cast<size_t>(number)] = end();
        pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    // A table of objects 0 to `size` - 1 and its trailer.
    std::string table(int size, const std::string& trailer_entries) const {
        // Each row is 20 bytes: a ten-digit offset, generation 00000, n and CRLF. Object 0 is the
        // free head with generation 65535. at must have at least size entries, and a number never
        // added gets offset 0.
        std::string t = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f\r\n";
        for (int n = 1; n < size; ++n) {
            const std::string offset = std::to_string(at[static_cast<size_t>(n)]);
            t += std::string(10 - offset.size(), '0') + offset + " 00000 n\r\n";
        }
        return t + "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R " + trailer_entries + " >>\n";
    }
    // startxref is taken as text, so it can be a negative offset.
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

// Every shape starts from the same four objects. Shapes that change only a classic table return
// early. The rest write a table, then object 5, a cross-reference stream whose rows cover objects
// 0 to 5, altered per shape.
std::string structure_repair_pdf(structure_repair shape) {
    using sr = structure_repair;
    numbered_file f;
    one_page(f);
    // The smallest signed 64-bit value, as text.
    const std::string lowest = "-9223372036854775808";
    if (shape == sr::startxref_before_file || shape == sr::table_prev_before_file ||
        shape == sr::table_prev_lowest) {
        // startxref points at this table, except for startxref_before_file, where it is -5.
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
    // A type of 1 byte, an offset of 4 and a generation of 2: seven bytes a row.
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
        // The type field grows to four bytes for this shape only, and object 5's row starts 80 00
        // 00 01.
        w = {4, 4, 2};
        entries.back()[0] = 0x80000001u;
        break;
    case sr::type_field_seven_bytes:
        w = {7, 4, 2};
        // 2^48 + 1 in seven bytes: 01, five zero bytes, 01.
        entries.back()[0] = (1ull << 48) + 1;
        break;
    case sr::index_start_past_int:
        // A second subsection of two rows starting at the largest signed 64-bit value; both are
        // type 2, naming object 5 at indexes 0 and 1.
        dict += " /Index [0 6 9223372036854775807 2]";
        entries.push_back({2, 5, 0});
        entries.push_back({2, 5, 1});
        break;
    case sr::header_offset_past_int: {
        // object 6 an object stream holding 7, which nothing uses
        dict = "/Type /XRef /Size 8 /Root 1 0 R";
        // /First is 22, this header's length.
        const std::string header = "7 9223372036854775800 ";
        f.add(6,
              stream_object(header + "<< >>", "/Type /ObjStm /N 1 /First " + std::to_string(header.size())));
        // Object 6 now lies where object 5 was to go, so object 5's row moves to the new end. Rows
        // for 6 and for 7 inside 6 follow, with /Size 8.
        entries.back()[1] = f.end();
        entries.push_back({1, f.at[6], 0});
        entries.push_back({2, 6, 0});
        break;
    }
    case sr::unknown_type_then_costly: {
        // the library gives up at the entry, never reading the stream /Prev names
        std::string rows;
        // Rows for objects 0 to 5, taken while object 5's row still holds the end before object 6.
        // Each of the two rounds prefixes a zero byte and deflates.
        for (const auto& e : entries) rows += entry(w, e);
        for (int i = 0; i < 2; ++i) rows = deflate(std::string(1, '\0') + rows);
        // Object 6's offset, which the main stream's /Prev names; the rest of object 6's
        // dictionary comes from predictor_chain(2, 100u << 20).
        const std::uint64_t costly = f.end();
        f.add(6, stream_object(rows, "/Type /XRef /Size 6 /W [1 4 2] " + predictor_chain(2, 100u << 20)));
        dict = "/Type /XRef /Size 8 /Root 1 0 R /Prev " + std::to_string(costly);
        entries.back()[1] = f.end();
        entries.push_back({1, f.at[6], 0});
        // Object 7's row has type 3, outside the types 0, 1 and 2 the format defines.
        entries.push_back({3, 0, 0});
        break;
    }
    default:
        break;
    }
    // The rows and /W are both written from w and entries after the shape's changes, so they
    // agree.
    std::string data;
    for (const auto& e : entries) data += entry(w, e);
    dict += " /W [" + std::to_string(w[0]) + " " + std::to_string(w[1]) + " " + std::to_string(w[2]) + "]";
    std::string body = stream_object(data, dict);
    // The predictor value does not fit a 32-bit int; /Columns 7 matches the seven-byte rows.
    if (shape == sr::predictor_past_int)
        body = stream_object(
            deflate(data),
            dict + " /Filter /FlateDecode /DecodeParms << /Predictor 99999999999 /Columns 7 >>");
    // The search assumes stream_object wrote /Length as the data's decimal size. Object 6 is
    // outside /Size 6, so no row lists it.
    if (shape == sr::stream_length_reference) {
        const std::string length = "/Length " + std::to_string(data.size());
        body.replace(body.find(length), length.size(), "/Length 6 0 R");
    }
    if (shape == sr::stream_length_past_offsets) {
        const std::string length = "/Length " + std::to_string(data.size());
        body.replace(body.find(length), length.size(), "/Length 9223372036854775800");
    }
    // For most shapes nothing is appended after the rows were taken, so start equals object 5's
    // row. The two shapes that add object 6 set that row again.
    const std::uint64_t start = f.end();
    f.add(5, body);
    return f.ending(std::to_string(start));
}

// Objects 4, 5 and 6 are also written as plain objects. But the rows place 4 inside stream 5, and
// 5 and 6 inside stream 4, so reading either object stream needs the other first.
std::string looped_object_streams_pdf(int pages) {
    numbered_file f;
    // 1 catalog, 2 the tree, 3 the content, 4 and 5 the object streams in a
    // loop, 6 what 4 holds beside 5, 7 the cross-reference stream, pages from 8
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(8 + p) + " 0 R ";
    f.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    f.add(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    // One content stream for every page; its /G0 is defined only in the first page's resources, as
    // object 6.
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
    // Objects 4, 5 and 6 get type 2 rows: in 5 at 0, in 4 at 0 and in 4 at 1. Object 7 gets the
    // end, where it is written next, and the rest their plain offsets.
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

namespace test_support {

const char* stream_reference_name(stream_reference shape) {
    switch (shape) {
    case stream_reference::length_in_own_stream:
        return "an object stream's /Length stored in itself";
    case stream_reference::lengths_in_each_other:
        return "the /Length of two object streams each stored in the other";
    case stream_reference::length_in_missing_stream:
        return "/Length stored in a missing object stream";
    case stream_reference::counts_in_other_stream:
        return "/N and /First stored in another object stream";
    case stream_reference::lengths_in_a_ring_of_three:
        return "three object streams, each /Length stored in the next";
    case stream_reference::lengths_in_a_chain_of_three:
        return "/Length stored in a stream whose /Length is stored in a third";
    case stream_reference::extends_each_other:
        return "two object streams extending each other";
    case stream_reference::filters_in_each_other:
        return "the /Filter of two object streams each stored in the other";
    case stream_reference::encrypt_in_stream:
        return "/Encrypt stored in an object stream";
    case stream_reference::loop_and_a_stream_it_reads:
        return "a loop of object streams and a stream it reads";
    case stream_reference::rebuilt_mid_check:
        return "the table rebuilt while object streams are read";
    }
    return "";
}

namespace {

// An object stream to write: its objects, the keys of its dictionary beside
// /Type, /N and /First, its /Length (empty: the data's), /N and /First given
// as other text when set, and whether it is deflated.
struct packed_stream {
    // The object number of the stream itself.
    int number;
    // Pairs of object number and body, in header order; a body LENk or FIRSTk is a mark filled in
    // later.
    std::vector<std::pair<int, std::string>> objects;
    std::string entries;
    // /Length as given text, such as "6 0 R", replacing the data's size.
    std::string length;
    // /N and /First as given text, replacing the computed ones.
    std::string count, first;
    bool deflated = false;
    std::string data; // as stored, once laid out
};

packed_stream packed(int number, std::vector<std::pair<int, std::string>> objects, std::string entries = "",
                     std::string length = "", std::string count = "", std::string first = "",
                     bool deflated = false) {
    return {number,           std::move(objects), std::move(entries), std::move(length),
            std::move(count), std::move(first),   deflated,           ""};
}

// Ten digits: "LEN" and the number of a stream, in an object, is replaced
// by the length of that stream's data as stored.
std::string padded(std::uint64_t n) {
    // Pads to ten digits: padded(345) is "0000000345". A mark and its replacement have the same
    // width, so the header's offsets stay valid.
    std::string s = std::to_string(n);
    return std::string(10 - s.size(), '0') + s;
}

} // namespace

// Each shape lists its streams. The common steps then lay out headers, fill FIRST marks, deflate,
// fill LEN marks, and write object 4, the streams and cross-reference stream 20.
std::string stream_reference_pdf(stream_reference shape) {
    using sr = stream_reference;
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string tree = "<< /Type /Pages /Count 1 /Kids [3 0 R] >>";
    std::vector<packed_stream> streams;
    std::string trailer;
    int missing_holder = 0; // an object stream no entry lists, holding object 6
    switch (shape) {
    case sr::length_in_own_stream:
        // Object 6 holds stream 5's own length, and stream 5's /Length names it.
        streams = {packed(5, {{1, catalog}, {2, tree}, {3, page}, {6, "LEN5"}}, "", "6 0 R")};
        break;
    case sr::lengths_in_each_other:
        // Stream 5's /Length is object 9, stored in 6; stream 6's is object 8, stored in 5.
        streams = {packed(5, {{1, catalog}, {2, tree}, {8, "LEN6"}}, "", "9 0 R"),
                   packed(6, {{3, page}, {9, "LEN5"}}, "", "8 0 R")};
        break;
    case sr::length_in_missing_stream:
        // /Length names object 6, which the rows place in stream 9, never written.
        streams = {packed(5, {{1, catalog}, {2, tree}, {3, page}}, "", "6 0 R")};
        missing_holder = 9;
        break;
    case sr::counts_in_other_stream:
        // Stream 5's /N and /First are objects 8 and 9 in stream 6: 8 holds 3, and 9 the mark
        // FIRST5, filled with stream 5's /First.
        streams = {packed(5, {{1, catalog}, {2, tree}, {3, page}}, "", "", "8 0 R", "9 0 R", true),
                   packed(6, {{8, "3"}, {9, "FIRST5"}}, "", "", "", "", true)};
        break;
    case sr::lengths_in_a_ring_of_three:
        // Stream 5's length is object 10, in 7; 6's is 8, in 5; 7's is 9, in 6.
        streams = {packed(5, {{1, catalog}, {8, "LEN6"}}, "", "10 0 R"),
                   packed(6, {{2, tree}, {9, "LEN7"}}, "", "8 0 R"),
                   packed(7, {{3, page}, {10, "LEN5"}}, "", "9 0 R")};
        break;
    case sr::lengths_in_a_chain_of_three:
        // Stream 5's length is object 8, in 6; 6's is 9, in 7, whose own length is direct.
        streams = {packed(5, {{1, catalog}, {2, tree}}, "", "8 0 R"),
                   packed(6, {{3, page}, {8, "LEN5"}}, "", "9 0 R"), packed(7, {{9, "LEN6"}})};
        break;
    case sr::extends_each_other:
        streams = {packed(5, {{1, catalog}, {2, tree}}, "/Extends 6 0 R", "", "", "", true),
                   packed(6, {{3, page}}, "/Extends 5 0 R", "", "", "", true)};
        break;
    case sr::filters_in_each_other:
        streams = {
            packed(5, {{1, catalog}, {2, tree}, {9, "/FlateDecode"}}, "/Filter 8 0 R", "", "", "", true),
            packed(6, {{3, page}, {8, "/FlateDecode"}}, "/Filter 9 0 R", "", "", "", true)};
        break;
    case sr::encrypt_in_stream: {
        const std::string key = "<" + std::string(64, '0') + ">";
        streams = {packed(5,
                          {{1, catalog},
                           {2, tree},
                           {3, page},
                           {6, "<< /Filter /Standard /V 1 /R 2 /P -4 /O " + key + " /U " + key + " >>"}},
                          "", "", "", "", true)};
        trailer = "/Encrypt 6 0 R /ID [<00> <00>]";
        break;
    }
    case sr::loop_and_a_stream_it_reads:
        // read from the first, the second's /Length fails and its data ends
        // at the name; read from the third, it is whole
        streams = {
            packed(5, {{1, catalog}, {2, tree}, {3, page}, {8, "LEN6"}}, "", "9 0 R", "10 0 R"),
            packed(6, {{9, "LEN5"}, {13, "LEN7"}, {11, "<< /A /endstream >>"}, {12, "(after)"}}, "", "8 0 R"),
            packed(7, {{10, "4"}}, "", "13 0 R")};
        break;
    case sr::rebuilt_mid_check:
        // Stream 5's /Length is object 7, written below as plain text; stream 6's data is replaced
        // during deflation.
        streams = {packed(5, {{1, catalog}, {2, tree}}, "", "7 0 R"),
                   packed(6, {{3, page}}, "", "", "", "", true)};
        break;
    }
    numbered_file f;
    // lay out each stream's data; lengths stored in objects are ten digits wide
    std::map<int, std::string> first_of;
    for (packed_stream& s : streams) {
        std::string header, bodies;
        // Header pairs give each object's offset from /First. A body LENk becomes LEN plus k in
        // seven digits, ten characters like its later value. For objects 1 and 2 the header is "1
        // 0 2 34 ", since the catalog is 33 characters plus a newline.
        for (const auto& [n, body] : s.objects) {
            header += std::to_string(n) + " " + std::to_string(bodies.size()) + " ";
            bodies +=
                (body.rfind("LEN", 0) == 0 ? "LEN" + padded(std::stoull(body.substr(3))).substr(3) : body) +
                "\n";
        }
        first_of[s.number] = std::to_string(header.size());
        s.data = header + bodies;
    }
    // Filling a FIRST mark changes the data's length, so the header stays right only while the
    // mark is its stream's last object, as object 9 is.
    for (packed_stream& s : streams)
        for (const auto& [number, first] : first_of) {
            const std::string mark = "FIRST" + std::to_string(number);
            if (const size_t at = s.data.find(mark); at != std::string::npos)
                s.data.replace(at, mark.size(), first);
        }
    for (packed_stream& s : streams) {
        if (shape == sr::rebuilt_mid_check && s.number == 6) {
            // the page, then 64 MB of blanks, deflated twice: a few kilobytes
            s.data = deflate(deflate_blanks(64u << 20));
            s.entries = "/Filter [/FlateDecode /FlateDecode]";
            // Cleared so the write below adds no /Filter; entries already names both filters.
            s.deflated = false;
        } else if (s.deflated) {
            s.data = deflate(s.data);
        }
    }
    // each "LEN" mark now takes the stored length of the stream it names
    for (packed_stream& s : streams)
        for (const packed_stream& named : streams) {
            // Runs after deflating, so marks are found only in streams left plain. Each takes the
            // stored size of the stream it names: LEN0000005 becomes stream 5's size in ten
            // digits.
            const std::string mark = "LEN" + std::string(7 - std::to_string(named.number).size(), '0') +
                                     std::to_string(named.number);
            if (const size_t at = s.data.find(mark); at != std::string::npos)
                s.data.replace(at, mark.size(), padded(named.data.size()));
        }
    f.add(4, stream_object("0 0 1 rg 50 50 100 100 re f"));
    if (shape == sr::rebuilt_mid_check) {
        // the page as plain text too, where the rebuilt table finds it
        f.add(3, page);
        // LENGTH is filled with stream 5's stored size once the streams are written.
        f.add(7, "LENGTH");
    }
    for (packed_stream& s : streams) {
        // /N counts the objects and /First comes from layout, unless the shape gave text for
        // either.
        std::string entries = "/Type /ObjStm /N " +
                              (s.count.empty() ? std::to_string(s.objects.size()) : s.count) + " /First " +
                              (s.first.empty() ? first_of[s.number] : s.first);
        // A stream that names a /Filter in its own entries, as filters_in_each_other's do, gets no
        // second one.
        if (s.deflated && s.entries.find("/Filter") == std::string::npos) entries += " /Filter /FlateDecode";
        if (!s.entries.empty()) entries += " " + s.entries;
        std::string body = stream_object(s.data, entries);
        // The search assumes stream_object wrote the data's size as /Length.
        if (!s.length.empty()) {
            const std::string given = "/Length " + std::to_string(s.data.size());
            body.replace(body.find(given), given.size(), "/Length " + s.length);
        }
        f.add(s.number, body);
    }
    if (shape == sr::rebuilt_mid_check) {
        const size_t at = f.pdf.find("LENGTH");
        f.pdf.replace(at, 6, std::to_string(streams[0].data.size()));
    }
    // The cross-reference stream is object 20, so rows cover 0 to 20, with /Size 21.
    const int xref = 20;
    // A later stream listing the same object overwrites the earlier one's row.
    std::map<int, std::pair<int, int>> packed; // object: stream, index
    for (const packed_stream& s : streams)
        for (size_t i = 0; i < s.objects.size(); ++i)
            packed[s.objects[i].first] = {s.number, static_cast<int>(i)};
    if (missing_holder) packed[6] = {missing_holder, 0};
    const std::array<int, 3> w{1, 4, 2};
    std::string data = entry(w, {0, 0, 65535});
    // The first match wins: the rebuilt shape's object 7, a packed object as type 2, object 20 at
    // the end, a written object at its offset, anything else a free row.
    for (int n = 1; n <= xref; ++n) {
        const auto in = packed.find(n);
        const std::uint64_t at = n < static_cast<int>(f.at.size()) ? f.at[static_cast<size_t>(n)] : 0;
        if (shape == sr::rebuilt_mid_check && n == 7)
            data += entry(w, {1, at + 3, 0}); // not where object 7 starts
        else if (in != packed.end())
            data += entry(w, {2, static_cast<std::uint64_t>(in->second.first),
                              static_cast<std::uint64_t>(in->second.second)});
        else if (n == xref)
            data += entry(w, {1, f.end(), 0});
        else if (at != 0)
            data += entry(w, {1, at, 0});
        else
            data += entry(w, {0, 0, 0});
    }
    const std::uint64_t start = f.end();
    f.add(xref, stream_object(data, "/Type /XRef /Size " + std::to_string(xref + 1) +
                                        " /W [1 4 2] /Root 1 0 R " + trailer));
    return f.ending(std::to_string(start));
}

// The caller's text is written verbatim as object 5, so it must carry its own "5 0 obj" and
// endobj. Only the first {first}, {length} and {data} marks are filled. store gets the laid-out
// data of objects 1 to 3 and returns what the stream holds. trailer follows /Root 1 0 R directly,
// so it needs a leading space.
std::string written_object_stream_pdf(const std::string& object,
                                      const std::function<std::string(const std::string&)>& store, int beyond,
                                      const std::string& trailer) {
    const std::vector<std::pair<int, std::string>> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
        {3, page}};
    std::string header, bodies;
    for (const auto& [n, body] : objects) {
        header += std::to_string(n) + " " + std::to_string(bodies.size()) + " ";
        bodies += body + "\n";
    }
    const std::string data = store(header + bodies);
    std::string text = object;
    // {data} is filled last, so the stored bytes are never searched for the other marks.
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{first}", std::to_string(header.size())},
          {"{length}", std::to_string(data.size())},
          {"{data}", data}})
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    numbered_file f;
    f.add(4, stream_object("0 0 1 rg 50 50 100 100 re f"));
    // Object 5 bypasses add, so its offset is set by hand.
    f.at.resize(6, 0);
    f.at[5] = f.end();
    f.pdf += text + "\n";
    const int xref = 6;
    const std::array<int, 3> w{1, 4, 2};
    std::string entries = entry(w, {0, 0, 65535});
    for (int n = 1; n <= 3; ++n) entries += entry(w, {2, 5, static_cast<std::uint64_t>(n - 1)});
    entries += entry(w, {1, f.at[4], 0}) + entry(w, {1, f.at[5], 0}) + entry(w, {1, f.end(), 0});
    // beyond extra rows, for objects 7 onward, claim indexes 3 onward in stream 5, past the three
    // objects its data holds.
    for (int n = 0; n < beyond; ++n) entries += entry(w, {2, 5, static_cast<std::uint64_t>(3 + n)});
    const std::uint64_t start = f.end();
    f.add(xref, stream_object(entries, "/Type /XRef /Size " + std::to_string(xref + 1 + beyond) +
                                           " /W [1 4 2] /Root 1 0 R" + trailer));
    return f.ending(std::to_string(start));
}

} // namespace test_support
