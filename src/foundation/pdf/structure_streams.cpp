#include "foundation/pdf/structure_streams.h"

#include "foundation/pdf/decode_budget.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pdf_detail {

namespace {

bool regular(char c) {
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\f':
    case '\r':
    case ' ':
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return false;
    default:
        return true;
    }
}

// The bytes [start, end) of another source, so that a dictionary left open
// is read no further than up to its `stream` keyword.
class window_source : public InputSource {
public:
    window_source(std::shared_ptr<InputSource> in, qpdf_offset_t start, qpdf_offset_t end)
        : in_(std::move(in)), start_(start), end_(end), pos_(start) {}

    qpdf_offset_t findAndSkipNextEOL() override {
        char c = 0;
        while (read(&c, 1) == 1 && c != '\n' && c != '\r') {}
        const qpdf_offset_t eol = pos_ < end_ ? pos_ - 1 : end_;
        while (read(&c, 1) == 1 && (c == '\n' || c == '\r')) {}
        if (pos_ < end_ || (c != '\n' && c != '\r')) unreadCh(c);
        return eol;
    }
    std::string const& getName() const override { return in_->getName(); }
    qpdf_offset_t tell() override { return pos_; }
    void seek(qpdf_offset_t offset, int whence) override {
        const qpdf_offset_t to = whence == SEEK_SET   ? offset
                                 : whence == SEEK_END ? end_ + offset
                                                      : pos_ + offset;
        if (to < start_) throw std::runtime_error(getName() + ": a position before the dictionary");
        pos_ = to;
    }
    void rewind() override { pos_ = start_; }
    size_t read(char* buffer, size_t length) override {
        last_offset = pos_;
        if (pos_ >= end_) return 0;
        length =
            static_cast<size_t>(std::min<qpdf_offset_t>(static_cast<qpdf_offset_t>(length), end_ - pos_));
        in_->seek(pos_, SEEK_SET);
        const size_t got = in_->read(buffer, length);
        pos_ += static_cast<qpdf_offset_t>(got);
        return got;
    }
    void unreadCh(char) override {
        if (pos_ > start_) --pos_;
    }

private:
    std::shared_ptr<InputSource> in_;
    qpdf_offset_t start_, end_, pos_;
};

// Whether the object read from `start` up to `end` is the dictionary of a
// stream the library decodes on its own, with decoders past the budget.
// The library takes a cross-reference stream by its /Type, an object stream
// by its integer /N and /First whatever its type; names compare decoded.
bool past_budget(const std::shared_ptr<InputSource>& source, QPDF& scratch, qpdf_offset_t start,
                 qpdf_offset_t end) {
    auto window = std::make_shared<window_source>(source, start, end);
    QPDFTokenizer tokenizer;
    bool empty = false;
    QPDFObjectHandle dict;
    try {
        dict = QPDFObjectHandle::parse(window, "stream dictionary", tokenizer, empty, nullptr, &scratch);
        if (!dict.isDictionary()) return false;
        const bool xref = dict.isDictionaryOfType("/XRef");
        const bool objects = dict.getKey("/N").isInteger() && dict.getKey("/First").isInteger();
        return (xref || objects) && decoder_memory(dict, qpdf_dl_specialized) > decoder_budget;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false; // left to the library
    }
}

// `count` bytes of `source` from `at` (fewer at its end).
std::string read_at(const std::shared_ptr<InputSource>& source, qpdf_offset_t at, size_t count) {
    std::string text(count, '\0');
    source->seek(at, SEEK_SET);
    text.resize(source->read(text.data(), count));
    return text;
}

bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0'; }

// A number of digits at `p` of `text`, moving `p` past it; -1 when none
// (or too long to be an offset or a count).
long long digits_at(const std::string& text, size_t& p) {
    long long n = 0;
    size_t from = p;
    while (p < text.size() && p - from < 15 && text[p] >= '0' && text[p] <= '9')
        n = n * 10 + (text[p++] - '0');
    return p == from || (p < text.size() && text[p] >= '0' && text[p] <= '9') ? -1 : n;
}

// Whether the file's last cross-reference section, as its last startxref
// gives it, is a table whose trailer names no other section (/Prev) and no
// stream (/XRefStm): the library then decodes no stream of its own (a table
// that does not read is rebuilt from the objects, without decoding any), and
// the file need not be searched. Anything unclear answers false.
bool a_table_alone(const std::shared_ptr<InputSource>& source, qpdf_offset_t size) {
    constexpr size_t tail_size = 1024;
    const qpdf_offset_t tail_at = std::max<qpdf_offset_t>(0, size - static_cast<qpdf_offset_t>(tail_size));
    const std::string tail = read_at(source, tail_at, tail_size);
    const size_t mark = tail.rfind("startxref");
    if (mark == std::string::npos) return false;
    size_t p = mark + 9;
    while (p < tail.size() && white(tail[p])) ++p;
    const long long table = digits_at(tail, p);
    const qpdf_offset_t ends = tail_at + static_cast<qpdf_offset_t>(mark);
    if (table < 0 || table >= ends) return false;
    // The table's sections, each "first count" and count entries of 20
    // bytes, then the trailer: read up to the startxref, no further than a
    // bound. A table of any other shape is searched as a whole file is.
    constexpr size_t most = 4u << 20;
    if (ends - table > static_cast<qpdf_offset_t>(most)) return false;
    const std::string text = read_at(source, table, static_cast<size_t>(ends - table));
    if (text.compare(0, 4, "xref") != 0) return false;
    p = 4;
    for (;;) {
        while (p < text.size() && white(text[p])) ++p;
        if (text.compare(p, 7, "trailer") == 0) break;
        const long long first = digits_at(text, p);
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        const long long count = digits_at(text, p);
        if (first < 0 || count < 0) return false;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        if (p < text.size() && text[p] == '\r') ++p;
        if (p < text.size() && text[p] == '\n') ++p;
        if (static_cast<unsigned long long>(count) > (text.size() - p) / 20) return false;
        p += static_cast<size_t>(count) * 20;
    }
    const std::string trailer = text.substr(p);
    return trailer.find("/Prev") == std::string::npos && trailer.find("/XRefStm") == std::string::npos &&
           trailer.find('#') == std::string::npos;
}

} // namespace

