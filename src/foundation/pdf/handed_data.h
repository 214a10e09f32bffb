// An object stream's data as the structure check hands it to the PDF
// library once it has decoded it, so that the library does not decode it a
// second time.
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/InputSource.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pdf_detail {

// Where an object stream's data lies in the file, and the /Filter and
// /DecodeParms it was decoded by, written out: as text they take no room of
// their own (the usual "/FlateDecode" and "null" fit in the string itself),
// where objects would take a few hundred bytes for each of many thousand
// streams.
struct stored_data {
    qpdf_offset_t start = 0;
    std::size_t length = 0;
    std::string filter, parms;
    std::string data; // where not read from the file: the data as stored, decrypted
};

// The data at `start`, `length` bytes long (or `data`), decoded by the
// /Filter and /DecodeParms of `dict`.
stored_data data_as_stored(QPDFObjectHandle dict, qpdf_offset_t start, std::size_t length,
                           std::string data = {});

// An object stream's data, decoded. Where the data as stored can be had
// again (from the file, or kept decrypted where it is smaller), it is given
// to the library once, as the library reads the objects the stream holds,
// and let go then, as the library lets go of what it decodes itself; asked
// again (by whatever reads the stream itself: a page drawing it, a copy of
// it), it is decoded again from that, and gives an error unless that is
// what was given.
class decoded_data : public QPDFObjectHandle::StreamDataProvider {
public:
    // Kept, and given each time.
    explicit decoded_data(std::string data);
    // `in`: the file the data as stored is read from again; without it,
    // `stored` holds that data.
    decoded_data(std::string data, std::shared_ptr<InputSource> in, stored_data stored);

    bool provideStreamData(QPDFObjGen const&, Pipeline* pipeline, bool, bool) override;

private:
    bool decode_again(std::string& decoded);

    std::string data_;
    bool given_ = false, again_ = false;
    std::size_t given_size_ = 0;    // what was given: its size
    std::uint32_t given_check_ = 0; // and its CRC-32
    std::shared_ptr<InputSource> in_;
    stored_data stored_;
};

} // namespace pdf_detail
