// Hand-built PDFs for the hostile-input tests: files a careless or malicious
// producer could write, generated in the test (never stored), small on disk
// however much they would unpack to.
//
//   test_support::write_file(in, test_support::deep_page_tree_pdf(22000));
//   test_support::write_file(in, test_support::repeated_contents_pdf(70000, 200000));
//   test_support::write_file(in, test_support::content_bomb_pdf(19e9));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class pdf_document;

namespace test_support {

// A PDF of numbered objects: objects[i] is the body of object i + 1 (the
// text between "obj" and "endobj"); object 1 is the catalog. The
// cross-reference table and trailer are computed.
std::string raw_pdf(const std::vector<std::string>& objects);
// The body of a stream object: `dict_entries` go into its dictionary beside /Length.
std::string stream_object(const std::string& data, const std::string& dict_entries = "");
// `data` compressed as /FlateDecode has it (zlib).
std::string deflate(const std::string& data);

// One A4 page whose page tree is `depth` /Pages nodes deep.
std::string deep_page_tree_pdf(int depth);
// One A4 page whose /Contents array lists the same stream of `stream_size`
// bytes (a line drawn over and over) `repeats` times.
std::string repeated_contents_pdf(std::size_t stream_size, std::size_t repeats);
// One A4 page whose /Contents array holds one stream that decodes to at
// least `decoded_size` bytes of blanks, compressed twice so the file stays a
// few kilobytes.
std::string content_bomb_pdf(std::uint64_t decoded_size);
// zlib data that inflates to `size` blanks; about 160 times smaller.
std::string deflate_blanks(std::uint64_t size);
// Three A4 pages: the first without /Contents, the second with an empty
// content stream, the third with an empty /Contents array.
std::string empty_contents_pdf();

// One A4 page with three annotations over a white page, each a filled
// square 100 points wide whose appearance is a form XObject:
//   a stamp that prints, red, at (100, 600);
//   a filled text field (widget) that prints, green, at (300, 600), its
//     appearance using a font from the form's default resources;
//   a note that does not print, blue, at (100, 300).
// The annotation rectangles have fractions, so a misread number shows.
std::string annotated_pdf();

// Every page of `in` on a sheet of its own size, through the PDF layer, as
// an engine would place it.
void impose_each_page(const std::string& in, const std::string& out);
// The same into `doc`, which can be asked afterwards what the job did.
void impose_each_page(pdf_document& doc, const std::string& in, const std::string& out);
// The form XObjects of `path`: data decoded, and whether a filter is named.
struct form_stream {
    std::string data;
    bool filtered = false;
};
std::vector<form_stream> form_streams(const std::string& path);

// What the viewers print while rendering every page of `path` at low
// resolution: poppler's pdftoppm, and MuPDF's mutool when it is installed
// (nullopt otherwise). Progress lines and those naming the file are left out.
struct viewer_output {
    std::string poppler;
    std::optional<std::string> mupdf;
};
viewer_output render_warnings(const std::string& path);
bool mupdf_installed();
// The full path of program `name` found on PATH; empty when it is not there.
std::string find_program(const std::string& name);
// The lines of `output` that are not among the lines of `input`.
std::vector<std::string> new_lines(const std::string& output, const std::string& input);
// The lines, each ending in a line break (for messages).
std::string joined_lines(const std::vector<std::string>& lines);

} // namespace test_support
