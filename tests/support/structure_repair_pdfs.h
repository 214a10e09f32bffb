// Files whose cross-reference structure is damaged in ways the PDF library
// repairs (it rebuilds its table from the objects' text, or takes an object
// stream that is none as null), and whose structure numbers sit at the edge
// of 64 bits. Each a few hundred bytes, one 200 × 200 page (or `pages`).
//
//   test_support::write_file(in, test_support::structure_repair_pdf(structure_repair::table_prev_before_file));
#pragma once

#include <functional>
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

// Object streams whose dictionaries refer into object streams: the page's
// catalog, tree and page are stored in them, its content beside them.
enum class stream_reference {
    length_in_own_stream,        // an object stream's /Length stored in itself
    lengths_in_each_other,       // two object streams, the /Length of each stored in the other
    length_in_missing_stream,    // /Length stored in an object stream that is not there
    counts_in_other_stream,      // /N and /First stored in another object stream
    lengths_in_a_ring_of_three,  // three object streams, the /Length of each stored in the next
    lengths_in_a_chain_of_three, // /Length in a second stream, its /Length in a third
    extends_each_other,          // /Extends of two object streams naming each other
    filters_in_each_other,       // the /Filter of each of two stored in the other: neither reads
    encrypt_in_stream,           // an unencrypted file's trailer /Encrypt stored in an object stream
    loop_and_a_stream_it_reads,  // two streams' /Length in each other, the first's /N in a third
                                 // whose /Length is in the second, whose data holds "/endstream"
    rebuilt_mid_check,           // /Length at a wrong offset, the table rebuilt as it is read, and
                                 // a stream inflating to 64 MB none of whose objects are left in it
};
const char* stream_reference_name(stream_reference shape);
std::string stream_reference_pdf(stream_reference shape);

// One page whose catalog, tree and page are stored in object stream 5,
// that object's text written as `object` gives it (from its number to
// `endobj`): "{first}" stands for the offset of its first object, "{data}"
// for its data as `store` stores the objects' text, "{length}" for the
// length of that. Entries of a cross-reference stream place each object,
// and `beyond` more (7, 8, ...) in stream 5 after the three it holds.
// `trailer`, keys added to the trailer (an /Encrypt dictionary and /ID).
std::string written_object_stream_pdf(const std::string& object,
                                      const std::function<std::string(const std::string&)>& store,
                                      int beyond = 0, const std::string& trailer = {});

} // namespace test_support
