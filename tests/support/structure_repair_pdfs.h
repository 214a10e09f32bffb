// Files whose cross-reference structure is damaged in ways the PDF library
// repairs (it rebuilds its table from the objects' text, or takes an object
// stream that is none as null), and whose structure numbers sit at the edge
// of 64 bits. Each a few hundred bytes, one 200 × 200 page (or `pages`).
//
//   test_support::write_file(in, test_support::structure_repair_pdf(structure_repair::table_prev_before_file));
#pragma once

#include <string>

namespace test_support {

enum class structure_repair {
    startxref_before_file,      // startxref -5
    table_prev_before_file,     // a table's /Prev -5
    stream_prev_before_file,    // a cross-reference stream's /Prev -5
    table_prev_lowest,          // a table's /Prev -2^63
    stream_prev_lowest,         // a cross-reference stream's /Prev -2^63
    stream_length_past_offsets, // a cross-reference stream's /Length 2^63 - 8
    type_field_top_bit,         // /W [4 4 2], an entry's type 0x80000001
    type_field_seven_bytes,     // /W [7 4 2], an entry's type 2^48 + 1
    index_start_past_int,       // /Index [2^63 - 1 2], entries of type 2
    header_offset_past_int,     // an object stream's header offset 2^63 - 8, /First 20
    predictor_past_int,         // a cross-reference stream's /Predictor 99999999999
    stream_length_reference,    // a cross-reference stream's /Length 6 0 R, nothing listed yet
    table_prev_reference,       // a table's /Prev 5 0 R, 5 an integer the table lists
    unknown_type_then_costly,   // an entry of type 3, then a /Prev to a stream of rows of 100 MB
};
const char* structure_repair_name(structure_repair shape);

// One page in a file of that shape. Past the damage the library rebuilds
// its table: the objects, and a table's trailer that no startxref names,
// are where its scan finds them.
std::string structure_repair_pdf(structure_repair shape);

// `pages` pages as a writer with object streams lays them out, beside two
// object streams each stored in the other (a resource of the first page
// in them): the library takes both as null, and that resource with them.
std::string looped_object_streams_pdf(int pages);

} // namespace test_support
