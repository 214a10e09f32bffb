#include "foundation/pdf/decode_budget.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pdf_detail {

namespace {

// What the library allocates, besides the rows of a predictor, for each kind
// of decoder: inflate's output buffer (64 KiB) with zlib's state and 32 KiB
// window; an LZW table at its largest (3,838 entries, each one byte longer
// than the one before at most); the filter objects of any other.
constexpr std::uint64_t flate_memory = 128u << 10;
constexpr std::uint64_t lzw_memory = 8u << 20;
constexpr std::uint64_t filter_memory = 1u << 10;

enum class kind { flate, lzw, ascii, run_length, dct, crypt };

std::optional<kind> kind_of(std::string name) {
    // the abbreviations the library also takes for stream filters
    if (name == "/AHx") name = "/ASCIIHexDecode";
    if (name == "/A85") name = "/ASCII85Decode";
    if (name == "/LZW") name = "/LZWDecode";
    if (name == "/Fl") name = "/FlateDecode";
    if (name == "/RL") name = "/RunLengthDecode";
    if (name == "/DCT") name = "/DCTDecode";
    if (name == "/FlateDecode") return kind::flate;
    if (name == "/LZWDecode") return kind::lzw;
    if (name == "/ASCIIHexDecode" || name == "/ASCII85Decode") return kind::ascii;
    if (name == "/RunLengthDecode") return kind::run_length;
    if (name == "/DCTDecode") return kind::dct;
    if (name == "/Crypt") return kind::crypt;
    return std::nullopt; // CCITT, JBIG2, JPX, unknown: never decoded
}

// An integer as the library takes it as an int: clamped.
int clamped(QPDFObjectHandle value) {
    return static_cast<int>(std::clamp<long long>(value.getIntValue(), INT_MIN, INT_MAX));
}

// A filter as the library sets it up from its parameters.
struct filter {
    kind type;
    int predictor = 1, columns = 0, colors = 1, bits = 8;
};

// False where the library's setDecodeParms refuses `parms`.
bool read_parms(filter& f, QPDFObjectHandle parms) {
    if (parms.isNull()) return true;
    if (f.type == kind::crypt) {
        if (!parms.isDictionary()) return true; // taken as empty
        const bool typed =
            parms.getKey("/Type").isNull() || parms.isDictionaryOfType("/CryptFilterDecodeParms");
        for (auto& [key, value] : parms.ditems())
            if (!value.isNull() && !((key == "/Type" || key == "/Name") && typed)) return false;
        return true;
    }
    if (f.type != kind::flate && f.type != kind::lzw) return false; // these take no parameters
    if (!parms.isDictionary()) return true;                         // taken as empty
    for (auto& [key, value] : parms.ditems()) {
        if (value.isNull()) continue;
        int* field = key == "/Predictor"          ? &f.predictor
                     : key == "/Columns"          ? &f.columns
                     : key == "/Colors"           ? &f.colors
                     : key == "/BitsPerComponent" ? &f.bits
                                                  : nullptr;
        if (field) {
            if (!value.isInteger()) return false; // a real among them too
            *field = clamped(value);
        } else if (key == "/EarlyChange" && f.type == kind::lzw) {
            if (!value.isInteger() || (value.getIntValue() != 0 && value.getIntValue() != 1)) return false;
        }
    }
    const int p = f.predictor;
    if (!(p == 1 || p == 2 || (p >= 10 && p <= 15))) return false;
    return p == 1 || f.columns != 0;
}

// The row of a predictor as the library works it out, in unsigned int
// arithmetic that wraps; nullopt where its decoder refuses to be built.
std::optional<std::uint64_t> row_bytes(const filter& f, bool png) {
    if (f.columns < 0 || f.colors < 0 || f.bits < 0) return std::nullopt; // not an unsigned int
    const auto columns = static_cast<unsigned>(f.columns), colors = static_cast<unsigned>(f.colors),
               bits = static_cast<unsigned>(f.bits);
    if (colors < 1) return std::nullopt;
    if (png ? !(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16) : (bits < 1 || bits > 64))
        return std::nullopt;
    const unsigned row = (columns * bits * colors + 7u) / 8u;
    if (row == 0 || row > UINT_MAX - 1) return std::nullopt;
    return row;
}

// `value` with what it refers to in place, in `scratch`; what lies deeper
// than decode parameters reach is left out. A value of a kind no filter
// takes is kept, so that the filter refuses it as the library does.
QPDFObjectHandle direct_copy(QPDFObjectHandle value, int depth = 0) {
    if (depth > 2) return QPDFObjectHandle::newNull();
    if (value.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle& item : value.getArrayAsVector()) copy.appendItem(direct_copy(item, depth + 1));
        return copy;
    }
    if (value.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (auto& [key, item] : value.ditems()) copy.replaceKey(key, direct_copy(item, depth + 1));
        return copy;
    }
    if (value.isName()) return QPDFObjectHandle::newName(value.getName());
    if (value.isInteger()) return QPDFObjectHandle::newInteger(value.getIntValue());
    if (value.isReal()) return QPDFObjectHandle::newReal(value.getRealValue());
    if (value.isBool()) return QPDFObjectHandle::newBool(value.getBoolValue());
    if (value.isString()) return QPDFObjectHandle::newString(value.getStringValue());
    // anything else (a stream) a filter takes as it takes a string: not
    // what it asks for, and not left out as null would be
    if (!value.isNull()) return QPDFObjectHandle::newString("");
    return QPDFObjectHandle::newNull();
}

