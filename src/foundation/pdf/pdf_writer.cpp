#include "foundation/pdf/pdf_writer.h"

#include "foundation/pdf/ascii_filters.h"
#include "foundation/pdf/temp_file_guard.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace pdf_detail {

// ---- compression ----------------------------------------------------------------

struct deflater::state {
    z_stream z{};
    // Positions of three-byte sequences in the short data being compressed,
    // by hash, each tagged with the run it belongs to so that nothing needs
    // clearing between runs.
    std::vector<uint32_t> recent = std::vector<uint32_t>(1u << 12, 0);
    uint32_t run = 0;
    // The position before each one with the same hash (none: no_position).
    std::vector<uint16_t> before = std::vector<uint16_t>(small_data + 1);
};

deflater::deflater() : z_(std::make_unique<state>()) {
    if (deflateInit(&z_->z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
}

deflater::~deflater() { deflateEnd(&z_->z); }

namespace {

// Bits of a deflate stream, first bit lowest, into room made beforehand.
class bit_writer {
public:
    explicit bit_writer(char* to) : to_(to) {}
    void bits(uint32_t value, int count) {
        acc_ |= static_cast<uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            *to_++ = static_cast<char>(acc_ & 0xff);
            acc_ >>= 8;
            filled_ -= 8;
        }
    }
    char* finish() {
        if (filled_ > 0) *to_++ = static_cast<char>(acc_ & 0xff);
        acc_ = 0;
        filled_ = 0;
        return to_;
    }

private:
    char* to_;
    uint64_t acc_ = 0;
    int filled_ = 0;
};

// The fixed Huffman codes, bits reversed as they are sent.
struct fixed_code {
    uint16_t bits;
    uint8_t length;
};

fixed_code reversed(uint32_t code, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
    return {static_cast<uint16_t>(r), static_cast<uint8_t>(length)};
}

struct fixed_codes {
    fixed_code literal[288], distance[30];
    fixed_codes() {
        for (unsigned s = 0; s < 288; ++s)
            literal[s] = s < 144   ? reversed(0x30 + s, 8)
                         : s < 256 ? reversed(0x190 + s - 144, 9)
                         : s < 280 ? reversed(s - 256, 7)
                                   : reversed(0xc0 + s - 280, 8);
        for (unsigned d = 0; d < 30; ++d) distance[d] = reversed(d, 5);
    }
};

const fixed_codes& codes() {
    static const fixed_codes made;
    return made;
}

void fixed_literal(bit_writer& w, unsigned symbol) {
    const fixed_code c = codes().literal[symbol];
    w.bits(c.bits, c.length);
}

const uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t distance_base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void send_match(bit_writer& w, unsigned length, unsigned distance) {
    int l = 28;
    while (length_base[l] > length) --l;
    fixed_literal(w, 257 + static_cast<unsigned>(l));
    if (length_extra[l]) w.bits(length - length_base[l], length_extra[l]);
    int d = 29;
    while (distance_base[d] > distance) --d;
    const fixed_code c = codes().distance[d];
    w.bits(c.bits, c.length);
    if (distance_extra[d]) w.bits(distance - distance_base[d], distance_extra[d]);
}

} // namespace

// Short data (a sheet's few hundred bytes of content) is compressed here, in
// one block of the fixed codes with greedy matching: zlib spends far longer
// setting up and choosing its code tables than compressing so little.
void deflater::compress_short(std::string_view data, std::string& out) {
    state& z = *z_;
    if (++z.run == (1u << 19)) { // the tags wrap: forget every position
        std::fill(z.recent.begin(), z.recent.end(), 0);
        z.run = 1;
    }
    const uint32_t tag = z.run << 13;
    // At most 9 bits a byte, and the header, the end and the check.
    const size_t start = out.size();
    out.resize(start + data.size() * 9 / 8 + 16);
    out[start] = '\x78';     // deflate, 32 KB window
    out[start + 1] = '\x01'; // no dictionary, fastest, check bits
    bit_writer w(out.data() + start + 2);
    w.bits(1, 1); // the last block
    w.bits(1, 2); // fixed codes
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const size_t n = data.size();
    constexpr uint16_t no_position = 0xffff;
    auto insert = [&](size_t k) {
        const uint32_t h = ((p[k] << 8) ^ (p[k + 1] << 4) ^ p[k + 2]) & 0xfffu;
        const uint32_t seen = z.recent[h];
        z.before[k] = (seen & ~0x1fffu) == tag ? static_cast<uint16_t>(seen & 0x1fffu) : no_position;
        z.recent[h] = tag | static_cast<uint32_t>(k);
    };
    // The longest earlier match for position k (inserted), over a few candidates.
    auto longest = [&](size_t k, unsigned& distance) {
        unsigned best = 0;
        const size_t limit = std::min<size_t>(258, n - k);
        uint16_t from = z.before[k];
        for (int tries = 0; tries < 8 && from != no_position && best < limit;
             ++tries, from = z.before[from]) {
            // Only a candidate that agrees at the byte past the best so far can beat it.
            if (best && p[from + best] != p[k + best]) continue;
            unsigned len = 0;
            while (len < limit && p[from + len] == p[k + len]) ++len;
            if (len > best) best = len, distance = static_cast<unsigned>(k - from);
        }
        return best >= 3 ? best : 0u;
    };
    size_t inserted = 0; // positions before this one are in the hash chains
    auto insert_upto = [&](size_t k) {
        for (; inserted <= k && inserted + 3 <= n; ++inserted) insert(inserted);
    };
    size_t i = 0;
    while (i < n) {
        unsigned distance = 0, best = 0;
        if (i + 3 <= n) {
            insert_upto(i);
            best = longest(i, distance);
        }
        if (best && best < 32 && i + 4 <= n) {
            // One step later may match longer: then this byte goes as a literal.
            insert_upto(i + 1);
            unsigned later_distance = 0;
            if (longest(i + 1, later_distance) > best) best = 0;
        }
        if (best) {
            send_match(w, best, distance);
            i += best;
        } else {
            fixed_literal(w, p[i]);
            ++i;
        }
    }
    fixed_literal(w, 256);
    char* end = w.finish();
    const uLong check =
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(n));
    for (int shift = 24; shift >= 0; shift -= 8) *end++ = static_cast<char>((check >> shift) & 0xff);
    out.resize(static_cast<size_t>(end - out.data()));
}