bool structure_streams_fit(const std::shared_ptr<InputSource>& source) {
    source->seek(0, SEEK_END);
    if (a_table_alone(source, source->tell())) {
        source->seek(0, SEEK_SET);
        return true;
    }
    QPDF scratch; // where references in the dictionaries point: nowhere
    scratch.setSuppressWarnings(true);
    scratch.emptyPDF();

    source->seek(0, SEEK_END);
    const qpdf_offset_t size = source->tell();

    // What is marked in the text: `obj` (a dictionary may start after it),
    // `stream` (the dictionary before it is a stream's), and what the
    // dictionaries checked here hold in some form: /XRef, /First, or an
    // escape in a name that may spell either.
    enum kind { obj, stream, sign };
    static constexpr struct {
        std::string_view text;
        kind what;
    } marks[] = {{"obj", obj}, {"stream", stream}, {"XRef", sign}, {"First", sign}, {"#", sign}};
    constexpr size_t carry = 8; // more than a mark and the byte before it

    // Where dictionaries may start since the last `stream`: the first few
    // and the last few, since a string in a dictionary or in the data of the
    // stream before may hold `obj` too.
    std::vector<qpdf_offset_t> starts;
    constexpr size_t kept = 16;
    bool signed_ = false;

    constexpr size_t chunk = 1u << 20;
    // Room for a block and what is carried, set aside once and never
    // cleared: a long file is read through it a block at a time.
    const std::unique_ptr<char[]> room(new char[chunk + carry]);
    size_t filled = 0;      // bytes of room holding the file
    qpdf_offset_t base = 0; // the offset of room[0]
    size_t carried = 0;
    for (qpdf_offset_t at = 0; at < size;) {
        const size_t want = static_cast<size_t>(std::min<qpdf_offset_t>(chunk, size - at));
        const size_t old = filled;
        source->seek(at, SEEK_SET);
        const size_t got = source->read(room.get() + old, want);
        filled = old + got;
        at += static_cast<qpdf_offset_t>(got);
        const bool last = got < want || at >= size;

        // A mark is taken once the byte after it is read, in the first
        // block that holds both. The signs are looked for only inside a
        // dictionary not yet marked, so the data of streams is searched
        // for `obj` and `stream` alone; each mark's next place is found
        // once, from where the last one was taken.
        const std::string_view text(room.get(), filled);
        const auto next_of = [&](size_t m, size_t from) {
            for (size_t p = text.find(marks[m].text, from); p != std::string_view::npos;
                 p = text.find(marks[m].text, p + 1)) {
                const size_t after = p + marks[m].text.size();
                if (after >= text.size() && !last) break; // taken in the next block
                if (after < carried) continue;            // taken in the last one
                if (marks[m].what == sign) return p;
                const bool before_ok = p == 0 ? base == 0 : !regular(text[p - 1]);
                if (before_ok && (after >= text.size() || !regular(text[after]))) return p;
            }
            return std::string_view::npos;
        };
        constexpr size_t count = std::size(marks), unknown = std::string_view::npos - 1;
        size_t next[count];
        std::fill(std::begin(next), std::end(next), unknown);
        for (size_t cursor = 0;;) {
            const bool looking_for_signs = !starts.empty() && !signed_;
            size_t first = std::string_view::npos, which = 0;
            for (size_t m = 0; m < count; ++m) {
                if (marks[m].what == sign && !looking_for_signs) continue;
                if (next[m] == unknown || next[m] < cursor) next[m] = next_of(m, cursor);
                if (next[m] < first) first = next[m], which = m;
            }
            if (first == std::string_view::npos) break;
            cursor = first + 1;
            const qpdf_offset_t offset = base + static_cast<qpdf_offset_t>(first);
            if (marks[which].what == obj) {
                if (starts.size() == kept) starts.erase(starts.begin() + kept / 2);
                starts.push_back(offset + 3);
            } else if (marks[which].what == sign) {
                signed_ = true;
            } else {
                if (signed_)
                    for (qpdf_offset_t start : starts)
                        if (start < offset && past_budget(source, scratch, start, offset)) {
                            source->seek(0, SEEK_SET);
                            return false;
                        }
                starts.clear();
                signed_ = false;
            }
        }
        if (last) break;
        const size_t keep = std::min(carry, filled);
        std::memmove(room.get(), room.get() + filled - keep, keep);
        filled = keep;
        base += static_cast<qpdf_offset_t>(old + got - keep);
        carried = keep;
    }
    source->seek(0, SEEK_SET);
    return true;
}

} // namespace pdf_detail
