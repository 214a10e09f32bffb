// What decoding a stream costs in memory before its data counts. The PDF
// library builds the decoders of a stream's whole filter chain before it
// decodes a byte, and a predictor's decoder sets aside its rows then, sized
// by /DecodeParms: a few bytes of a dictionary can ask for gigabytes, once
// for each filter of the chain. Every reader of content asks here first and
// treats a stream past the budget as one it cannot read.
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <string>

namespace pdf_detail {

// The bytes the PDF library allocates for the decoders of `stream` when its
// data is piped at qpdf_dl_generalized (the level content is read at here):
// for each filter of the chain as the library reads /Filter and
// /DecodeParms, its buffers, a predictor's rows and an LZW table at their
// largest. 0 when the library would not decode the stream (a filter it does
// not know or only decodes at a higher level, parameters it refuses); up to
// the filter it could not set up when one fails. Asks nothing that makes the
// library record a warning.
std::uint64_t decoder_memory(QPDFObjectHandle stream);

// The same for a stream whose dictionary is `dict`, its data piped at
// `level` (the library reads its own cross-reference and object streams at
// qpdf_dl_specialized, which also runs run-length decoding).
std::uint64_t decoder_memory(QPDFObjectHandle dict, qpdf_stream_decode_level_e level);

// Decoders past this are not set up: far beyond any real content stream's
// (a predictor row of content is a few kilobytes), and a bound on what a
// hostile one costs however many filters it chains.
constexpr std::uint64_t decoder_budget = 64ull << 20;

inline bool decoders_fit(QPDFObjectHandle stream) { return decoder_memory(stream) <= decoder_budget; }

// Whether `stream` decodes to no more than `limit` bytes, stopping there;
// worked out from its data as stored, decoded by its filters alone. A
// stream that cannot be decoded is left to its reader.
bool decodes_within(QPDFObjectHandle stream, std::uint64_t limit);

// Decodes `stored` by the /Filter and /DecodeParms of `dict` at `level`,
// appending to `out` when given; false once it has decoded more than `left`
// bytes, which it lowers by what it decoded. Data that cannot be decoded
// counts as far as it went. Warnings on the scratch copy stay silent.
// `whole`, when given, tells whether every filter was applied without an
// error; `filtered`, whether the library could set up the filters at all.
bool decode_within(const std::string& stored, QPDFObjectHandle dict, qpdf_stream_decode_level_e level,
                   std::uint64_t& left, std::string* out = nullptr, bool* whole = nullptr,
                   bool* filtered = nullptr);

// The same for a stream of the file, read from the file and decoded in one
// pass, its data as stored never held; `whole`, when given, tells whether
// every filter was applied and the data decoded without an error.
bool decode_within(QPDFObjectHandle stream, qpdf_stream_decode_level_e level, std::uint64_t& left,
                   std::string* out = nullptr, bool* whole = nullptr);

// A copy of `value` owned by no document: what it refers to put in place,
// as deep as decode parameters reach, and null below. Decoding by
// decode_within reads a stream's /Filter and /DecodeParms so.
QPDFObjectHandle detached_copy(QPDFObjectHandle value);

// Content the library holds whole before it passes it on (the appearance
// of a form field it draws the value into, through a token filter that
// keeps all it is given until the end, so that a reader counting what comes
// out counts too late) is counted beforehand, by decodes_within, against
// this: such an appearance holds a line or a few of text.
constexpr std::uint64_t held_content_budget = 16ull << 20;

} // namespace pdf_detail