void deflater::compress(std::string_view data, std::string& out) {
    if (data.size() <= small_data) {
        compress_short(data, out);
        return;
    }
    start(out);
    feed(data);
    end();
}

void deflater::start(std::string& out) {
    deflateReset(&z_->z);
    out_ = &out;
    used_ = out.size();
}

void deflater::end() {
    pump({}, true);
    out_->resize(used_);
    out_ = nullptr;
}

void deflater::pump(std::string_view data, bool finish) {
    z_stream& z = z_->z;
    std::string& out = *out_;
    const char* in = data.data();
    size_t left = data.size();
    z.avail_in = 0;
    for (;;) {
        if (z.avail_in == 0 && left > 0) {
            const size_t take = std::min<size_t>(left, 1u << 30);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
            z.avail_in = static_cast<uInt>(take);
            in += take;
            left -= take;
        }
        if (!finish && z.avail_in == 0) return;
        if (out.size() - used_ < 1024) out.resize(std::max(used_ + 4096, out.size() / 2 * 3));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + used_);
        z.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - used_, 1u << 30));
        const uInt room = z.avail_out;
        const int result = deflate(&z, finish && left == 0 ? Z_FINISH : Z_NO_FLUSH);
        used_ += room - z.avail_out;
        if (result == Z_STREAM_END) return;
        if (result != Z_OK && result != Z_BUF_ERROR) throw std::runtime_error("compression failed");
    }
}

// ---- text -------------------------------------------------------------------------

namespace {

void append_integer(std::string& out, long long v) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

} // namespace

void append_hex(std::string& out, unsigned value, int digits, hex_case letters) {
    const char* hex = letters == hex_case::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hex[(value >> shift) & 15];
}

std::string reference(int number) {
    std::string text;
    append_integer(text, number);
    return text + " 0 R";
}