// Counts what it is given, keeping it when asked; past the limit, stops
// the decoder.
class counting_sink : public Pipeline {
public:
    counting_sink(std::uint64_t& left, std::string* keep)
        : Pipeline("decoded size", nullptr), left_(left), keep_(keep) {}
    void write(unsigned char const* data, size_t len) override {
        if (len > left_) {
            over = true;
            throw std::length_error("decoded past the limit");
        }
        left_ -= len;
        if (!keep_) return;
        if (len == 1)
            keep_->push_back(static_cast<char>(data[0])); // a decoder writing a byte at a time
        else
            keep_->append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override {}
    bool over = false;

private:
    std::uint64_t& left_;
    std::string* keep_;
};

// Data held elsewhere, given to the library as a stream's.
class borrowed_data : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit borrowed_data(const std::string& data) : StreamDataProvider(false), data_(data) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        pipeline->write(reinterpret_cast<const unsigned char*>(data_.data()), data_.size());
        pipeline->finish();
    }

private:
    const std::string& data_;
};

// Keeps what it is given.
class string_sink : public Pipeline {
public:
    explicit string_sink(std::string& to) : Pipeline("stored data", nullptr), to_(to) {}
    void write(unsigned char const* data, size_t len) override {
        to_.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override {}

private:
    std::string& to_;
};

// Whether `dict` names one filter, Flate, and no parameters, as most object
// streams are stored.
bool plain_flate(QPDFObjectHandle dict) {
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (filter.isArray() && filter.getArrayNItems() == 1) filter = filter.getArrayItem(0);
    if (!filter.isName() || !(filter.getName() == "/FlateDecode" || filter.getName() == "/Fl")) return false;
    return dict.getKey("/DecodeParms").isNull();
}

// Such data inflated by one inflater a thread keeps, appended to `out`
// when given; the count inflated. A file can hold many thousands of such
// streams, each a few hundred bytes, and setting up the library's decoder
// for each costs more than the inflating. nullopt, `out` as it was, where
// the data meets an error, ends early or inflates past `left`: it is then
// decoded as the library decodes it, with what it does on each such fault.
std::optional<std::uint64_t> inflate_whole(const std::string& stored, std::uint64_t left, std::string* out) {
    struct inflater {
        z_stream z{};
        bool ready = false;
        unsigned char room[64 * 1024];
        ~inflater() {
            if (ready) inflateEnd(&z);
        }
    };
    thread_local inflater inf;
    if (!inf.ready) {
        if (inflateInit(&inf.z) != Z_OK) return std::nullopt;
        inf.ready = true;
    } else if (inflateReset(&inf.z) != Z_OK) {
        return std::nullopt;
    }
    if (stored.size() > UINT_MAX) return std::nullopt;
    z_stream& z = inf.z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
    z.avail_in = static_cast<uInt>(stored.size());
    const size_t before = out ? out->size() : 0;
    std::uint64_t made = 0;
    for (;;) {
        z.next_out = inf.room;
        z.avail_out = sizeof inf.room;
        const int result = inflate(&z, Z_NO_FLUSH);
        const size_t got = sizeof inf.room - z.avail_out;
        made += got;
        if (made > left || (result != Z_OK && result != Z_STREAM_END)) break;
        if (out) out->append(reinterpret_cast<const char*>(inf.room), got);
        if (result == Z_STREAM_END) return made; // what follows the end is let be, as the library lets it
        if (z.avail_in == 0 && z.avail_out != 0) break; // ends before its end
    }
    if (out) out->resize(before);
    return std::nullopt;
}

} // namespace

QPDFObjectHandle detached_copy(QPDFObjectHandle value) { return direct_copy(value); }

bool decodes_within(QPDFObjectHandle stream, std::uint64_t limit) {
    if (!stream.isStream() || !decoders_fit(stream)) return false;
    std::string stored; // as large as the input holds it
    string_sink keep(stored);
    bool decoding = false; // never: as stored, decrypted
    try {
        if (!stream.pipeStreamData(&keep, &decoding, 0, qpdf_dl_none, true, false)) return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return true;
    }
    std::uint64_t left = limit;
    return decode_within(stored, stream.getDict(), qpdf_dl_generalized, left);
}

