/*
 * Builds PDFs for tests of decoding limits and memory use. Some files hide long chains of Flate
 * filters with PNG predictors inside a glyph, a contents array, an appearance, a cross-reference
 * stream or an object stream. Others pack an object stream with one large array or dictionary,
 * write many pages with alike resources through qpdf, or give a form field an appearance that
 * inflates far. Files with cross-reference streams are written by hand: each object's byte offset
 * is recorded as it is appended, and the stream's entries are built from those offsets. The *_name
 * functions turn an enum value into a readable label.
 */
#include "support/decode_memory_pdfs.h"

#include "support/hostile_pdfs.h"

#ifndef POINTERHOLDER_TRANSITION
// It must be defined before the qpdf headers below are included, since they read it.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <vector>

namespace test_support {

// There is no default case, so a value outside the enum falls through to "".
const char* chain_in_name(chain_in where) {
    switch (where) {
    case chain_in::glyph:
        return "a glyph";
    case chain_in::contents_array:
        return "a /Contents array";
    case chain_in::appearance:
        return "an appearance";
    }
    return "";
}

// Writes one /FlateDecode and one parameter dictionary per filter, so the two arrays line up by
// position. Without /Colors or /BitsPerComponent, each row is `row` bytes. For filters = 2, the
// result is two /FlateDecode names and two << /Predictor 12 /Columns row >> dictionaries.
std::string predictor_chain(int filters, std::uint32_t row) {
    std::string names, parms;
    for (int i = 0; i < filters; ++i) {
        names += " /FlateDecode";
        parms += " << /Predictor 12 /Columns " + std::to_string(row) + " >>";
    }
    return "/Filter [" + names + " ] /DecodeParms [" + parms + " ]";
}

std::string predictor_chain_pdf(chain_in where, int filters, std::uint32_t row) {
    const auto chained = [&](const std::string& draws, const std::string& entries) {
        std::string data = draws;
        // Each layer puts a single filter byte 0 in front of all of the data and then deflates it.
        // The outermost layer is applied last and is decoded first.
        for (int i = 0; i < filters; ++i) data = deflate(std::string(1, '\0') + data); // PNG type 0: as it is
        return stream_object(data, entries + " " + predictor_chain(filters, row));
    };
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] ";
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"};
    switch (where) {
    case chain_in::glyph:
        // Glyph case: page 3, contents 4, font 5, and the chained glyph at 6.
        objects.push_back(page + "/Resources << /Font << /T 5 0 R >> >> /Contents 4 0 R >>");
        objects.push_back(stream_object("BT /T 100 Tf 50 50 Td (a) Tj ET"));
        objects.push_back("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] "
                          "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 6 0 R >> "
                          "/Encoding << /Type /Encoding /Differences [97 /a] >> "
                          "/FirstChar 97 /LastChar 97 /Widths [1000] >>");
        objects.push_back(chained("1000 0 d0 0 0 1000 1000 re f", ""));
        break;
    case chain_in::contents_array:
        objects.push_back(page + "/Resources << >> /Contents [4 0 R] >>");
        objects.push_back(chained("0 0 1 rg 50 50 100 100 re f", ""));
        break;
    case chain_in::appearance:
        objects.push_back(page + "/Resources << >> /Contents 4 0 R /Annots [5 0 R] >>");
        objects.push_back(stream_object("0 g 10 10 5 5 re f"));
        // /F 4 sets the annotation's Print flag. Its normal appearance is the chained form, object
        // 6.
        objects.push_back("<< /Type /Annot /Subtype /Stamp /Rect [50 50 150 150] /F 4 /AP << /N 6 0 R >> >>");
        objects.push_back(
            chained("1 0 0 rg 0 0 100 100 re f", "/Type /XObject /Subtype /Form /BBox [0 0 100 100]"));
        break;
    }
    return raw_pdf(objects);
}

