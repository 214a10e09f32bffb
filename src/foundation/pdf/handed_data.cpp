/*
 * Hands the PDF library an object stream's decoded data through a stream data provider. The first
 * call writes the kept bytes and, when the stored form can be had again, records their size and
 * CRC-32 and lets them go. Each later call decodes the stored bytes again, from the file or the
 * kept copy, within that size, and writes them only when size and checksum both match.
 * decode_again puts the file position back where it found it.
 */
#include "foundation/pdf/handed_data.h"

#include "foundation/pdf/decode_budget.h"

#include <qpdf/Pipeline.hh>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace pdf_detail {

// The filters are kept as unparsed text, and decode_again parses them back into a dictionary.
stored_data data_as_stored(QPDFObjectHandle dict, qpdf_offset_t start, std::size_t length, std::string data) {
    return {start, length, detached_copy(dict.getKey("/Filter")).unparse(),
            detached_copy(dict.getKey("/DecodeParms")).unparse(), std::move(data)};
}

decoded_data::decoded_data(std::string data) : StreamDataProvider(true), data_(std::move(data)) {}

decoded_data::decoded_data(std::string data, std::shared_ptr<InputSource> in, stored_data stored)
    : StreamDataProvider(true), data_(std::move(data)), again_(true), in_(std::move(in)),
      stored_(std::move(stored)) {}

bool decoded_data::provideStreamData(QPDFObjGen const&, Pipeline* pipeline, bool, bool) {
    // Without `again_`, every call writes `data_` as it was kept.
    if (!given_ || !again_) {
        pipeline->write(reinterpret_cast<const unsigned char*>(data_.data()), data_.size());
        pipeline->finish();
        given_ = true;
        if (again_) {
            // Size and checksum are taken before `data_` is let go, since later decodes are
            // compared against them.
            given_size_ = data_.size();
            given_check_ = crc32_z(0, reinterpret_cast<const Bytef*>(data_.data()), data_.size());
            std::string().swap(data_); // assigning would keep the room
        }
        return true;
    }
    std::string again;
    if (!decode_again(again)) return false;
    // the file changed meanwhile: an error, not other data
    if (again.size() != given_size_ ||
        crc32_z(0, reinterpret_cast<const Bytef*>(again.data()), again.size()) != given_check_)
        return false;
    pipeline->write(reinterpret_cast<const unsigned char*>(again.data()), again.size());
    pipeline->finish();
    return true;
}

// Fills `decoded` and reports whether the decode counts; provideStreamData writes nothing when it
// returns false.
bool decoded_data::decode_again(std::string& decoded) {
    std::string read;
    if (in_) {
        read.resize(stored_.length);
        const qpdf_offset_t was = in_->tell();
        try {
            in_->seek(stored_.start, SEEK_SET);
            // A short read leaves fewer bytes, which then fail to decode whole or fail the size
            // check.
            read.resize(in_->read(read.data(), read.size()));
        } catch (const std::runtime_error&) {
            read.clear();
        }
        // This runs after a caught read error too, so the library's own reads go on from where
        // they were.
        in_->seek(was, SEEK_SET);
    }
    const std::string& data = in_ ? read : stored_.data;
    QPDFObjectHandle filters = QPDFObjectHandle::newDictionary();
    filters.replaceKey("/Filter", QPDFObjectHandle::parse(stored_.filter));
    filters.replaceKey("/DecodeParms", QPDFObjectHandle::parse(stored_.parms));
    // no more than was given: a file changed meanwhile may decode to far more
    std::uint64_t left = given_size_;
    // Stays false when decoding failed or stopped at `left`, so a longer result is never taken.
    bool whole = false;
    decode_within(data, filters, qpdf_dl_specialized, left, &decoded, &whole);
    return whole;
}

} // namespace pdf_detail
