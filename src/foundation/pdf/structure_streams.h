// The streams the PDF library decodes on its own, outside any content read:
// cross-reference streams as it opens a file and object streams as it first
// reads an object stored in one. Their decoders are set up from their
// dictionaries as any stream's are, so a few bytes can ask for gigabytes
// before the file is even open; they are checked here first.
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/InputSource.hh>

#include <memory>

namespace pdf_detail {

// False when a cross-reference or object stream of `source` has decoders
// past decoder_budget. Stream dictionaries stand in plain text in the file
// (never inside an object stream, never encrypted), so they are found in
// one pass over its bytes, read in blocks; a dictionary that does not read
// as one is left to the library. A file whose last section is a table
// that names no other section or stream (most files of older writers) is
// not searched: the library decodes no stream of its own there. Leaves
// `source` at its start.
bool structure_streams_fit(const std::shared_ptr<InputSource>& source);

} // namespace pdf_detail