// Returns "" for a value outside the enum.
const char* structure_in_name(structure_in where) {
    switch (where) {
    case structure_in::xref_stream:
        return "a cross-reference stream";
    case structure_in::prev_xref_stream:
        return "a cross-reference stream reached through /Prev";
    case structure_in::object_stream:
        return "an object stream";
    case structure_in::table_prev:
        return "a cross-reference stream reached through a table's /Prev";
    case structure_in::table_xrefstm:
        return "a cross-reference stream reached through a table's /XRefStm";
    }
    return "";
}

namespace {

// An entry of a cross-reference stream of /W [1 4 2].
std::string xref_entry(int type, std::uint32_t field2, unsigned field3) {
    std::string e(1, static_cast<char>(type));
    for (int shift = 24; shift >= 0; shift -= 8) e += static_cast<char>((field2 >> shift) & 0xff);
    e += static_cast<char>((field3 >> 8) & 0xff);
    e += static_cast<char>(field3 & 0xff);
    return e;
}

} // namespace

std::string structure_chain_pdf(structure_in where, int filters, std::uint32_t row, bool escaped) {
    const auto chained = [&](std::string data, const std::string& entries) {
        for (int i = 0; i < filters; ++i) data = deflate(std::string(1, '\0') + data);
        return stream_object(data, entries + " " + predictor_chain(filters, row));
    };
    // The escaped form spells the same /Type name with #-escapes, which a reader must unescape
    // before it can recognise it.
    const std::string xref_type = escaped ? "/Type/X#52ef" : "/Type /XRef";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>";
    // The second line is a comment of high bytes that marks the file as binary.
    std::string pdf = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    // Indexed by object number, with room for objects 0 to 7. A slot left at 0 means the object
    // was not written at top level.
    std::vector<std::uint32_t> at(8, 0);
    const auto add = [&](int number, const std::string& object) {
        at[static_cast<size_t>(number)] = static_cast<std::uint32_t>(pdf.size());
        pdf += std::to_string(number) + " 0 obj\n" + object + "\nendobj\n";
    };
    add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    add(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    // In the object-stream case, object 3 lives inside stream 5 instead.
    if (where != structure_in::object_stream) add(3, page);
    add(4, stream_object("0 0 1 rg 50 50 100 100 re f"));
    // the entries of objects 0 to `size` - 1, the one in `in_stream` of type 2
    const auto entries = [&](int size, int in_stream) {
        std::string data = xref_entry(0, 0, 65535);
        for (int n = 1; n < size; ++n)
            data += n == 3 && in_stream ? xref_entry(2, static_cast<std::uint32_t>(in_stream), 0)
                                        : xref_entry(1, at[static_cast<size_t>(n)], 0);
        return data;
    };
    const std::string w = " /W [1 4 2] /Root 1 0 R";
    std::uint32_t start = 0;
    switch (where) {
    case structure_in::xref_stream:
        start = static_cast<std::uint32_t>(pdf.size());
        // Set before add() because entries() is evaluated as add's argument, before add records
        // the offset, and the stream must list its own position.
        at[5] = start;
        add(5, chained(entries(6, 0), xref_type + " /Size 6" + w));
        break;
    case structure_in::prev_xref_stream: {
        const std::uint32_t prev = static_cast<std::uint32_t>(pdf.size());
        at[5] = prev;
        // This chained stream is reached only through /Prev of the plain stream 6, which is where
        // startxref points.
        add(5, chained(entries(6, 0), xref_type + " /Size 6" + w));
        start = static_cast<std::uint32_t>(pdf.size());
        at[6] = start;
        add(6, stream_object(entries(7, 0), "/Type /XRef /Size 7 /Prev " + std::to_string(prev) + w));
        break;
    }
    case structure_in::object_stream: {
        // "3 0 " pairs object 3 with offset 0, so /First is the header's length, 4.
        const std::string header = "3 0 ";
        add(5, chained(header + page,
                       (escaped ? "/Type/Obj#53tm/#4E 1/Fir#73t " : "/Type /ObjStm /N 1 /First ") +
                           std::to_string(header.size())));
        start = static_cast<std::uint32_t>(pdf.size());
        at[6] = start;
        // The object stream is already written and at[5] is set, so object 3's entry can point
        // into stream 5.
        add(6, stream_object(entries(7, 5), "/Type /XRef /Size 7" + w));
        break;
    }
    case structure_in::table_prev:
    case structure_in::table_xrefstm: {
        const std::uint32_t stream = static_cast<std::uint32_t>(pdf.size());
        at[5] = stream;
        add(5, chained(entries(6, 0), xref_type + " /Size 6" + w));
        start = static_cast<std::uint32_t>(pdf.size());
        // The classic table lists objects 0 to 5 with 20-byte lines ending in "\r\n", including
        // the chained stream 5.
        std::string table = "xref\n0 6\n0000000000 65535 f\r\n";
        for (int n = 1; n < 6; ++n) {
            const std::string offset = std::to_string(at[static_cast<size_t>(n)]);
            // Pads offsets to ten digits: 123 becomes "0000000123".
            table += std::string(10 - offset.size(), '0') + offset + " 00000 n\r\n";
        }
        // startxref points at this table, so the chained stream is only reached through the
        // trailer's /Prev or /XRefStm.
        pdf += table + "trailer\n<< /Size 6 /Root 1 0 R " +
               (where == structure_in::table_prev ? "/Prev " : "/XRefStm ") + std::to_string(stream) +
               " >>\n";
        break;
    }
    }
    return pdf + "startxref\n" + std::to_string(start) + "\n%%EOF\n";
}

// Returns "" for a value outside the enum.
const char* structure_cost_name(structure_cost shape) {
    switch (shape) {
    case structure_cost::object_stream_filter_object:
        return "an object stream whose filters are objects";
    case structure_cost::object_stream_count_object:
        return "an object stream whose /N is an object";
    case structure_cost::xref_comment:
        return "a cross-reference stream's dictionary holding a comment";
    case structure_cost::xref_string:
        return "a cross-reference stream's dictionary holding a string";
    case structure_cost::xref_escaped_filter:
        return "a cross-reference stream whose filters' names are escaped";
    case structure_cost::xref_after_small_objects:
        return "a cross-reference stream after many small objects";
    case structure_cost::table_prev_to_xref_comment:
        return "a table whose /Prev leads to a cross-reference stream holding a comment";
    case structure_cost::object_stream_bomb:
        return "an object stream inflating far";
    }
    return "";
}

std::string structure_cost_pdf(structure_cost shape, int filters, std::uint32_t row) {
    using sc = structure_cost;
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>";
    std::string chain = predictor_chain(filters, row);
    // Replaces every 12-character "/FlateDecode" with an escaped spelling. The search resumes at
    // the replacement, which no longer contains the pattern.
    if (shape == sc::xref_escaped_filter)
        for (size_t at = chain.find("/FlateDecode"); at != std::string::npos;
             at = chain.find("/FlateDecode", at))
            chain.replace(at, 12, "/Fl#61te#44ecode");
    const auto chained = [&](std::string data) {
        // PNG rows of type 0 (as they are), the last one filled with null bytes
        for (int i = 0; i < filters; ++i) {
            std::string rows;
            // Splits the data into rows of `row` bytes, each led by filter byte 0, and pads the
            // last row with zero bytes. With 10 bytes and row 4, the rows are 4, 4 and 2 + 2
            // padding, 15 bytes in all. When the data is shorter than `row`, the row is only as
            // long as the data.
            for (size_t at = 0; at < data.size(); at += row) {
                const std::string part = data.substr(at, row);
                rows += '\0' + part + std::string(std::min<size_t>(row, data.size()) - part.size(), '\0');
            }
            // Each further filter splits the previous layer's deflated output into rows again.
            data = deflate(rows);
        }
        return data;
    };
    std::string pdf = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    // Room for objects 0 to 9, since the object-stream shapes add objects 7 and 8.
    std::vector<std::uint32_t> at(10, 0);
    const auto add = [&](int number, const std::string& object) {
        at[static_cast<size_t>(number)] = static_cast<std::uint32_t>(pdf.size());
        pdf += std::to_string(number) + " 0 obj\n" + object + "\nendobj\n";
    };
    // These three shapes put page 3 inside object stream 5 instead of at top level.
    const bool in_stream = shape == sc::object_stream_filter_object ||
                           shape == sc::object_stream_count_object || shape == sc::object_stream_bomb;
    add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    add(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    if (!in_stream) add(3, page);
    add(4, stream_object("0 0 1 rg 50 50 100 100 re f"));
    if (shape == sc::xref_after_small_objects)
        for (int n = 10; n < 4000; ++n) pdf += std::to_string(n) + " 0 obj\n<< >>\nendobj\n";
    const auto entries = [&](int size) {
        std::string data = xref_entry(0, 0, 65535);
        for (int n = 1; n < size; ++n)
            data += n == 3 && in_stream               ? xref_entry(2, 5, 0)
                    : at[static_cast<size_t>(n)] == 0 ? xref_entry(0, 0, 0)
                                                      : xref_entry(1, at[static_cast<size_t>(n)], 0);
        return data;
    };
    std::uint32_t start = 0;
    if (in_stream) {
        const std::string header = "3 0 ";
        std::string entries_5 = "/Type /ObjStm /N 1 /First " + std::to_string(header.size());
        std::string data = header + page;
        // Here `row` counts blank bytes rather than predictor columns, and no predictor is used.
        if (shape == sc::object_stream_bomb) {
            // the page, then `row` blanks, deflated as they come
            std::string z;
            Pl_String sink("sink", nullptr, z);
            Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
            data += '\n';
            flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
            const std::string blanks(1u << 20, ' ');
            // Streams the blanks through Flate in chunks of 1 MiB, so the full decoded size is
            // never held in memory at once.
            for (std::uint32_t left = row; left > 0;) {
                const std::uint32_t n =
                    std::min<std::uint32_t>(left, static_cast<std::uint32_t>(blanks.size()));
                flate.write(reinterpret_cast<const unsigned char*>(blanks.data()), n);
                left -= n;
            }
            flate.finish();
            data = z;
            // Each further filter adds another Flate layer over the compressed data, matching the
            // one /FlateDecode per filter in the name list.
            for (int i = 1; i < filters; ++i) data = deflate(data);
            std::string names;
            for (int i = 0; i < filters; ++i) names += " /FlateDecode";
            add(5, stream_object(data, entries_5 + " /Filter [" + names + " ]"));
        } else if (shape == sc::object_stream_filter_object) {
            const size_t parms = chain.find("/DecodeParms");
            // "/Filter " is 8 characters and " /DecodeParms" starts at parms - 1. "/DecodeParms "
            // is 13 characters, so both substrings start at an opening bracket.
            add(7, chain.substr(8, parms - 9)); // the array after /Filter
            add(8, chain.substr(parms + 13));   // the array after /DecodeParms
            add(5, stream_object(chained(data), entries_5 + " /Filter 7 0 R /DecodeParms 8 0 R"));
        } else {
            // Object 7 holds the count 1, which the object stream reads through /N 7 0 R.
            add(7, "1");
            add(5, stream_object(chained(data), "/Type /ObjStm /N 7 0 R /First " +
                                                    std::to_string(header.size()) + " " + chain));
        }
        start = static_cast<std::uint32_t>(pdf.size());
        // Set before add() so the stream's own entry in entries(9) holds its offset.
        at[6] = start;
        add(6, stream_object(entries(9), "/Type /XRef /Size 9 /W [1 4 2] /Root 1 0 R"));
    } else {
        std::string dict = "/Type /XRef /Size 6 /W [1 4 2] /Root 1 0 R ";
        if (shape == sc::xref_comment || shape == sc::table_prev_to_xref_comment)
            dict = "% 9 0 obj << /Length 1 >> stream\n" + dict;
        // Puts the same kind of text inside a string value instead of a comment.
        if (shape == sc::xref_string) dict += "/Note (9 0 obj << >> stream) ";
        const std::uint32_t stream = static_cast<std::uint32_t>(pdf.size());
        at[5] = stream;
        add(5, stream_object(chained(entries(6)), dict + chain));
        // The file normally opens at the stream. In the table shape, it opens at the table that
        // follows, whose /Prev leads back here.
        start = stream;
        if (shape == sc::table_prev_to_xref_comment) {
            start = static_cast<std::uint32_t>(pdf.size());
            std::string table = "xref\n0 6\n0000000000 65535 f\r\n";
            for (int n = 1; n < 6; ++n) {
                const std::string offset = std::to_string(at[static_cast<size_t>(n)]);
                table += std::string(10 - offset.size(), '0') + offset + " 00000 n\r\n";
            }
            pdf += table + "trailer\n<< /Size 6 /Root 1 0 R /Prev " + std::to_string(stream) + " >>\n";
        }
    }
    return pdf + "startxref\n" + std::to_string(start) + "\n%%EOF\n";
}

const char* dense_token_name(dense_token token) {
    static const char* const names[] = {"names", "integers", "empty arrays", "empty strings",
                                        "empty dictionaries"};
    // Indexes by the enum's value, so the array's order must follow the enum's order.
    return names[static_cast<int>(token)];
}

namespace {

// A file of the catalog, the page tree and `page`, then `objects` (numbered
// from 7 on) in object stream 4, with a cross-reference stream (5 0).
// A file being written object by object, each at its offset.
struct object_file {
    // The second line is a binary-marking comment of high bytes.
    std::string pdf = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    // Offsets of objects 0 to 6. Objects 7 and up live only in the object stream.
    std::vector<std::uint32_t> at = std::vector<std::uint32_t>(7, 0);

    // The offset where the next byte will be written.
    std::uint32_t end() const { return static_cast<std::uint32_t>(pdf.size()); }
    // Records the offset before appending, so at[number] points at "number 0 obj".
    void add(int number, const std::string& object) {
        at[static_cast<size_t>(number)] = end();
        pdf += std::to_string(number) + " 0 obj\n" + object + "\nendobj\n";
    }
    // the catalog and a page tree of the one page 3 0
    void tree() {
        add(1, "<< /Type /Catalog /Pages 2 0 R >>");
        add(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    }
    // `start` must be the offset of the cross-reference stream the file opens by.
    std::string ending(std::uint32_t start) const {
        return pdf + "startxref\n" + std::to_string(start) + "\n%%EOF\n";
    }
};

// The objects numbered from 7 in one object stream, beside the page; its
// entries of five bytes and an index of four, for a million objects.
std::string with_object_stream(const std::string& page, const std::vector<std::string>& objects) {
    object_file f;
    f.tree();
    f.add(3, page);
    std::string header, data;
    // Pairs each object number with its offset from /First, and ends each object with a newline.
    // For objects {"0", "0"}, the header is "7 0 8 2 " and the data is "0\n0\n".
    for (size_t i = 0; i < objects.size(); ++i) {
        header += std::to_string(7 + i) + " " + std::to_string(data.size()) + " ";
        data += objects[i] + "\n";
    }
    f.add(4, stream_object(deflate(header + data), "/Type /ObjStm /N " + std::to_string(objects.size()) +
                                                       " /First " + std::to_string(header.size()) +
                                                       " /Filter /FlateDecode"));
    const int size = 7 + static_cast<int>(objects.size());
    const auto entry = [](int type, std::uint32_t field2, std::uint32_t index) {
        // Nine bytes, matching /W [1 4 4]: the type, the 4-byte field, then the high 16 bits of
        // `index` from xref_entry's 2-byte field. The low 16 bits come from the last two bytes of
        // a second entry. For 70000, that is 0x0001 followed by 0x1170.
        return xref_entry(type, field2, index >> 16) + xref_entry(0, 0, index & 0xffff).substr(5);
    };
    std::string entries = entry(0, 0, 65535);
    for (int n = 1; n < size; ++n)
        entries += n >= 7   ? entry(2, 4, static_cast<std::uint32_t>(n - 7))
                   : n == 5 ? entry(1, f.end(), 0)
                   : n == 6 ? entry(0, 0, 0)
                            : entry(1, f.at[static_cast<size_t>(n)], 0);
    const std::uint32_t start = f.end();
    f.add(5, stream_object(deflate(entries), "/Type /XRef /Size " + std::to_string(size) +
                                                 " /W [1 4 4] /Root 1 0 R /Filter /FlateDecode"));
    return f.ending(start);
}

} // namespace

std::string dense_tokens_pdf(dense_token token, std::uint32_t count) {
    static const char* const written[] = {"/", "0 ", "[]", "()", "<<>>"};
    // Tokens are written with no space between them where a delimiter already separates them. "0 "
    // needs its own space.
    const std::string one = written[static_cast<int>(token)];
    std::string array = "[";
    // Reserves space up front, so a count in the millions does not make the string grow again and
    // again.
    array.reserve(one.size() * count + 2);
    for (std::uint32_t i = 0; i < count; ++i) array += one;
    // The array is object 7, reached from the page through /Properties /P0.
    return with_object_stream("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << "
                              "/Properties << /P0 7 0 R >> >> >>",
                              {array + " ]"});
}

const char* held_shape_name(held_shape shape) {
    static const char* const names[] = {"names",
                                        "integers",
                                        "long strings",
                                        "nulls",
                                        "empty arrays",
                                        "empty dictionaries",
                                        "keys",
                                        "references",
                                        "keyed references",
                                        "distinct references",
                                        "warnings",
                                        "objects"};
    return names[static_cast<int>(shape)];
}

std::string held_shape_pdf(held_shape shape, std::uint32_t count) {
    std::string text;
    // Appends count pieces built from their index i.
    const auto each = [&](const auto& one) {
        for (std::uint32_t i = 0; i < count; ++i) text += one(i);
    };
    switch (shape) {
    case held_shape::names:
        each([](std::uint32_t) { return "/"; });
        break;
    case held_shape::integers:
        each([](std::uint32_t) { return "0 "; });
        break;
    case held_shape::long_strings:
        each([](std::uint32_t) { return "(a string past what is kept in place)"; });
        break;
    case held_shape::nulls:
        each([](std::uint32_t) { return "null "; });
        break;
    case held_shape::empty_arrays:
        each([](std::uint32_t) { return "[]"; });
        break;
    case held_shape::empty_dicts:
        each([](std::uint32_t) { return "<<>>"; });
        break;
    case held_shape::keys:
        // Writes "/k0 0/k1 0 …": count distinct keys, each with the value 0.
        each([](std::uint32_t i) { return "/k" + std::to_string(i) + " 0"; });
        break;
    case held_shape::references:
        each([](std::uint32_t) { return "1 0 R "; });
        break;
    case held_shape::keyed_references:
        each([](std::uint32_t i) { return "/k" + std::to_string(i) + " 1 0 R"; });
        break;
    case held_shape::distinct_references:
        // Refers to objects 1000 and up, which the file does not contain.
        each([](std::uint32_t i) { return std::to_string(1000 + i) + " 0 R "; });
        break;
    case held_shape::warnings: // words taken as strings, each with a warning, then numbers
        // Repeats four "x " followed by four "0 " for i % 8.
        each([](std::uint32_t i) { return i % 8 < 4 ? "x " : "0 "; });
        break;
    case held_shape::objects:
        // Makes count separate objects, numbered from 7, each holding 0. The page has no resources
        // that name them.
        return with_object_stream("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                  std::vector<std::string>(count, "0"));
    }
    // Keyed shapes are wrapped as a dictionary, all others as an array.
    const bool keyed = shape == held_shape::keys || shape == held_shape::keyed_references;
    return with_object_stream("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << "
                              "/Properties << /P0 7 0 R >> >> >>",
                              {keyed ? "<<" + text + ">>" : "[" + text + "]"});
}

std::string alike_resources_pdf(int pages) {
    QPDF q;
    q.emptyPDF();
    // Builds 400 indirect Helvetica fonts that every page's font dictionary refers to.
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    for (int i = 0; i < 400; ++i)
        fonts.replaceKey("/F" + std::to_string(i),
                         q.makeIndirectObject(QPDFObjectHandle::parse(
                             "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")));
    QPDFObjectHandle content = QPDFObjectHandle::newStream(&q, "BT /F1 12 Tf 10 10 Td (x) Tj ET");
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    QPDFObjectHandle tree = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
    for (int i = 0; i < pages; ++i) {
        QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 200] >>");
        page.replaceKey("/Parent", tree);
        page.replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
        // Each page gets its own direct /Resources and a shallow copy of the font dictionary, so
        // every page holds a separate dictionary with the same keys and references.
        page.getKey("/Resources").replaceKey("/Font", fonts.shallowCopy());
        // One content stream is shared by all pages.
        page.replaceKey("/Contents", content);
        kids.appendItem(q.makeIndirectObject(page));
    }
    tree.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    tree.replaceKey("/Kids", kids);
    tree.replaceKey("/Count", QPDFObjectHandle::newInteger(pages));
    // Replaces the page tree that emptyPDF created with this one.
    q.getRoot().replaceKey("/Pages", tree);
    QPDFWriter w(q);
    w.setOutputMemory();
    // Has qpdf gather the objects into object streams.
    w.setObjectStreamMode(qpdf_o_generate);
    w.write();
    auto buffer = w.getBufferSharedPointer();
    // Copies qpdf's output buffer into the returned string.
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

std::string dense_xref_pdf(std::uint32_t count) {
    object_file f;
    f.tree();
    f.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
    f.add(4, stream_object("0 0 1 rg 50 50 100 100 re f"));
    // an earlier stream of `count` entries of two bytes, each an object at
    // offset 0 (never read), then the one the file opens by (the library
    // gives up on entries of one byte before it decodes them)
    const std::uint32_t dense = f.end();
    // With /W [0 2 0], each entry is two bytes. A type field of width 0 means type 1 and the third
    // field means generation 0, so all-zero bytes give offset 0 for objects 7 onward. Zeros
    // deflate to a small stream even for a large count.
    f.add(5, stream_object(deflate(std::string(2 * static_cast<size_t>(count), '\0')),
                           "/Type /XRef /Size " + std::to_string(7 + count) + " /Index [7 " +
                               std::to_string(count) + "] /W [0 2 0] /Filter /FlateDecode"));
    const std::uint32_t start = f.end();
    std::string entries = xref_entry(0, 0, 65535);
    // Entries 1 to 5 come from their recorded offsets, and entry 6 is this stream's own offset,
    // `start`.
    for (int n = 1; n < 6; ++n) entries += xref_entry(1, f.at[static_cast<size_t>(n)], 0);
    entries += xref_entry(1, start, 0);
    // /Prev leads from this stream, which startxref names, to the dense stream.
    f.add(6, stream_object(deflate(entries), "/Type /XRef /Size 7 /W [1 4 2] /Root 1 0 R /Prev " +
                                                 std::to_string(dense) + " /Filter /FlateDecode"));
    return f.ending(start);
}

std::string drawn_field_pdf(std::uint64_t decoded_size) {
    // /NeedAppearances true asks a reader to redraw the text field. Its stored appearance, object
    // 7, inflates in two Flate steps to `decoded_size` bytes of blanks.
    return raw_pdf({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /NeedAppearances true "
                    "/DR << /Font << /Helv 6 0 R >> >> >> >>",
                    "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> /Contents 4 0 R "
                    "/Annots [5 0 R] >>",
                    stream_object("0 g 10 10 5 5 re f"),
                    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (hello) /F 4 /P 3 0 R "
                    "/Rect [20 80 180 120] /DA (/Helv 12 Tf 0 g) /AP << /N 7 0 R >> >>",
                    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                    stream_object(deflate(deflate_blanks(decoded_size)),
                                  "/Type /XObject /Subtype /Form /BBox [0 0 160 40] /Resources << >> "
                                  "/Filter [/FlateDecode /FlateDecode]")});
}

} // namespace test_support
