// The streams the PDF library decodes on its own, outside any content read:
// cross-reference streams as it opens a file and object streams as it first
// reads an object stored in one. Their decoders are set up from their
// dictionaries as any stream's are, and their data is held whole once
// decoded, so a few bytes can ask for gigabytes before the file is even
// open; they are checked here first, found as the library finds them.
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>

#include <cstdint>
#include <memory>

namespace pdf_detail {

// What reading a file's cross-reference and object streams may cost. Bytes:
// what they decode to, and what of it is read, in all: a few megabytes, and
// as much more as the most a Flate layer expands the file by. Memory: what
// the library holds once it has read them (an entry of its table for each
// cross-reference entry, a parsed object for each token of an object stream,
// a few hundred bytes each), measured against the library's own, in a budget
// that grows with the file beyond what writers compress alike objects by.
std::uint64_t structure_decode_budget(qpdf_offset_t file_size);
std::uint64_t structure_memory_budget(qpdf_offset_t file_size);

// What the check found a file's structure streams to cost.
struct structure_costs {
    std::uint64_t held = 0; // the most the library holds of them at once, in bytes
    std::uint64_t past = 0; // refused for cost: the budget it went past, in bytes; else 0
};

// Opens `source` in `q` (warnings suppressed) and answers false, leaving
// `q` not to be used, when a stream the library decodes on its own has
// decoders past decoder_budget, or the file's such streams decode to more
// than structure_decode_budget or make the library hold more than
// structure_memory_budget (`found->past` then says which budget), or when
// the library could not read them as it is asked to. The cross-reference
// streams are followed from startxref as the library follows them, before it
// reads them; the object streams its cross-reference entries name are
// checked once it has read those, before it reads any object, with what
// their dictionaries refer to read the library's way. Throws what
// processInputSource throws.
bool open_within_budget(QPDF& q, const std::shared_ptr<InputSource>& source,
                        structure_costs* found = nullptr);

} // namespace pdf_detail