bool decode_within(const std::string& stored, QPDFObjectHandle dict, qpdf_stream_decode_level_e level,
                   std::uint64_t& left, std::string* out, bool* whole, bool* filtered) {
    // room for what such data usually decodes to, as for a stream of the file
    if (out)
        out->reserve(static_cast<size_t>(
            std::min<std::uint64_t>({left, static_cast<std::uint64_t>(stored.size()) * 4, 1ull << 30})));
    if (level >= qpdf_dl_generalized && plain_flate(dict)) {
        if (const std::optional<std::uint64_t> made = inflate_whole(stored, left, out)) {
            left -= *made;
            if (whole) *whole = true;
            if (filtered) *filtered = true;
            return true;
        }
    }
    // One document and stream for every call of a thread: a file can hold
    // many thousands of small object streams, and making a document costs
    // more than decoding one of them.
    struct scratch_stream {
        QPDF document;
        QPDFObjectHandle stream;
        scratch_stream() {
            document.setSuppressWarnings(true);
            document.emptyPDF();
            stream = QPDFObjectHandle::newStream(&document);
        }
    };
    thread_local scratch_stream scratch;
    QPDFObjectHandle& copy = scratch.stream;
    // its warnings are let go, not kept from one call to the next
    struct forget_warnings {
        QPDF& document;
        ~forget_warnings() { document.getWarnings(); }
    } forget{scratch.document};
    // the data given as it is, not copied: it can be as large as the file
    copy.replaceStreamData(std::make_shared<borrowed_data>(stored), direct_copy(dict.getKey("/Filter")),
                           direct_copy(dict.getKey("/DecodeParms")));
    counting_sink count(left, out);
    bool applied = false, piped = false;
    try {
        piped = copy.pipeStreamData(&count, &applied, 0, level, true, false);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {}
    if (whole) *whole = piped && applied && !count.over;
    if (filtered) *filtered = applied;
    return !count.over;
}

bool decode_within(QPDFObjectHandle stream, qpdf_stream_decode_level_e level, std::uint64_t& left,
                   std::string* out, bool* whole) {
    if (out) {
        // Room for what such data usually decodes to, taken up as it is
        // written: growing by copies would move the data over and over.
        QPDFObjectHandle length = stream.getDict().getKey("/Length");
        const std::uint64_t stored = length.isInteger() && length.getIntValue() > 0
                                         ? static_cast<std::uint64_t>(length.getIntValue())
                                         : 0;
        const std::uint64_t guess = stored > (1ull << 40) ? left : stored * 4;
        out->reserve(static_cast<size_t>(std::min<std::uint64_t>({left, guess, 1ull << 30})));
    }
    counting_sink count(left, out);
    bool filtered = false, piped = false;
    try {
        piped = stream.pipeStreamData(&count, &filtered, 0, level, true, false);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {}
    if (whole) *whole = piped && filtered && !count.over;
    return !count.over;
}

std::uint64_t decoder_memory(QPDFObjectHandle stream) {
    return stream.isStream() ? decoder_memory(stream.getDict(), qpdf_dl_generalized) : 0;
}

std::uint64_t decoder_memory(QPDFObjectHandle dict, qpdf_stream_decode_level_e level) {
    if (!dict.isDictionary()) return 0;
    QPDFObjectHandle names = dict.getKey("/Filter");
    std::vector<QPDFObjectHandle> listed;
    if (names.isName())
        listed.push_back(names);
    else if (names.isArray())
        listed = names.getArrayAsVector();
    else if (!names.isNull())
        return 0;
    std::vector<filter> chain;
    for (QPDFObjectHandle& name : listed) {
        if (!name.isName()) return 0;
        const auto type = kind_of(name.getName());
        if (!type) return 0;
        chain.push_back({*type});
    }
    // One parameter dictionary for every filter unless an array (an empty
    // one is none) gives each its own, one to a filter.
    QPDFObjectHandle parms = dict.getKey("/DecodeParms");
    if (parms.isArray() && parms.getArrayNItems() == 0) parms = QPDFObjectHandle::newNull();
    if (parms.isArray() && static_cast<size_t>(parms.getArrayNItems()) != chain.size() && !chain.empty())
        return 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        QPDFObjectHandle own = parms.isArray() ? parms.getArrayItem(static_cast<int>(i)) : parms;
        if (!read_parms(chain[i], own)) return 0;
        // decoded only at a higher level
        if (chain[i].type == kind::run_length && level < qpdf_dl_specialized) return 0;
        if (chain[i].type == kind::dct) return 0; // only at the level that decodes lossy images
    }
    // The decoders are built from the last filter to the first; one that
    // cannot be built stops the rest, after those built before it.
    std::uint64_t total = filter_memory * chain.size();
    for (auto f = chain.rbegin(); f != chain.rend(); ++f) {
        if (f->type == kind::flate || f->type == kind::lzw) {
            if (f->predictor >= 10) {
                const auto row = row_bytes(*f, true);
                if (!row) return total;
                total += 2 * (*row + 1); // the row and the one above it
            } else if (f->predictor == 2) {
                const auto row = row_bytes(*f, false);
                if (!row) return total;
                // the row, and a sample of each colour of the row's first
                // pixel kept as it is read (a vector that may double)
                const std::uint64_t samples = std::min<std::uint64_t>(
                    static_cast<unsigned>(f->colors), *row * 8 / static_cast<unsigned>(f->bits) + 1);
                total += *row + 16 * samples;
            }
            total += f->type == kind::flate ? flate_memory : lzw_memory;
        }
    }
    return total;
}

} // namespace pdf_detail
