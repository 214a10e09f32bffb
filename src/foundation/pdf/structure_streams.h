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

// What a file's cross-reference and object streams may decode to in all:
// a few megabytes, and more for a larger file, far beyond what writers
// compress such streams by.
std::uint64_t structure_budget(qpdf_offset_t file_size);

// Opens `source` in `q` (warnings suppressed) and answers false, leaving
// `q` not to be used, when a stream the library decodes on its own has
// decoders past decoder_budget or the file's such streams decode to more
// than structure_budget. The cross-reference streams are followed from
// startxref as the library follows them, before it reads them; the object
// streams its cross-reference entries name are checked once it has read
// those, before it reads any object, with what their dictionaries refer to
// read the library's way. Throws what processInputSource throws.
bool open_within_budget(QPDF& q, const std::shared_ptr<InputSource>& source);

} // namespace pdf_detail
