// The ASCII encodings of stream data (ASCII85, ASCIIHex): producers put them
// in front of a binary filter to keep a file printable, at a quarter or twice
// the size more. The writer takes them off when it copies a stream.
#pragma once

#include <string>
#include <string_view>

namespace pdf_detail {

// True for /ASCII85Decode, /ASCIIHexDecode and their short names /A85, /AHx.
bool is_ascii_filter(std::string_view name);
// Appends `data` decoded by the ASCII filter `name` to `out`; false when the
// data is not valid for it (then `out` holds part of it).
bool decode_ascii(std::string_view name, std::string_view data, std::string& out);

} // namespace pdf_detail