namespace {

// A name as PDF text: delimiters, '#' and bytes outside the printable range
// written as #xx.
void append_name(std::string& out, const std::string& name) {
    if (name.empty()) return;
    out += name[0];
    for (size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == 0) {
            out += '#'; // the library's mark of a '#' not followed by two hex digits
        } else if (c < 33 || c > 126 || std::strchr("#()<>[]{}/%", c)) {
            out += '#';
            append_hex(out, c, 2, hex_case::lower);
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Appends what a stream's data pipes to it.
class string_sink : public Pipeline {
public:
    explicit string_sink(std::string& to) : Pipeline("stream data", nullptr), to_(to) {}
    void write(unsigned char const* data, size_t len) override {
        to_.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override {}

private:
    std::string& to_;
};

int byte_width(unsigned long long v) {
    int n = 1;
    while (v >>= 8) ++n;
    return n;
}

} // namespace

// ---- the file -----------------------------------------------------------------------

pdf_writer::pdf_writer(std::string target) : target_(std::move(target)) {
    xref_.resize(3); // the free list head, the catalog, the page tree
    out_ = make_temp_file(target_);
    if (out_.fd < 0) {
        fail(std::strerror(out_.error));
        return;
    }
    // A constructor that throws runs no destructor: the file goes here.
    try {
        if (writer_setup_seam) writer_setup_seam();
        write_bytes("%PDF-1.5\n%\xbf\xf7\xa2\xfe\n");
    } catch (...) {
        remove_temp();
        throw;
    }
}

pdf_writer::~pdf_writer() {
    if (!finished_) remove_temp(); // once in place, the name is no longer ours to remove
}

void pdf_writer::remove_temp() { remove_temp_file(out_); }

void pdf_writer::fail(const std::string& why) {
    if (error_.empty()) error_ = why.empty() ? "write error" : why;
    buffer_.clear();
}

void pdf_writer::write_bytes(std::string_view data) {
    // Room for many small objects per system call; held for the whole job,
    // so it is reserved at its size once rather than grown by doubling.
    const size_t buffered = 64 * 1024;
    written_crc_ = crc32_z(written_crc_, reinterpret_cast<const Bytef*>(data.data()), data.size());
    offset_ += data.size();
    if (failed()) return;
    if (buffer_.size() + data.size() > buffered) flush();
    if (data.size() >= buffered) {
        write_all(data); // a large stream goes straight to the file, not through a copy
        return;
    }
    if (buffer_.capacity() < buffered) buffer_.reserve(buffered);
    buffer_.append(data);
}

void pdf_writer::flush() {
    write_all(buffer_);
    buffer_.clear();
}

void pdf_writer::write_all(std::string_view data) {
    size_t done = 0;
    while (!failed() && done < data.size()) {
        const ssize_t n = ::write(out_.fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? std::strerror(errno) : "nothing could be written");
            return;
        }
        done += static_cast<size_t>(n);
    }
}

int pdf_writer::new_number() {
    xref_.emplace_back();
    return static_cast<int>(xref_.size() - 1);
}

void pdf_writer::need_version(const std::string& version) {
    // The versions there are, as headers write them; they sort as text.
    static const char* const real[] = {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "2.0"};
    if (std::find(std::begin(real), std::end(real), version) != std::end(real) && version > version_)
        version_ = version;
}

// ---- objects ----------------------------------------------------------------------------

void pdf_writer::start_object(int number) {
    xref_[static_cast<size_t>(number)] = {1, offset_, 0};
    std::string head;
    append_integer(head, number);
    head += " 0 obj\n";
    write_bytes(head);
}

void pdf_writer::put_object(int number, std::string_view text) {
    objstm_index_.emplace_back(number, objstm_text_.size());
    objstm_text_.append(text);
    objstm_text_ += '\n';
    if (objstm_index_.size() >= 100) flush_object_stream();
}

void pdf_writer::put_dictionary(int number, std::string_view body) {
    std::string text = "<< ";
    text.append(body);
    text += " >>";
    put_object(number, text);
}

void pdf_writer::put_encoded_stream(int number, std::string_view entries, std::string_view data) {
    start_object(number);
    std::string dict = "<< ";
    dict.append(entries);
    if (!entries.empty()) dict += ' ';
    dict += "/Length ";
    append_integer(dict, static_cast<long long>(data.size()));
    dict += " >>\nstream\n";
    write_bytes(dict);
    write_bytes(data);
    write_bytes("\nendstream\nendobj\n");
}

void pdf_writer::put_stream(int number, std::string_view entries, std::string_view data) {
    if (data.empty()) {
        // unfiltered: a filter over no data reads as a damaged stream to some readers
        put_encoded_stream(number, entries, data);
        return;
    }
    std::string packed;
    zip_.compress(data, packed);
    std::string with_filter(entries);
    with_filter += " /Filter /FlateDecode";
    put_encoded_stream(number, with_filter, packed);
}

void pdf_writer::flush_object_stream() {
    if (objstm_index_.empty()) return;
    const int number = new_number();
    std::string head;
    for (const auto& [n, at] : objstm_index_) {
        append_integer(head, n);
        head += ' ';
        append_integer(head, static_cast<long long>(at));
        head += ' ';
    }
    std::string entries = "/Type /ObjStm /N ";
    append_integer(entries, static_cast<long long>(objstm_index_.size()));
    entries += " /First ";
    append_integer(entries, static_cast<long long>(head.size()));
    head += objstm_text_;
    for (size_t i = 0; i < objstm_index_.size(); ++i)
        xref_[static_cast<size_t>(objstm_index_[i].first)] = {2, static_cast<unsigned long long>(number),
                                                              static_cast<unsigned>(i)};
    objstm_text_.clear();
    objstm_index_.clear();
    put_stream(number, entries, head);
}

// ---- copies of input objects --------------------------------------------------------------

pdf_writer::source_key pdf_writer::key_of(QPDFObjectHandle object) {
    const QPDFObjGen og = object.getObjGen();
    return {object.getOwningQPDF(), og.getObj(), og.getGen()};
}

int pdf_writer::number_of(QPDFObjectHandle object) {
    const source_key key = key_of(object);
    auto [it, added] = copies_.emplace(key, plain_copy{0, true});
    if (added) {
        it->second.number = new_number();
        if (recording_) added_.push_back(key);
    }
    return it->second.number;
}

namespace {

using names_in = pdf_writer::names_in;

// What an object is as content, for where it finds its names.
enum class content_kind {
    other,
    with_resources,     // a form, tiling pattern or Type 3 font with resources of its own
    resourceless,       // a form or tiling pattern without: it takes what draws it's
    resourceless_type3, // its glyphs take the page's
};

content_kind kind_of(QPDFObjectHandle value) {
    if (value.isStream()) {
        QPDFObjectHandle dict = value.getDict();
        QPDFObjectHandle pattern = dict.getKey("/PatternType");
        if (!dict.getKey("/Subtype").isNameAndEquals("/Form") &&
            !(pattern.isInteger() && pattern.getIntValue() == 1))
            return content_kind::other;
        return dict.getKey("/Resources").isDictionary() ? content_kind::with_resources
                                                        : content_kind::resourceless;
    }
    if (value.isDictionary() && value.getKey("/Subtype").isNameAndEquals("/Type3") &&
        value.getKey("/CharProcs").isDictionary())
        return value.getKey("/Resources").isDictionary() ? content_kind::with_resources
                                                         : content_kind::resourceless_type3;
    return content_kind::other;
}

// Where what content of `kind`, drawn in `context`, refers to is drawn:
// content with resources draws with its own names, and a Type 3 font
// without resources draws only through its glyphs' names.
names_in inner_context(content_kind kind, names_in context) {
    return kind == content_kind::with_resources || kind == content_kind::resourceless_type3 ? names_in::drawer
                                                                                            : context;
}

// The context that matters for `value` drawn in `context`: content with
// resources, or a Type 3 font without, draws alike wherever it is drawn,
// and is copied once for both.
names_in own_context(QPDFObjectHandle value, names_in context) {
    if (context == names_in::drawer) return context;
    const content_kind kind = kind_of(value);
    return kind == content_kind::with_resources || kind == content_kind::resourceless_type3 ? names_in::drawer
                                                                                            : context;
}

// Where the entry `key` of `dict` draws: a soft mask's group without
// resources is drawn, by Ghostscript at least, with the page's resources
// wherever the mask is set, so on the sheet it takes the page's names.
names_in entry_context(QPDFObjectHandle dict, const std::string& key, names_in inner) {
    if (key != "/G" || !dict.isDictionary()) return inner;
    QPDFObjectHandle s = dict.getKey("/S");
    return s.isNameAndEquals("/Luminosity") || s.isNameAndEquals("/Alpha") ? names_in::page : inner;
}

} // namespace

void pdf_writer::stop_at(const QPDF* input, std::shared_ptr<const std::vector<QPDFObjGen>> objects) {
    stops_.emplace(input, std::move(objects));
}

// The page tree, its pages and the catalog: a placed page is a form of its
// own, and another page or the document it belongs to is not part of it.
bool pdf_writer::outside_a_page(QPDFObjectHandle value) const {
    const source_key key = key_of(value);
    auto it = stops_.find(key.owner);
    return it != stops_.end() && it->second &&
           std::binary_search(it->second->begin(), it->second->end(), QPDFObjGen(key.id, key.gen));
}

// Where copies stop (a reference becomes null), and the walk for names too.
bool pdf_writer::stops(QPDFObjectHandle value) { return value.isNull() || outside_a_page(value); }

int pdf_writer::reference_number(QPDFObjectHandle value, names_in drawn_in) {
    const source_key key = key_of(value);
    auto it = copies_.find(key);
    if (it != copies_.end() && (it->second.everywhere || drawn_in == names_in::drawer))
        return it->second.number;
    if (it == copies_.end() && stops(value)) {
        copies_.emplace(key, plain_copy{0, true});
        if (recording_) added_.push_back(key);
        return 0;
    }
    const names_in context = own_context(value, drawn_in);
    const page_names::set set = names_index(value, context);
    if (set != page_names::no_names) {
        // Drawn from the page, it is copied as drawn from what draws it
        // unless it reaches content that takes its names from the page.
        const bool apart = context == names_in::page && page_bound_.count(key) == 0;
        return page_copy(key, value, apart ? names_in::drawer : context, set);
    }
    // Copied once: its copy says so from here on. None drawn from the page
    // is none drawn from what draws it.
    const bool everywhere = drawn_in == names_in::page;
    names_.erase({key, names_in::drawer});
    if (everywhere) names_.erase({key, names_in::page});
    if (it != copies_.end()) {
        it->second.everywhere = true;
        return it->second.number;
    }
    const int number = new_number();
    pending_.push_back({value, number, context, {}});
    copies_.emplace(key, plain_copy{number, everywhere});
    if (recording_) added_.push_back(key);
    return number;
}

void pdf_writer::set_page_resources(QPDFObjectHandle resources) { walk_.set_page(resources); }

std::optional<page_names::set> pdf_writer::settled_names(const source_key& key, names_in context) const {
    if (auto known = names_.find({key, context}); known != names_.end()) return known->second;
    // Copied once, or made null: no names.
    if (auto copied = copies_.find(key);
        copied != copies_.end() && (copied->second.everywhere || context == names_in::drawer))
        return page_names::no_names;
    return std::nullopt;
}

page_names::set pdf_writer::glyph_names(QPDFObjectHandle font) {
    std::vector<page_names::set> all;
    for (auto& [glyph, proc] : font.getKey("/CharProcs").ditems()) {
        all.push_back(walk_.in_content(proc));
        if (all.back() == page_names::all_names) break;
    }
    return walk_.join(std::move(all));
}

void pdf_writer::parts_of(QPDFObjectHandle value, names_in context,
                          std::vector<std::pair<QPDFObjectHandle, names_in>>& refs,
                          std::vector<page_names::set>& names) {
    const content_kind kind = kind_of(value);
    if (kind == content_kind::resourceless_type3)
        names.push_back(glyph_names(value));
    else if (kind == content_kind::resourceless && context == names_in::page)
        names.push_back(walk_.in_content(value));
    const names_in inner = inner_context(kind, context);
    // A number or a name (a stream's /Length, say) leads nowhere and is left out.
    const auto part = [&](QPDFObjectHandle item, names_in drawn_in) {
        if (item.isIndirect()) {
            if (item.isDictionary() || item.isArray() || item.isStream())
                refs.emplace_back(item, own_context(item, drawn_in));
        } else if (item.isDictionary() || item.isArray()) {
            parts_of(item, drawn_in, refs, names);
        }
    };
    if (value.isStream()) {
        for (auto& [key, item] : value.getDict().ditems()) part(item, inner);
    } else if (value.isDictionary()) {
        for (auto& [key, item] : value.ditems()) part(item, entry_context(value, key, inner));
    } else if (value.isArray()) {
        for (QPDFObjectHandle item : value.aitems()) part(item, inner);
    }
}

page_names::set pdf_writer::names_index(QPDFObjectHandle object, names_in drawn_in) {
    const names_in context = own_context(object, drawn_in);
    if (auto known = settled_names(key_of(object), context)) return *known;
    // A depth-first walk of what it refers to, without recursion (chains of
    // objects may be long); objects that refer to each other (strongly
    // connected, found as Tarjan does) share the union of their names.
    using walk_key = std::pair<source_key, names_in>;
    struct node {
        walk_key key;
        size_t low;
        bool on_stack = true;
        std::vector<page_names::set> names; // to be joined
        bool reaches = false;               // content without resources, drawn from the page
    };
    struct frame {
        size_t node;
        std::vector<std::pair<QPDFObjectHandle, names_in>> next;
        size_t at = 0;
    };
    std::vector<node> nodes;
    std::map<walk_key, size_t> seen; // in nodes
    std::vector<size_t> stack;
    std::vector<frame> frames;
    const auto open = [&](QPDFObjectHandle o, names_in c) {
        ++walk_.work().objects_visited;
        const size_t n = nodes.size();
        nodes.push_back({{key_of(o), c}, n, true, {}});
        seen.emplace(nodes[n].key, n);
        stack.push_back(n);
        frame f{n, {}, 0};
        std::vector<page_names::set> names;
        parts_of(o, c, f.next, names);
        nodes[n].names = std::move(names);
        nodes[n].reaches = c == names_in::page && kind_of(o) == content_kind::resourceless;
        frames.push_back(std::move(f));
    };
    open(object, context);
    while (!frames.empty()) {
        frame& f = frames.back();
        const size_t n = f.node;
        if (f.at < f.next.size()) {
            auto [o, c] = f.next[f.at++];
            if (stops(o)) continue;
            const walk_key k{key_of(o), c};
            if (auto done = settled_names(k.first, c)) {
                if (*done != page_names::no_names) nodes[n].names.push_back(*done);
                if (c == names_in::page && page_bound_.count(k.first)) nodes[n].reaches = true;
            } else if (auto met = seen.find(k); met != seen.end()) {
                nodes[n].low = std::min(nodes[n].low, met->second); // on the stack: the same component
            } else {
                open(o, c); // f is no longer valid
            }
            continue;
        }
        frames.pop_back();
        if (nodes[n].low == n) {
            std::vector<page_names::set> all;
            bool reaches = false;
            for (size_t m = stack.size(); m-- > 0 && stack[m] >= n;) {
                all.insert(all.end(), nodes[stack[m]].names.begin(), nodes[stack[m]].names.end());
                reaches = reaches || nodes[stack[m]].reaches;
            }
            const page_names::set set = walk_.join(std::move(all));
            while (!stack.empty() && stack.back() >= n) {
                node& member = nodes[stack.back()];
                member.on_stack = false;
                member.reaches = reaches;
                names_.emplace(member.key, set);
                if (reaches) page_bound_.insert(member.key.first);
                stack.pop_back();
            }
        }
        if (!frames.empty()) {
            node& parent = nodes[frames.back().node];
            parent.low = std::min(parent.low, nodes[n].low);
            parent.reaches = parent.reaches || nodes[n].reaches;
            if (!nodes[n].on_stack && names_.at(nodes[n].key) != page_names::no_names)
                parent.names.push_back(names_.at(nodes[n].key));
        }
    }
    return names_.at({key_of(object), context});
}

page_names::set pdf_writer::names_of(QPDFObjectHandle value, names_in context) {
    if (value.isIndirect()) return stops(value) ? page_names::no_names : names_index(value, context);
    ++walk_.work().objects_visited;
    std::vector<std::pair<QPDFObjectHandle, names_in>> refs;
    std::vector<page_names::set> all;
    parts_of(value, context, refs, all);
    for (auto& [r, c] : refs) all.push_back(names_of(r, c));
    return walk_.join(std::move(all));
}

int pdf_writer::page_copy(const source_key& key, QPDFObjectHandle object, names_in context,
                          page_names::set set) {
    auto [it, added] =
        page_copies_.emplace(std::make_tuple(key, context, walk_.key(set, names_of_value_)), 0);
    if (!added) return it->second;
    const int number = it->second = new_number();
    undo([this, copy = it->first] { page_copies_.erase(copy); });
    const content_kind kind = kind_of(object);
    const bool own = kind == content_kind::resourceless_type3 ||
                     (kind == content_kind::resourceless && context == names_in::page);
    pending_copy next{object, number, context, own ? std::optional(set) : std::nullopt};
    if (own && kind == content_kind::resourceless && set != page_names::all_names && wraps(object))
        next.body = body_copy(key, object);
    pending_.push_back(std::move(next));
    return number;
}

// A form whose content is drawn once for every page from small per-page
// forms: one with a box of four numbers, which the copy drawn inside it
// clips to exactly where it would clip itself. Tiling patterns, whose cells
// paint in their own way, are copied whole.
bool pdf_writer::wraps(QPDFObjectHandle form) {
    QPDFObjectHandle dict = form.getDict();
    return dict.getKey("/Subtype").isNameAndEquals("/Form") && four_numbers(dict.getKey("/BBox"));
}

bool four_numbers(QPDFObjectHandle box) {
    if (!box.isArray() || box.getArrayNItems() != 4) return false;
    for (QPDFObjectHandle n : box.aitems())
        if (!n.isNumber()) return false;
    return true;
}

// The content of form `form` as a form without resources, written once per
// job: its box, its data and what reads it; no matrix, group or anything
// else of the form's, which the per-page form drawing it keeps.
int pdf_writer::body_copy(const source_key& key, QPDFObjectHandle form) {
    auto [it, added] = bodies_.emplace(key, 0);
    if (!added) return it->second;
    const int number = it->second = new_number();
    undo([this, key] { bodies_.erase(key); });
    pending_copy next{form, number, names_in::drawer, std::nullopt};
    next.as_body = true;
    pending_.push_back(std::move(next));
    return number;
}

void pdf_writer::write_body(int number, QPDFObjectHandle form) {
    std::vector<std::string> drop;
    for (auto& [key, item] : form.getDict().ditems())
        if (key != "/BBox" && key != "/Filter" && key != "/DecodeParms" && key != "/DL") drop.push_back(key);
    copy_stream(number, form, "/Type /XObject /Subtype /Form", drop, names_in::drawer);
}

// The per-page form drawing body `body`: the form's own entries, its
// resources the page's entries for the names of `set` and the body under a
// name none of them uses, and content drawing the body.
void pdf_writer::write_wrapper(int number, QPDFObjectHandle form, page_names::set set, int body) {
    const std::vector<std::string> taken = xobject_names(set);
    std::string name = "/C";
    while (std::find(taken.begin(), taken.end(), name) != taken.end()) name += '_';
    std::string resources;
    bool xobjects = false;
    for (page_names::set part : walk_.by_category(set)) {
        const std::string& category = walk_.text(walk_.members(part).front()).first;
        int object = 0;
        if (category == "/XObject") {
            xobjects = true;
            const auto key = std::make_tuple(part, walk_.key(part, names_of_value_), body);
            auto [it, added] = wrapper_xobjects_.emplace(key, 0);
            if (added) {
                undo([this, key] { wrapper_xobjects_.erase(key); });
                it->second = category_copy(part, name + ' ' + reference(body));
            }
            object = it->second;
        } else {
            object = shared_category(part);
        }
        if (object == 0) continue;
        if (!resources.empty()) resources += ' ';
        append_name(resources, category);
        resources += ' ' + reference(object);
    }
    if (!xobjects)
        resources += (resources.empty() ? "" : " ") + ("/XObject << " + name + ' ' + reference(body) + " >>");
    std::string entries;
    append_entries(entries, form.getDict(), {"/Resources", "/Length", "/Filter", "/DecodeParms", "/DL"},
                   names_in::page);
    entries += " /Resources << " + resources + " >>";
    put_stream(number, entries, name + " Do");
}

// The copy of a Type 3 font without resources written as a direct
// dictionary, whose glyphs look up the names of `set` in the page: known,
// as an indirect one is, by what it holds and by what those names draw on
// the page, so a font met again while its own resources are written is
// referred to, and pages that bind its names alike share one copy.
int pdf_writer::direct_font_copy(QPDFObjectHandle font, page_names::set set) {
    auto [it, added] =
        direct_fonts_.emplace(std::make_pair(walk_.identity_of(font), walk_.key(set, names_of_value_)), 0);
    if (!added) return it->second;
    const int number = it->second = new_number();
    undo([this, copy = it->first] { direct_fonts_.erase(copy); });
    pending_.push_back({font, number, names_in::drawer, set});
    return number;
}

// The /Resources entry of the copy of content that draws from its page:
// the page's entries for the names it looks up (all of them for content
// that cannot be read), drawn from the page; none when the page has none
// of them. Each category is an object of its own, written once for all
// copies whose names in it draw alike: a copy made for each page because a
// name differs in one category does not write the others again.
std::string pdf_writer::own_resources(page_names::set set) {
    std::string extra;
    if (set == page_names::all_names) {
        if (walk_.page_resources().isDictionary()) {
            extra = "/Resources ";
            append_value(extra, walk_.page_resources(), names_in::page);
        }
        return extra;
    }
    std::string resources;
    for (page_names::set part : walk_.by_category(set)) {
        const int number = shared_category(part);
        if (number == 0) continue;
        if (!resources.empty()) resources += ' ';
        append_name(resources, walk_.text(walk_.members(part).front()).first);
        resources += ' ' + reference(number);
    }
    if (!resources.empty()) extra = "/Resources << " + resources + " >>";
    return extra;
}

std::vector<std::string> pdf_writer::xobject_names(page_names::set set) {
    std::vector<std::string> found;
    if (set == page_names::all_names) return found;
    for (page_names::set part : walk_.by_category(set))
        if (walk_.text(walk_.members(part).front()).first == "/XObject")
            for (page_names::name n : walk_.members(part)) found.push_back(walk_.text(n).second);
    return found;
}

int pdf_writer::shared_category(page_names::set part) {
    const auto key = std::make_pair(part, walk_.key(part, names_of_value_));
    auto [it, added] = category_copies_.emplace(key, 0);
    if (added) {
        undo([this, key] { category_copies_.erase(key); });
        it->second = category_copy(part);
    }
    return it->second;
}

// The page's entries for the names of `part`, of one category, as an object
// of the output; 0 when the page has none of them.
int pdf_writer::category_copy(page_names::set part, const std::string& more) {
    std::vector<page_names::name> names = walk_.members(part);
    std::sort(names.begin(), names.end(),
              [&](page_names::name a, page_names::name b) { return walk_.text(a) < walk_.text(b); });
    std::string entries;
    for (page_names::name name : names) {
        QPDFObjectHandle value = walk_.lookup(name);
        if (value.isNull()) continue;
        entries += ' ';
        append_name(entries, walk_.text(name).second);
        entries += ' ';
        append_value(entries, value, names_in::page);
    }
    if (!more.empty()) (entries += ' ') += more;
    if (entries.empty()) return 0;
    const int number = new_number();
    put_object(number, "<<" + entries + " >>");
    return number;
}

void pdf_writer::append_value(std::string& out, QPDFObjectHandle value) {
    append_value(out, value, names_in::drawer);
}

void pdf_writer::append_value(std::string& out, QPDFObjectHandle value, names_in context) {
    if (!value.isIndirect()) {
        append_direct(out, value, context);
        return;
    }
    const int number = reference_number(value, context);
    out += number == 0 ? std::string("null") : reference(number);
}

void pdf_writer::append_direct(std::string& out, QPDFObjectHandle value, names_in context) {
    switch (value.getTypeCode()) {
    case ::ot_boolean:
        out += value.getBoolValue() ? "true" : "false";
        break;
    case ::ot_integer:
        append_integer(out, value.getIntValue());
        break;
    case ::ot_real:
        out += value.getRealValue();
        break;
    case ::ot_string:
    case ::ot_name:
        out += value.unparseResolved(); // unparse() gives an indirect one's reference
        break;
    case ::ot_array: {
        out += '[';
        bool first = true;
        for (QPDFObjectHandle item : value.aitems()) {
            if (!first) out += ' ';
            first = false;
            append_value(out, item, context);
        }
        out += ']';
        break;
    }
    case ::ot_dictionary: {
        const content_kind kind = kind_of(value);
        if (kind == content_kind::resourceless_type3 && !value.isIndirect()) {
            // A Type 3 font without resources written inside another object
            // gets resources of its own, as one written apart does; so it is
            // written apart: those resources may name the font itself, which
            // only a reference can hold.
            const page_names::set set = names_of(value, context);
            if (set != page_names::no_names) {
                out += reference(direct_font_copy(value, set));
                break;
            }
        }
        out += "<<";
        for (auto& [key, item] : value.ditems()) {
            if (item.isNull()) continue; // a null entry is an absent one
            out += ' ';
            append_name(out, key);
            out += ' ';
            append_value(out, item, entry_context(value, key, inner_context(kind, context)));
        }
        out += " >>";
        break;
    }
    default:
        out += "null";
        break;
    }
}

void pdf_writer::append_entries(std::string& out, QPDFObjectHandle dict,
                                const std::vector<std::string>& drop) {
    append_entries(out, dict, drop, names_in::drawer);
}

void pdf_writer::append_entries(std::string& out, QPDFObjectHandle dict, const std::vector<std::string>& drop,
                                names_in context) {
    for (auto& [key, item] : dict.ditems()) {
        if (item.isNull() || std::find(drop.begin(), drop.end(), key) != drop.end()) continue;
        if (!out.empty()) out += ' ';
        append_name(out, key);
        out += ' ';
        append_value(out, item, context);
    }
}

bool pdf_writer::read_stream(QPDFObjectHandle stream, const std::vector<std::string>& ascii) {
    scratch_.clear();
    string_sink sink(scratch_);
    bool decoding = false; // never: the data is read as stored
    if (!stream.pipeStreamData(&sink, &decoding, 0, qpdf_dl_none, true, false))
        throw std::runtime_error("the data of a stream cannot be read");
    for (const std::string& filter : ascii) {
        decoded_.clear();
        if (!decode_ascii(filter, scratch_, decoded_)) return false;
        scratch_.swap(decoded_);
    }
    return true;
}

void pdf_writer::copy_stream(int number, QPDFObjectHandle stream, std::string_view extra,
                             const std::vector<std::string>& drop) {
    copy_stream(number, stream, extra, drop, names_in::drawer);
}

void pdf_writer::copy_stream(int number, QPDFObjectHandle stream, std::string_view extra,
                             const std::vector<std::string>& drop, names_in drawn_in) {
    const names_in context = inner_context(kind_of(stream), drawn_in);
    QPDFObjectHandle dict = stream.getDict();
    QPDFObjectHandle filter = dict.getKey("/Filter");
    std::vector<QPDFObjectHandle> filters;
    if (filter.isName())
        filters.push_back(filter);
    else if (filter.isArray())
        filters = filter.getArrayAsVector();
    // The ASCII layers in front, taken off: decoding them costs little, and
    // they make the data a quarter larger or twice as large.
    std::vector<std::string> ascii;
    while (ascii.size() < filters.size() && filters[ascii.size()].isName() &&
           is_ascii_filter(filters[ascii.size()].getName()))
        ascii.push_back(filters[ascii.size()].getName());
    QPDFObjectHandle parms = dict.getKey("/DecodeParms");
    const bool aligned = !parms.isArray() || parms.getArrayNItems() == static_cast<int>(filters.size());
    if (!aligned) ascii.clear(); // which parameters go with which filter is unclear: kept as stored
    if (!read_stream(stream, ascii)) {
        ascii.clear();
        read_stream(stream, ascii);
    }
    const size_t kept = filters.size() - ascii.size(); // filters left on the data
    std::vector<std::string> dropped = drop;
    dropped.push_back("/Length");
    // Stored unencoded, the data is compressed here: parameters of no filter
    // must not reach the new one.
    if (kept == 0)
        dropped.insert(dropped.end(), {"/Filter", "/DecodeParms", "/DL"});
    else if (!ascii.empty())
        dropped.insert(dropped.end(), {"/Filter", "/DecodeParms"});
    std::string entries(extra);
    append_entries(entries, dict, dropped, context);
    if (kept > 0 && !ascii.empty()) {
        // The remaining filters and their parameters, as they are.
        entries += " /Filter ";
        if (kept == 1) {
            append_value(entries, filters.back(), context);
        } else {
            entries += '[';
            for (size_t i = ascii.size(); i < filters.size(); ++i) {
                if (i > ascii.size()) entries += ' ';
                append_value(entries, filters[i], context);
            }
            entries += ']';
        }
        if (parms.isDictionary()) {
            entries += " /DecodeParms ";
            append_value(entries, parms, context);
        } else if (parms.isArray()) {
            std::string kept_parms;
            bool any = false;
            for (size_t i = ascii.size(); i < filters.size(); ++i) {
                QPDFObjectHandle item = parms.getArrayItem(static_cast<int>(i));
                any = any || !item.isNull();
                if (i > ascii.size()) kept_parms += ' ';
                append_value(kept_parms, item, context);
            }
            if (any)
                entries += kept == 1 ? " /DecodeParms " + kept_parms : " /DecodeParms [" + kept_parms + "]";
        }
    }
    if (kept > 0)
        put_encoded_stream(number, entries, scratch_);
    else
        put_stream(number, entries, scratch_);
    // a large image's room
    if (scratch_.capacity() > (16u << 20)) std::string().swap(scratch_);
    if (decoded_.capacity() > (16u << 20)) std::string().swap(decoded_);
}

void pdf_writer::write_copy(QPDFObjectHandle object) {
    write_copy(number_of(object), object, {}, names_in::drawer);
}

void pdf_writer::write_copy(int number, QPDFObjectHandle object, std::string_view extra, names_in context) {
    if (object.isStream()) {
        if (extra.empty())
            copy_stream(number, object, {}, {}, context);
        else
            copy_stream(number, object, extra, {"/Resources"}, context);
        return;
    }
    std::string text;
    if (extra.empty() && object.isIndirect() && object.isDictionary()) {
        append_dictionary(text, object, context);
    } else if (extra.empty() && object.isIndirect()) {
        append_direct(text, object, context);
    } else {
        // With resources of its own, or a direct font written apart, which
        // would otherwise come back as a reference to itself.
        text = "<<";
        if (!extra.empty()) (text += ' ') += extra;
        append_entries(text, object, {"/Resources"}, inner_context(kind_of(object), context));
        text += " >>";
    }
    put_object(number, text);
}

// A dictionary copied again (once per way the names of something it holds
// resolve: a /Font object holding a Type 3 font without resources beside
// thousands of fonts) writes again only the entries that draw from the page;
// the others' text, the same every time, is kept from its second copy on.
void pdf_writer::append_dictionary(std::string& out, QPDFObjectHandle dict, names_in context) {
    const auto key = std::make_pair(key_of(dict), context);
    auto known = dictionaries_.find(key);
    if (known == dictionaries_.end()) {
        if (copied_dictionaries_.insert(key).second) {
            undo([this, key] { copied_dictionaries_.erase(key); });
            append_direct(out, dict, context);
            return;
        }
        kept_dictionary made;
        const names_in inner = inner_context(kind_of(dict), context);
        for (auto& [name, item] : dict.ditems()) {
            if (item.isNull()) continue;
            const names_in drawn_in = entry_context(dict, name, inner);
            if (names_of(item, drawn_in) != page_names::no_names) {
                made.varying.push_back({name, item, drawn_in});
                continue;
            }
            made.fixed += ' ';
            append_name(made.fixed, name);
            made.fixed += ' ';
            append_value(made.fixed, item, drawn_in);
        }
        known = dictionaries_.emplace(key, std::move(made)).first;
        undo([this, key] { dictionaries_.erase(key); });
    }
    out += "<<";
    out += known->second.fixed;
    for (const auto& [name, item, drawn_in] : known->second.varying) {
        out += ' ';
        append_name(out, name);
        out += ' ';
        append_value(out, item, drawn_in);
    }
    out += " >>";
}

void pdf_writer::write_pending() {
    while (!pending_.empty()) {
        pending_copy next = std::move(pending_.back());
        pending_.pop_back();
        if (next.as_body)
            write_body(next.number, next.object);
        else if (next.body)
            write_wrapper(next.number, next.object, *next.resources_of, next.body);
        else
            write_copy(next.number, next.object,
                       next.resources_of ? own_resources(*next.resources_of) : std::string(), next.context);
    }
}

// ---- undoing a failed step ------------------------------------------------------------------

void pdf_writer::begin() {
    recording_ = true;
    added_.clear();
    undo_.clear();
}

void pdf_writer::undo(std::function<void()> step) {
    if (recording_) undo_.push_back(std::move(step));
}

void pdf_writer::commit() {
    recording_ = false;
    added_.clear();
    undo_.clear();
}

void pdf_writer::rollback() {
    for (const source_key& key : added_) copies_.erase(key);
    pending_.clear();
    for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) (*step)();
    commit();
}

// ---- the end ------------------------------------------------------------------------------

void pdf_writer::finish(const std::vector<int>& kids, std::string_view catalog_entries) {
    std::string pages = "/Type /Pages /Kids [";
    for (size_t i = 0; i < kids.size(); ++i) {
        if (i) pages += ' ';
        pages += reference(kids[i]);
    }
    pages += "] /Count ";
    append_integer(pages, static_cast<long long>(kids.size()));
    put_dictionary(pages_number, pages);
    std::string catalog = "/Type /Catalog /Pages " + reference(pages_number);
    if (!catalog_entries.empty()) (catalog += ' ').append(catalog_entries);
    put_dictionary(catalog_number, catalog);
    flush_object_stream();

    // The cross-reference stream, its rows differenced from the row above
    // (PNG "Up") so that they compress well.
    const int xref_number = new_number();
    const unsigned long long xref_offset = offset_;
    xref_[static_cast<size_t>(xref_number)] = {1, xref_offset, 0};
    unsigned long long max2 = 0;
    unsigned max3 = 0;
    for (const xref_entry& e : xref_) max2 = std::max(max2, e.field2), max3 = std::max(max3, e.field3);
    const int w2 = byte_width(max2), w3 = byte_width(max3), columns = 1 + w2 + w3;
    std::string rows;
    std::vector<unsigned char> row(static_cast<size_t>(columns)), above(static_cast<size_t>(columns), 0);
    for (size_t n = 0; n < xref_.size(); ++n) {
        const xref_entry& e = xref_[n];
        row[0] = e.type;
        for (int i = 0; i < w2; ++i)
            row[static_cast<size_t>(1 + i)] = static_cast<unsigned char>(e.field2 >> (8 * (w2 - 1 - i)));
        for (int i = 0; i < w3; ++i)
            row[static_cast<size_t>(1 + w2 + i)] = static_cast<unsigned char>(e.field3 >> (8 * (w3 - 1 - i)));
        rows += '\x02';
        for (size_t i = 0; i < row.size(); ++i) rows += static_cast<char>(row[i] - above[i]);
        above = row;
    }
    std::string packed;
    zip_.compress(rows, packed);
    // The file's identifier: a hash of what the file holds, so that the same
    // job gives the same bytes. Every byte goes through a CRC-32 as it is
    // written (an MD5 of all of them would cost a third of the time the
    // layer takes); the MD5 of that, the length, the header's version (set
    // last) and the cross-reference rows spreads it over 16 bytes.
    std::string id;
    {
        std::string summary;
        append_integer(summary, static_cast<long long>(written_crc_));
        summary += ' ';
        append_integer(summary, static_cast<long long>(offset_));
        summary += ' ' + version_ + ' ' + rows;
        auto md5 = QPDFCryptoProvider::getImpl();
        md5->MD5_init();
        md5->MD5_update(reinterpret_cast<const unsigned char*>(summary.data()), summary.size());
        md5->MD5_finalize();
        QPDFCryptoImpl::MD5_Digest digest;
        md5->MD5_digest(digest);
        for (unsigned char byte : digest) append_hex(id, byte, 2, hex_case::lower);
    }
    std::string entries = "/Type /XRef /Size ";
    append_integer(entries, static_cast<long long>(xref_.size()));
    entries += " /W [1 ";
    append_integer(entries, w2);
    entries += ' ';
    append_integer(entries, w3);
    entries += "] /Root " + reference(catalog_number) + " /ID [<" + id + "> <" + id +
               ">] /Filter /FlateDecode /DecodeParms << /Columns ";
    append_integer(entries, columns);
    entries += " /Predictor 12 >>";
    put_encoded_stream(xref_number, entries, packed);
    std::string tail = "startxref\n";
    append_integer(tail, static_cast<long long>(xref_offset));
    tail += "\n%%EOF\n";
    write_bytes(tail);
    flush();

    if (!failed() && version_ != "1.5" && ::pwrite(out_.fd, version_.data(), 3, 5) != 3)
        fail(std::strerror(errno));
    if (!failed() && ::fsync(out_.fd) != 0) fail(std::strerror(errno));
    // Named only now that it is whole, then renamed over the target.
    if (!failed() && !place_temp_file(out_, target_)) fail(std::strerror(errno));
    if (failed()) {
        remove_temp();
        throw std::runtime_error(error_);
    }
    finished_ = true;
}

} // namespace pdf_detail
