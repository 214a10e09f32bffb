#include "foundation/pdf/structure_streams.h"

#include "foundation/pdf/decode_budget.h"
#include "foundation/pdf/handed_data.h"
#include "foundation/pdf/object_reading.h"
#include "foundation/pdf/object_tokens.h"
#include "foundation/pdf/structure_account.h"
#include "foundation/pdf/xref_listing.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pdf_detail {

std::uint64_t structure_decode_budget(qpdf_offset_t file_size) {
    const auto size = static_cast<std::uint64_t>(std::max<qpdf_offset_t>(file_size, 0));
    return (4ull << 20) + std::min<std::uint64_t>(size, 1ull << 40) * 1032;
}

std::uint64_t structure_memory_budget(qpdf_offset_t file_size) {
    const auto size = static_cast<std::uint64_t>(std::max<qpdf_offset_t>(file_size, 0));
    return (128ull << 20) + std::min<std::uint64_t>(size, 1ull << 40) * 1000;
}

namespace {

// Blanks where the library reads text by hand (tables, after `stream`).
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// An integer as the library converts one (a sign, then digits; leading
// zeros are no digits too many); nullopt where it throws, past 64 bits.
std::optional<long long> integer_value(const std::string& text) {
    size_t p = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const bool negative = p == 1 && text[0] == '-';
    if (p >= text.size()) return std::nullopt;
    unsigned long long n = 0;
    constexpr unsigned long long most = static_cast<unsigned long long>(LLONG_MAX) + 1; // |LLONG_MIN|
    for (; p < text.size(); ++p) {
        if (!digit(text[p])) return std::nullopt;
        const auto d = static_cast<unsigned long long>(text[p] - '0');
        if (n > (most - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    if (!negative) {
        if (n > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
        return static_cast<long long>(n);
    }
    return n == most ? LLONG_MIN : -static_cast<long long>(n);
}

// The same for the library's conversions to int.
std::optional<int> int_value(const std::string& text) {
    const std::optional<long long> n = integer_value(text);
    if (!n || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
    return static_cast<int>(*n);
}

// The file from its header on, as the library reads one with bytes before
// its header: every offset in it counts from the header.
class shifted_source : public InputSource {
public:
    shifted_source(std::shared_ptr<InputSource> in, qpdf_offset_t shift)
        : in_(std::move(in)), shift_(shift) {}
    qpdf_offset_t findAndSkipNextEOL() override { return in_->findAndSkipNextEOL() - shift_; }
    std::string const& getName() const override { return in_->getName(); }
    qpdf_offset_t tell() override { return in_->tell() - shift_; }
    void seek(qpdf_offset_t offset, int whence) override {
        if (whence == SEEK_SET) {
            if (offset < 0) throw std::runtime_error(getName() + ": a position before the start");
            in_->seek(offset > LLONG_MAX - shift_ ? LLONG_MAX : offset + shift_, SEEK_SET);
        } else {
            in_->seek(offset, whence);
        }
        if (in_->tell() < shift_) throw std::runtime_error(getName() + ": a position before the start");
    }
    void rewind() override { in_->seek(shift_, SEEK_SET); }
    size_t read(char* buffer, size_t length) override {
        last_offset = tell();
        return in_->read(buffer, length);
    }
    void unreadCh(char ch) override { in_->unreadCh(ch); }

private:
    std::shared_ptr<InputSource> in_;
    qpdf_offset_t shift_;
};

// Where the library takes the file to start: at the first "%PDF-" in its
// first kilobyte followed by a version, else at its first byte.
qpdf_offset_t header_offset(InputSource& in) {
    std::string head(1024 + 16, '\0');
    in.seek(0, SEEK_SET);
    head.resize(in.read(head.data(), head.size()));
    for (size_t at = head.find("%PDF-"); at != std::string::npos && at <= 1024;
         at = head.find("%PDF-", at + 1)) {
        size_t p = at + 5;
        if (p >= head.size() || !digit(head[p])) continue;
        while (p < head.size() && digit(head[p])) ++p;
        if (p + 1 < head.size() && head[p] == '.' && digit(head[p + 1]))
            return static_cast<qpdf_offset_t>(at);
    }
    return 0;
}

// `h` with each reference, and each one `depth` levels down, replaced by
// what `resolve` reads it as; nullopt where it reads nothing.
template <class Resolve>
std::optional<QPDFObjectHandle> resolved_copy(QPDFObjectHandle h, int depth, const Resolve& resolve) {
    if (h.isIndirect()) {
        const std::optional<QPDFObjectHandle> object = resolve(h.getObjGen());
        if (!object) return std::nullopt;
        h = *object;
    }
    if (depth == 0) return h;
    if (h.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle& item : h.getArrayAsVector()) {
            const std::optional<QPDFObjectHandle> value = resolved_copy(item, depth - 1, resolve);
            if (!value) return std::nullopt;
            copy.appendItem(*value);
        }
        return copy;
    }
    if (h.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (auto& [key, item] : h.getDictAsMap()) {
            const std::optional<QPDFObjectHandle> value = resolved_copy(item, depth - 1, resolve);
            if (!value) return std::nullopt;
            copy.replaceKey(key, *value);
        }
        return copy;
    }
    return h;
}

enum class verdict { go_on, stop, past };

// Where the data of a stream whose dictionary ends at the reading position
// of `in` starts, past `stream` and its end of line; nullopt when no
// `stream` follows.
std::optional<qpdf_offset_t> stream_data_start(const std::shared_ptr<InputSource>& in,
                                               QPDFTokenizer& tokenizer) {
    if (!tokenizer.readToken(in, "structure", true).isWord("stream")) return std::nullopt;
    char c = 0;
    for (;;) {
        if (in->read(&c, 1) == 0) break;
        if (c == '\n') break;
        if (c == '\r') {
            if (in->read(&c, 1) != 0 && c != '\n') in->unreadCh(c);
            break;
        }
        if (blank(c)) continue;
        in->unreadCh(c);
        break;
    }
    return in->tell();
}

// The data's length as the library takes it: /Length when `endstream`
// follows it, else up to the first `endstream` or `endobj` after it. `end`,
// where known, is the end of the file.
size_t stream_data_length(const std::shared_ptr<InputSource>& in, QPDFTokenizer& tokenizer,
                          QPDFObjectHandle length, qpdf_offset_t start, qpdf_offset_t end = -1) {
    if (end < 0) {
        in->seek(0, SEEK_END);
        end = in->tell();
    }
    // the library moves /Length past the start: past 64 bits it gives up
    if (length.isInteger() && length.getIntValue() > LLONG_MAX - start)
        throw std::range_error("a stream's length past the file's offsets");
    if (length.isInteger() && length.getIntValue() >= 0 && length.getIntValue() <= end - start) {
        in->seek(start + length.getIntValue(), SEEK_SET);
        if (tokenizer.readToken(in, "structure", true).isWord("endstream"))
            return static_cast<size_t>(length.getIntValue());
    }
    constexpr size_t block = 64 * 1024;
    for (qpdf_offset_t at = start; at < end; at += block) {
        std::string text(block + 8, '\0');
        in->seek(at, SEEK_SET);
        text.resize(in->read(text.data(), text.size()));
        for (size_t p = text.find("end"); p != std::string::npos && p < block; p = text.find("end", p + 1)) {
            in->seek(at + static_cast<qpdf_offset_t>(p), SEEK_SET);
            const QPDFTokenizer::Token t = tokenizer.readToken(in, "structure", true, 20);
            if (t.isWord("endstream") || t.isWord("endobj")) return static_cast<size_t>(at + p - start);
        }
    }
    return 0;
}

// The library's reading of the cross-reference sections from startxref:
// each table up to its trailer, each stream with its data; its /Prev and a
// table's /XRefStm lead on. Where the library gives up (and rebuilds the
// table from the objects, decoding no stream) the walk stops too.
class section_walk {
public:
    section_walk(std::shared_ptr<InputSource> in, account& costs) : in_(std::move(in)), costs_(costs) {
        scratch_.setSuppressWarnings(true);
        scratch_.emptyPDF();
    }

    bool fits() {
        std::optional<qpdf_offset_t> at = startxref();
        std::set<qpdf_offset_t> visited;
        while (at && *at != 0) {
            if (!visited.insert(*at).second) break;
            const verdict v = section(*at, at);
            if (v == verdict::past) return false;
            if (v == verdict::stop) break;
        }
        // The library reads the encryption dictionary as it opens the file: one
        // held in an object stream has that stream decoded there, first.
        if (trailer_.isDictionary()) {
            QPDFObjectHandle encrypt = trailer_.getKey("/Encrypt");
            if (encrypt.isIndirect()) {
                const xref_listing::entry* entry =
                    listed_.find(encrypt.getObjectID(), encrypt.getGeneration());
                if (entry && entry->type == 2) {
                    if (entry->field < 1 || entry->field > INT_MAX) return false;
                    encrypt_stream = static_cast<int>(entry->field);
                }
            }
        }
        return true;
    }

    // The object stream holding the encryption dictionary; 0 where none does.
    int encrypt_stream = 0;

    // Where the entries list `og` at an offset; nullopt where they do not.
    std::optional<qpdf_offset_t> offset_of(QPDFObjGen og) {
        const xref_listing::entry* entry = listed_.find(og.getObj(), og.getGen());
        if (!entry || entry->type != 1) return std::nullopt;
        return entry->field;
    }

    // What `h` is to the library as it opens the file, `depth` levels down.
    std::optional<QPDFObjectHandle> value(QPDFObjectHandle h, int depth) { return resolved(h, depth); }

private:
    QPDFTokenizer::Token token() { return tokenizer_.readToken(in_, "structure", true); }
    QPDFObjectHandle object() {
        bool empty = false;
        return QPDFObjectHandle::parse(in_, "structure", tokenizer_, empty, nullptr, &scratch_);
    }

    // The offset after the last "startxref" of the file's last 1054 bytes
    // that an integer follows.
    std::optional<qpdf_offset_t> startxref() {
        in_->seek(0, SEEK_END);
        const qpdf_offset_t end = in_->tell();
        const qpdf_offset_t from = end > 1054 ? end - 1054 : 0;
        std::string tail(static_cast<size_t>(end - from), '\0');
        in_->seek(from, SEEK_SET);
        tail.resize(in_->read(tail.data(), tail.size()));
        for (size_t at = tail.rfind("startxref"); at != std::string::npos;
             at = at == 0 ? std::string::npos : tail.rfind("startxref", at - 1)) {
            in_->seek(from + static_cast<qpdf_offset_t>(at), SEEK_SET);
            if (!token().isWord("startxref")) continue;
            const QPDFTokenizer::Token n = token();
            if (!n.isInteger()) continue;
            return integer_value(n.getValue()); // past 64 bits the library stops: nothing is read
        }
        return std::nullopt;
    }

    // A section the library cannot read (an offset before the file's start,
    // a number past its integers, an entry it does not know) makes it
    // rebuild the table from the objects' text: the walk stops there.
    verdict section(qpdf_offset_t offset, std::optional<qpdf_offset_t>& next) {
        next.reset();
        try {
            in_->seek(offset, SEEK_SET);
            char c = 0;
            while (in_->read(&c, 1) == 1 && blank(c)) {}
            if (!blank(c)) in_->unreadCh(c);
            char mark[7] = {};
            in_->read(mark, 6);
            if (std::strncmp(mark, "xref", 4) == 0 && blank(mark[4])) {
                int skip = 4;
                while (blank(mark[skip])) ++skip;
                // counted from the offset given, not from past the blanks, as the library does
                return table(offset + skip, next);
            }
            return stream(offset, next);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return verdict::stop; // the library gives up on the section as well
        }
    }

    // Digits at `p` of `line`, moved past; nullopt when there are none.
    static std::optional<std::string> digits(const std::string& line, size_t& p) {
        const size_t from = p;
        while (p < line.size() && digit(line[p])) ++p;
        if (p == from) return std::nullopt;
        return line.substr(from, p - from);
    }

    // A table's subsection line "first count", read as the library reads
    // it; nullopt where it gives up.
    static std::optional<std::pair<int, int>> subsection(const std::string& line, size_t& used) {
        size_t p = 0;
        while (p < line.size() && blank(line[p])) ++p;
        const std::optional<std::string> first = digits(line, p);
        if (!first || p >= line.size() || !blank(line[p])) return std::nullopt;
        while (p < line.size() && blank(line[p])) ++p;
        const std::optional<std::string> count = digits(line, p);
        if (!count) return std::nullopt;
        while (p < line.size() && blank(line[p])) ++p;
        const std::optional<int> f = int_value(*first), n = int_value(*count);
        if (!f || !n) return std::nullopt;
        used = p;
        return std::pair{*f, *n};
    }

    // An entry "offset generation n|f", as the library reads it; nullopt
    // where it gives up.
    struct table_entry {
        long long offset;
        int generation;
        bool in_use;
    };
    static std::optional<table_entry> entry(const std::string& line) {
        size_t p = 0;
        while (p < line.size() && blank(line[p])) ++p;
        const std::optional<std::string> offset = digits(line, p);
        if (!offset || p >= line.size() || !blank(line[p])) return std::nullopt;
        while (p < line.size() && blank(line[p])) ++p;
        const std::optional<std::string> generation = digits(line, p);
        if (!generation || p >= line.size() || !blank(line[p])) return std::nullopt;
        while (p < line.size() && blank(line[p])) ++p;
        if (p >= line.size() || (line[p] != 'n' && line[p] != 'f')) return std::nullopt;
        const std::optional<long long> at = integer_value(*offset);
        const std::optional<int> gen = int_value(*generation);
        if (!at || !gen) return std::nullopt;
        return table_entry{*at, *gen, line[p] == 'n'};
    }

    verdict table(qpdf_offset_t offset, std::optional<qpdf_offset_t>& next) {
        in_->seek(offset, SEEK_SET);
        std::vector<QPDFObjGen> free; // listed once the table's /XRefStm is read, as the library does
        for (;;) {
            std::string line(50, '\0');
            line.resize(in_->read(line.data(), 50));
            line.resize(std::strlen(line.c_str()));
            size_t used = 0;
            const std::optional<std::pair<int, int>> first = subsection(line, used);
            if (!first) return verdict::stop;
            in_->seek(in_->getLastOffset() + static_cast<qpdf_offset_t>(used), SEEK_SET);
            // the library counts from `first` while the difference stays below it
            const long long from = first->first, count = first->second;
            for (long long i = from; i - count < from; ++i) {
                if (i > INT_MAX) return verdict::stop;
                std::string text = in_->readLine(30);
                text.resize(std::strlen(text.c_str()));
                const std::optional<table_entry> e = entry(text);
                if (!e) return verdict::stop;
                if (e->in_use)
                    list(static_cast<int>(i), 1, e->offset, e->generation);
                else
                    free.emplace_back(static_cast<int>(i), e->generation);
            }
            const qpdf_offset_t pos = in_->tell();
            if (token().isWord("trailer")) break;
            in_->seek(pos, SEEK_SET);
        }
        QPDFObjectHandle trailer = object();
        if (!trailer.isDictionary()) return verdict::stop;
        if (!trailer_.isInitialized()) {
            trailer_ = trailer;
            std::optional<QPDFObjectHandle> size = resolved(trailer.getKey("/Size"));
            if (!size) return verdict::past;
            if (!size->isInteger()) return verdict::stop;
        }
        std::optional<QPDFObjectHandle> xref_stream = resolved(trailer.getKey("/XRefStm"));
        if (!xref_stream) return verdict::past;
        if (!xref_stream->isNull()) {
            if (!xref_stream->isInteger()) return verdict::stop;
            std::optional<qpdf_offset_t> ignored;
            const verdict v = stream(xref_stream->getIntValue(), ignored);
            if (v != verdict::go_on) return v;
        }
        for (const QPDFObjGen& og : free) list(og.getObj(), 0, 0, og.getGen());
        // read after what the /XRefStm and the free entries list
        std::optional<QPDFObjectHandle> prev = resolved(trailer.getKey("/Prev"));
        if (!prev) return verdict::past;
        if (prev->isNull()) return verdict::go_on;
        if (!prev->isInteger()) return verdict::stop;
        next = prev->getIntValue();
        return verdict::go_on;
    }

    verdict stream(qpdf_offset_t offset, std::optional<qpdf_offset_t>& next) {
        next.reset();
        in_->seek(offset, SEEK_SET);
        const QPDFTokenizer::Token number = token(), generation = token();
        if (!number.isInteger() || !generation.isInteger() || !token().isWord("obj")) return verdict::stop;
        const std::optional<int> id = int_value(number.getValue());
        if (!id || *id == 0 || !int_value(generation.getValue())) return verdict::stop;
        QPDFObjectHandle dict = object();
        if (!dict.isDictionary()) return verdict::stop;
        const std::optional<qpdf_offset_t> start = stream_data_start(in_, tokenizer_);
        if (!start) return verdict::stop;
        // What the library reads of the dictionary here, references read
        // through the entries found so far.
        for (const char* key :
             {"/Type", "/Length", "/Filter", "/DecodeParms", "/W", "/Index", "/Size", "/Prev"}) {
            const std::optional<QPDFObjectHandle> value = resolved(dict.getKey(key));
            if (!value) return verdict::past;
            dict.replaceKey(key, *value);
        }
        if (!dict.isDictionaryOfType("/XRef")) return verdict::stop;
        const std::optional<entry_layout> layout = layout_of(dict);
        if (!layout) return verdict::stop; // refused before anything is decoded
        if (decoder_memory(dict, qpdf_dl_specialized) > decoder_budget) {
            costs_.over(decoder_budget);
            return verdict::past;
        }
        std::string stored(stream_data_length(in_, tokenizer_, dict.getKey("/Length"), *start), '\0');
        in_->seek(*start, SEEK_SET);
        stored.resize(in_->read(stored.data(), stored.size()));
        std::string entries;
        if (!decode_within(stored, dict, qpdf_dl_specialized, costs_.bytes_left, &entries)) {
            costs_.over(costs_.bytes_budget);
            return verdict::past;
        }
        // fewer entries than the layout asks for: the library gives up
        if (layout->size * layout->count > entries.size()) return verdict::stop;
        std::uint64_t read = 0;
        const bool whole = note_entries(*layout, entries, read);
        if (!costs_.hold(read * xref_entry_cost)) return verdict::past;
        if (!whole) return verdict::stop;
        if (!trailer_.isInitialized()) trailer_ = dict;
        QPDFObjectHandle prev = dict.getKey("/Prev");
        if (prev.isInteger()) next = prev.getIntValue();
        return prev.isNull() || prev.isInteger() ? verdict::go_on : verdict::stop;
    }

    // A cross-reference stream's entries as the library lays them out before
    // it decodes them: the bytes of each field, the object numbers /Index
    // gives in pairs of first and count, how many entries there are.
    struct entry_layout {
        std::uint64_t width[3];
        std::uint64_t size;
        std::vector<long long> index;
        std::uint64_t count;
    };

    // nullopt where the library refuses the stream's keys.
    static std::optional<entry_layout> layout_of(QPDFObjectHandle dict) {
        QPDFObjectHandle w = dict.getKey("/W"), index = dict.getKey("/Index");
        if (!w.isArray() || w.getArrayNItems() < 3 || !dict.getKey("/Size").isInteger() ||
            !(index.isArray() || index.isNull()))
            return std::nullopt;
        entry_layout l{};
        for (int i = 0; i < 3; ++i) {
            QPDFObjectHandle item = w.getArrayItem(i);
            if (!item.isInteger() || item.getIntValue() < 0 || item.getIntValue() > 8) return std::nullopt;
            l.width[i] = static_cast<std::uint64_t>(item.getIntValue());
            l.size += l.width[i];
        }
        // Entries of one byte make the library's bound on their count pass
        // what its signed check can hold: it gives up on the stream.
        if (l.size < 2) return std::nullopt;
        if (index.isArray()) {
            const int n = index.getArrayNItems();
            if (n < 2 || n % 2 != 0) return std::nullopt;
            for (QPDFObjectHandle& item : index.getArrayAsVector()) {
                if (!item.isInteger()) return std::nullopt;
                l.index.push_back(item.getIntValue());
            }
        } else {
            l.index = {0, dict.getKey("/Size").getIntValue()};
        }
        const std::uint64_t most = UINT64_MAX / l.size;
        for (size_t i = 1; i < l.index.size(); i += 2) {
            const long long n = l.index[i];
            if (n < 0 || static_cast<std::uint64_t>(n) > most - l.count) return std::nullopt;
            l.count += static_cast<std::uint64_t>(n);
        }
        return l;
    }

    // Reads the entries as the library does, noting the objects they place in
    // object streams and counting in `read` those it takes; false where one
    // stops it (a number past an int, a count that overflows the object
    // numbers).
    bool note_entries(const entry_layout& l, const std::string& data, std::uint64_t& read) {
        size_t chunk = 0;
        long long in_chunk = 0;
        for (std::uint64_t i = 0; i < l.count; ++i, read = i) {
            std::uint64_t fields[3];
            size_t at = static_cast<size_t>(i * l.size);
            for (int j = 0; j < 3; ++j) {
                fields[j] = j == 0 && l.width[0] == 0 ? 1 : 0;
                for (std::uint64_t k = 0; k < l.width[j]; ++k)
                    fields[j] = (fields[j] << 8) | static_cast<unsigned char>(data[at++]);
            }
            if (chunk + 1 >= l.index.size()) return false; // a count of 0 took an entry
            const long long first = l.index[chunk];
            if (first < 0 || first > INT_MAX || INT_MAX - first < in_chunk) return false;
            const long long object = first + in_chunk;
            if (++in_chunk >= l.index[chunk + 1]) {
                chunk += 2;
                in_chunk = 0;
            }
            if (fields[0] == 0) fields[2] = 0;
            // the library's fields are signed: eight bytes may wrap
            const auto as_int = [](std::uint64_t f) {
                const auto v = static_cast<long long>(f);
                return v >= INT_MIN && v <= INT_MAX;
            };
            if (!as_int(fields[0]) || !as_int(fields[2])) return false;
            // what is listed is held here too: past the budget the rest is not read
            if (!costs_.holds(costs_.held + (i + 1) * xref_entry_cost)) {
                read = i + 1;
                return false;
            }
            if (!list(static_cast<int>(object), static_cast<int>(static_cast<long long>(fields[0])),
                      static_cast<long long>(fields[1]), static_cast<int>(static_cast<long long>(fields[2]))))
                return false;
        }
        return true;
    }

    // Lists an entry as the library does: the first listing of an object
    // (of a generation) is the one it keeps, and none after a free entry;
    // false where it gives up on the section (an unknown type, an object
    // stream number past an int, where the object is not listed yet).
    bool list(int object, int type, long long field, int generation) {
        const int gen = type == 2 ? 0 : generation;
        if (listed_.find(object, gen) || listed_.freed(object)) return true;
        switch (type) {
        case 0:
            listed_.free(object);
            return true;
        case 1:
            listed_.add(object, gen, {1, field});
            return true;
        case 2:
            if (field < INT_MIN || field > INT_MAX) return false;
            listed_.add(object, gen, {2, field});
            return true;
        default:
            return false;
        }
    }

    // What `h` is to the library as it reads the structure: a reference read
    // through the entries found so far (null where none lists it), and so
    // each one `depth` levels down. nullopt where that reading would have it
    // decode an object stream, unchecked, or rebuild its table mid-way.
    std::optional<QPDFObjectHandle> resolved(QPDFObjectHandle h, int depth = 3) {
        return resolved_copy(h, depth, [this](QPDFObjGen og) { return listed_object(og); });
    }

    // The object the entries found so far list as `og`, read as the library
    // reads it: at its offset, a stream's /Length (a reference) read with
    // it, an object met again on the way null; once read, what it was read
    // as, whatever is listed after. A stream is a stream of the scratch
    // document: it is no value any key of the structure asks for.
    std::optional<QPDFObjectHandle> listed_object(QPDFObjGen og) {
        std::optional<QPDFObjectHandle> first;
        std::set<QPDFObjGen> on_the_way;
        for (;;) {
            if (const auto known = read_.find(og); known != read_.end()) return first.value_or(known->second);
            const xref_listing::entry* entry = listed_.find(og.getObj(), og.getGen());
            if (!on_the_way.insert(og).second) return first;
            if (!entry || entry->field == 0) { // null; at offset 0 taken as null
                read_[og] = QPDFObjectHandle::newNull();
                return first.value_or(read_[og]);
            }
            if (entry->type == 2) return std::nullopt;
            const qpdf_offset_t at = entry->field;
            QPDFObjectHandle object;
            try {
                in_->seek(at, SEEK_SET);
                const QPDFTokenizer::Token number = token(), generation = token();
                if (!number.isInteger() || !generation.isInteger() || !token().isWord("obj") ||
                    int_value(number.getValue()) != og.getObj() ||
                    int_value(generation.getValue()) != og.getGen())
                    return std::nullopt; // the library rebuilds its table here
                object = this->object();
                const qpdf_offset_t after = in_->tell();
                if (object.isDictionary() && token().isWord("stream")) {
                    QPDFObjectHandle length = object.getKey("/Length");
                    read_[og] = scratch_.newStream();
                    if (!first) first = read_[og];
                    if (!length.isIndirect()) return first;
                    og = length.getObjGen();
                    continue;
                }
                in_->seek(after, SEEK_SET);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                return std::nullopt;
            }
            read_[og] = object;
            return first.value_or(object);
        }
    }

    std::shared_ptr<InputSource> in_;
    account& costs_;
    QPDF scratch_; // where references in what is parsed point: nowhere
    QPDFTokenizer tokenizer_;
    QPDFObjectHandle trailer_;
    xref_listing listed_;                         // the entries found so far
    std::map<QPDFObjGen, QPDFObjectHandle> read_; // what references read so far were read as
};

// The object streams the library's entries name, each checked before the
// library decodes it: what it reads to get at one (the stream's object, a
// /Length it resolves with it, what its dictionary refers to) may sit in
// another object stream, checked first.
class object_stream_check {
public:
    object_stream_check(QPDF& q, std::shared_ptr<InputSource> in, account& costs)
        : q_(q), in_(std::move(in)), costs_(costs), table_(q.getXRefTable()), reading_(costs),
          encrypted_(q.isEncrypted()) {
        scratch_.setSuppressWarnings(true);
        scratch_.emptyPDF();
        in_->seek(0, SEEK_END);
        end_ = in_->tell();
    }

    bool fits() {
        named_streams();
        // in order of number, each named still: the table may be rebuilt meanwhile
        for (std::optional<int> last;;) {
            const auto next = last ? named_.upper_bound(*last) : named_.begin();
            if (next == named_.end()) return true;
            const int number = next->first;
            last = number;
            const QPDFObjGen via = next->second;
            if (!(encrypted_ ? check(number) : check(number, via))) return false;
        }
    }

private:
    // Whether the library reading `h` decodes only object streams checked;
    // `holder`: `h` is the object stream being checked.
    bool readable(QPDFObjectHandle h, bool holder = false) {
        if (!h.isIndirect()) return true;
        const QPDFObjGen og = h.getObjGen();
        if (!read_.insert(og).second)
            return true; // read already, or being read: the library's loop ends there
        const auto entry = table_.find(og);
        if (entry == table_.end()) return true; // null
        if (entry->second.getType() == 2) return check(entry->second.getObjStreamNumber(), holder);
        if (entry->second.getType() != 1) return true;
        // Read at its offset, a stream's /Length is resolved with it.
        try {
            in_->seek(entry->second.getOffset(), SEEK_SET);
            const QPDFTokenizer::Token number = tokenizer_.readToken(in_, "object", true);
            const QPDFTokenizer::Token generation = tokenizer_.readToken(in_, "object", true);
            if (!number.isInteger() || !generation.isInteger() ||
                !tokenizer_.readToken(in_, "object", true).isWord("obj") ||
                int_value(number.getValue()) != og.getObj() ||
                int_value(generation.getValue()) != og.getGen())
                return true; // the library rebuilds its table by the objects' text: left to it
            bool empty = false;
            QPDFObjectHandle object =
                QPDFObjectHandle::parse(in_, "object", tokenizer_, empty, nullptr, &scratch_);
            if (!object.isDictionary() || !tokenizer_.readToken(in_, "object", true).isWord("stream"))
                return true;
            QPDFObjectHandle length = object.getKey("/Length");
            if (length.isIndirect()) return readable(q_.getObject(length.getObjGen()));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {}
        return true;
    }

    // `h` and what it holds, `depth` levels down, read as the library reads them.
    bool readable(QPDFObjectHandle h, int depth) {
        if (!readable(h)) return false;
        if (depth == 0) return true;
        if (h.isArray()) {
            for (QPDFObjectHandle& item : h.getArrayAsVector())
                if (!readable(item, depth - 1)) return false;
        } else if (h.isDictionary()) {
            for (auto& [key, item] : h.getDictAsMap())
                if (!readable(item, depth - 1)) return false;
        }
        return true;
    }

    // `holder`: reached as the object stream that holds the one checked
    // last, the stream's object itself stored in it.
    bool check(int number, bool holder = false) {
        if (!encrypted_) return check(number, QPDFObjGen(number, 0));
        int& state = state_[number];
        if (state == 2) return true;
        if (state == 1) return ring(number, holder);
        state = 1;
        under_way_.emplace_back(number, holder);
        const bool fits = check_stream(number);
        under_way_.pop_back();
        return fits;
    }

    // The library reading the objects of an unencrypted file's object
    // stream as it first reads one of them, `via`, read here without it. A
    // stream met again while it is being read is null to the library for
    // what asked (it takes its reading as done): the streams so met, and
    // those read meanwhile, form a loop the library reads as one, from
    // where it started here. Once nothing is being read, the library is let
    // read what was read here: each loop from where it started, then, in
    // the order read, each other stream, handed to it decoded.
    bool check(int number, QPDFObjGen via) {
        int& state = state_[number];
        if (state == 2) return true;
        if (state == 1) {
            const auto at = std::find(reading_streams_.begin(), reading_streams_.end(), number);
            const size_t index = static_cast<size_t>(at - reading_streams_.begin());
            lowest_.back() = std::min(lowest_.back(), index);
            return true;
        }
        state = 1;
        const size_t index = reading_streams_.size();
        reading_streams_.push_back(number);
        lowest_.push_back(SIZE_MAX);
        std::optional<read_stream> read;
        const bool fits = read_objects(number, read);
        const size_t lowest = lowest_.back();
        reading_streams_.pop_back();
        lowest_.pop_back();
        state_[number] = 2;
        if (!fits || !keep(number, read)) return false;
        if (lowest < index) { // inside a loop begun further down
            lowest_.back() = std::min(lowest_.back(), lowest);
        } else {
            const bool whole = read && read->whole && read->filtered;
            pending_.push_back({number, via, lowest == index, whole});
        }
        if (!reading_streams_.empty()) return true;
        // the loops first: a stream handed over may lead the library into
        // one, which it must enter where it was entered here
        for (const pending& p : pending_)
            if (p.loop) q_.getObject(p.via).getTypeCode();
        for (const pending& p : pending_)
            if (!p.loop) hand_over(p.number, p.whole);
        pending_.clear();
        // what the library reads of them from now on it reads itself
        for (auto& [n, data] : kept_) handed_.insert(n);
        kept_.clear();
        return true;
    }

    // An object stream met again while it is being checked. Where each
    // stream of the loop is stored in the next one, the library, reading
    // any of them, finds itself reading the first again, takes it as null,
    // and so each: none is a stream, nothing of them is decoded, their
    // objects are null. A loop through what a stream's dictionary refers to
    // may have the library decode one of them before it is checked here.
    bool ring(int number, bool holder) {
        if (!holder) return false;
        for (auto it = under_way_.rbegin(); it != under_way_.rend() && it->first != number; ++it)
            if (!it->second) return false;
        return true;
    }

    bool check_stream(int number) {
        QPDFObjectHandle stream = q_.getObject(number, 0);
        if (!readable(stream, true)) return false;
        if (!stream.isStream()) return done(number);
        QPDFObjectHandle dict = stream.getDict();
        for (const char* key : {"/Type", "/N", "/First"})
            if (!readable(dict.getKey(key))) return false;
        for (const char* key : {"/Filter", "/DecodeParms"})
            if (!readable(dict.getKey(key), 3)) return false;
        if (!dict.getKey("/N").isInteger() || !dict.getKey("/First").isInteger()) return done(number);
        if (decoder_memory(dict, qpdf_dl_specialized) > decoder_budget) return costs_.over(decoder_budget);
        // Decrypted as stored, then decoded here by the stream's filters, so
        // that it can be decoded again from what is kept; where the library
        // cannot give it so, it is decoded as the library reads it.
        std::string decoded, stored;
        bool whole = false;
        const bool as_stored = stored_as_is(stream, stored);
        if (!(as_stored
                  ? decode_within(stored, dict, qpdf_dl_specialized, costs_.bytes_left, &decoded, &whole)
                  : decode_within(stream, qpdf_dl_specialized, costs_.bytes_left, &decoded, &whole)))
            return costs_.over(costs_.bytes_budget);
        if (!objects_within(number, as_int(dict.getKey("/N")), as_int(dict.getKey("/First")), decoded))
            return false;
        // Decoded once, not twice: the library is given the data, unless it
        // would meet an error or a filter it does not apply there, which it
        // is left to meet itself. Where the data as stored is smaller, that
        // is kept, and the data decoded let go once the library has read it.
        if (whole && !dict.getKey("/Filter").isNull()) {
            if (decoded.capacity() < mapped_apart) decoded.shrink_to_fit();
            if (!costs_.hold(decoded.size())) return false;
            std::shared_ptr<decoded_data> data;
            if (as_stored && stored.size() < decoded.size()) {
                stored.shrink_to_fit();
                data = std::make_shared<decoded_data>(std::move(decoded), nullptr,
                                                      data_as_stored(dict, 0, 0, std::move(stored)));
            } else {
                data = std::make_shared<decoded_data>(std::move(decoded));
            }
            stream.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }
        return done(number);
    }

    // A stream's data as stored, decrypted; false where the library cannot
    // read it whole.
    static bool stored_as_is(QPDFObjectHandle stream, std::string& stored) {
        Pl_String sink("stored data", nullptr, stored);
        bool filtered = false; // never: as stored
        try {
            if (stream.pipeStreamData(&sink, &filtered, 0, qpdf_dl_none, true, false)) return true;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {}
        std::string().swap(stored);
        return false;
    }

    // The library reads the header's pairs of object number and offset,
    // then each object an entry places in this stream, once, the stream's
    // data held meanwhile. A header it cannot read ends the stream's
    // reading, as one of its objects it cannot read does.
    static int as_int(QPDFObjectHandle h) {
        return static_cast<int>(std::clamp<long long>(h.getIntValue(), INT_MIN, INT_MAX));
    }

    // `read`, when given, gets the offset of each object read.
    bool objects_within(int number, int count, int first, const std::string& data,
                        std::map<int, long long>* read = nullptr) {
        // read in place: the data can be as large as the budget allows
        const char* text = data.data();
        std::vector<std::pair<int, long long>> offsets; // object, offset
        for (std::size_t i = 0, before = 0; i < static_cast<std::size_t>(std::max(count, 0)); ++i) {
            const object_token n = read_object_token(text, data.size(), before);
            const object_token offset = read_object_token(text, data.size(), n.end);
            if (!costs_.read(offset.end - before)) return false;
            before = offset.end;
            if (n.type != object_token::integer || offset.type != object_token::integer) return true;
            // each an int, and so their sum with /First: else the library gives up
            const std::optional<int> object = int_value(std::string(text + n.start, n.end - n.start)),
                                     from = int_value(
                                         std::string(text + offset.start, offset.end - offset.start));
            if (!object || !from) return true;
            const long long at = static_cast<long long>(*from) + first;
            if (at > INT_MAX || at < INT_MIN) return true;
            offsets.emplace_back(*object, at);
        }
        // The library reads them by object, the last offset of an object given twice.
        const auto after = [](const auto& a, const auto& b) { return a.first >= b.first; };
        if (std::adjacent_find(offsets.begin(), offsets.end(), after) != offsets.end()) {
            std::stable_sort(offsets.begin(), offsets.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::size_t kept = 0;
            for (std::size_t i = 0; i < offsets.size(); ++i)
                if (i + 1 == offsets.size() || offsets[i + 1].first != offsets[i].first)
                    offsets[kept++] = offsets[i];
            offsets.resize(kept);
        }
        const std::uint64_t meanwhile = data.size() + offsets.size() * header_pair_cost;
        // objects numbered in turn are found in turn: the entry after the last one found is tried first
        auto next = table_.end();
        for (const auto& [n, at] : offsets) {
            const QPDFObjGen og(n, 0);
            const auto entry = next != table_.end() && next->first == og ? next : table_.find(og);
            if (entry != table_.end()) next = std::next(entry);
            if (entry == table_.end() || entry->second.getType() != 2 ||
                entry->second.getObjStreamNumber() != number)
                continue;
            if (at < 0) return true; // before the data: the library gives up
            if (!reading_.read(text, data.size(), static_cast<std::size_t>(at), meanwhile)) return false;
            if (read) read->insert_or_assign(read->end(), n, at); // in order: placed at the end
        }
        return true;
    }

    // What the library reads of an unencrypted file's object stream as it
    // reads the objects it holds (its object, /Type, /N and /First, then
    // /Filter and /DecodeParms, each read the library's way), decoded and
    // read here; `read` left empty where the library reads none of them.
    struct read_stream {
        std::string data;
        std::map<int, long long> offsets; // of each object read
        bool whole = false;               // every filter applied without an error
        bool filtered = false;            // a filter named
        stored_data stored;               // where it was read from, and how it was decoded
    };

    bool read_objects(int number, std::optional<read_stream>& read) {
        std::optional<QPDFObjectHandle> stream = plain_stream(QPDFObjGen(number, 0));
        if (!stream) stream = resolve(QPDFObjGen(number, 0));
        if (!stream) return false;
        if (!stream->isStream()) return true;
        QPDFObjectHandle dict = stream->getDict();
        if (!value(dict.getKey("/Type"), 0)) return false;
        std::optional<QPDFObjectHandle> count = value(dict.getKey("/N"), 0);
        if (!count) return false;
        if (!count->isInteger()) return true;
        std::optional<QPDFObjectHandle> first = value(dict.getKey("/First"), 0);
        if (!first) return false;
        if (!first->isInteger()) return true;
        QPDFObjectHandle filters = QPDFObjectHandle::newDictionary();
        for (const char* key : {"/Filter", "/DecodeParms"}) {
            const std::optional<QPDFObjectHandle> v = value(dict.getKey(key), 3);
            if (!v) return false;
            filters.replaceKey(key, *v);
        }
        if (decoder_memory(filters, qpdf_dl_specialized) > decoder_budget) return costs_.over(decoder_budget);
        const auto [start, length] = data_at_[QPDFObjGen(number, 0)];
        // one buffer for the data as stored of every stream, unless large
        stored_.resize(length);
        in_->seek(start, SEEK_SET);
        stored_.resize(in_->read(stored_.data(), stored_.size()));
        read.emplace();
        bool filtered = false;
        const bool fits = decode_within(stored_, filters, qpdf_dl_specialized, costs_.bytes_left, &read->data,
                                        &read->whole, &filtered);
        if (stored_.capacity() > stored_kept) std::string().swap(stored_); // assigning keeps the room
        if (!fits) return costs_.over(costs_.bytes_budget);
        if (!filtered) { // the library refuses to decode it
            read.reset();
            return true;
        }
        read->filtered = !filters.getKey("/Filter").isNull();
        read->stored = data_as_stored(filters, start, length);
        return objects_within(number, as_int(*count), as_int(*first), read->data, &read->offsets);
    }

    // Its objects are read here from its data, kept while streams are read.
    bool keep(int number, std::optional<read_stream>& read) {
        if (!read) return true;
        if (read->data.capacity() < mapped_apart) read->data.shrink_to_fit();
        if (!costs_.hold(read->data.size())) return false;
        for (const auto& [n, at] : read->offsets) // in order: each tried at the end first
            members_.insert_or_assign(members_.end(), QPDFObjGen(n, 0),
                                      std::pair<int, long long>{number, at});
        kept_[number] = {std::move(read->data), std::move(read->stored)};
        return true;
    }

    // A stream outside any loop: the library reads its object and keys, as
    // read here, and is given its data decoded (`whole`), which it then
    // keeps, unless it would meet an error or a filter it does not apply
    // there.
    void hand_over(int number, bool whole) {
        QPDFObjectHandle stream = q_.getObject(number, 0);
        if (!stream.isStream()) return;
        QPDFObjectHandle dict = stream.getDict();
        for (const char* key : {"/Type", "/N", "/First", "/Filter", "/DecodeParms"})
            touch(dict.getKey(key), 3);
        const auto data = kept_.find(number);
        if (!whole || data == kept_.end()) return;
        stream.replaceStreamData(
            std::make_shared<decoded_data>(std::move(data->second.data), in_, std::move(data->second.stored)),
            QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        kept_.erase(data);
        handed_.insert(number);
    }

    static void touch(QPDFObjectHandle h, int depth) {
        h.getTypeCode();
        if (depth == 0) return;
        if (h.isArray()) {
            for (QPDFObjectHandle& item : h.getArrayAsVector()) touch(item, depth - 1);
        } else if (h.isDictionary()) {
            for (auto& [key, item] : h.getDictAsMap()) touch(item, depth - 1);
        }
    }

    // `h` as the library reads it at this point, and so what it holds,
    // `depth` levels down; nullopt where reading it meets a stream past the
    // budget.
    std::optional<QPDFObjectHandle> value(QPDFObjectHandle h, int depth) {
        return resolved_copy(h, depth, [this](QPDFObjGen og) { return resolve(og); });
    }

    // The object `og` as the library resolves it: an object of an object
    // stream once that stream's objects are read; an object met again while
    // it is being resolved null from then on; else read at its offset, or
    // null.
    std::optional<QPDFObjectHandle> resolve(QPDFObjGen og) {
        if (const auto m = members_.find(og); m != members_.end()) return member(og, m->second);
        if (const auto c = cache_.find(og); c != cache_.end()) return c->second;
        if (!resolving_.insert(og).second) return cache_[og] = QPDFObjectHandle::newNull();
        std::optional<QPDFObjectHandle> object = QPDFObjectHandle::newNull();
        const auto entry = table_.find(og);
        if (entry != table_.end() && entry->second.getType() == 1) {
            object = read_at(og, entry->second.getOffset(), true);
        } else if (entry != table_.end() && entry->second.getType() == 2) {
            if (!check(entry->second.getObjStreamNumber(), og)) object.reset();
        }
        resolving_.erase(og);
        if (!object) return std::nullopt;
        if (const auto m = members_.find(og); m != members_.end()) return member(og, m->second);
        return cache_.emplace(og, *object).first->second;
    }

    // An object read from its object stream: by the library once the
    // stream is its own, else from the data kept.
    QPDFObjectHandle member(QPDFObjGen og, std::pair<int, long long> where) {
        if (handed_.count(where.first)) {
            QPDFObjectHandle object = q_.getObject(og);
            object.getTypeCode();
            return object;
        }
        const std::string& data = kept_[where.first].data;
        Buffer view(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), data.size());
        auto in = std::make_shared<BufferInputSource>("object stream", &view, false);
        try {
            in->seek(where.second, SEEK_SET);
            bool empty = false;
            return QPDFObjectHandle::parse(in, "object stream", tokenizer_, empty, nullptr, &scratch_);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return QPDFObjectHandle::newNull();
        }
    }

    // A stream the table places at an offset, where its object starts, its
    // dictionary naming no other object: the library reads it there as it
    // would be read here, and reads nothing else with it, for its /Length
    // is no reference. The library is let read it then, once for the check
    // and the job, rather than read twice. nullopt for any other object, or
    // once anything of the table was rebuilt, for it to be read here.
    std::optional<QPDFObjectHandle> plain_stream(QPDFObjGen og) {
        if (rebuilt_ || members_.count(og) || cache_.count(og) || resolving_.count(og)) return std::nullopt;
        const auto entry = table_.find(og);
        if (entry == table_.end() || entry->second.getType() != 1 || entry->second.getOffset() <= 0)
            return std::nullopt;
        const qpdf_offset_t offset = entry->second.getOffset();
        // read ahead a little, and as much again while the dictionary goes on
        std::optional<size_t> end;
        plain_.clear();
        for (size_t ahead = plain_text;; ahead *= 2) {
            const size_t had = plain_.size();
            plain_.resize(ahead);
            try {
                in_->seek(offset + static_cast<qpdf_offset_t>(had), SEEK_SET);
                plain_.resize(had + in_->read(plain_.data() + had, ahead - had));
            } catch (const std::exception&) {
                return std::nullopt;
            }
            bool more = false;
            end = plain_dictionary(og, plain_, more);
            if (end || !more || plain_.size() < ahead || ahead >= plain_most) break;
        }
        if (plain_.capacity() > plain_text) std::string().swap(plain_); // assigning would keep the room
        if (!end) return std::nullopt;
        QPDFObjectHandle stream = q_.getObject(og);
        if (!stream.isStream()) return std::nullopt;
        try {
            in_->seek(offset + static_cast<qpdf_offset_t>(*end), SEEK_SET);
            const std::optional<qpdf_offset_t> start = stream_data_start(in_, tokenizer_);
            if (!start) return std::nullopt;
            data_at_[og] = {*start, stream_data_length(in_, tokenizer_, stream.getDict().getKey("/Length"),
                                                       *start, end_)};
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return cache_.emplace(og, stream).first->second;
    }

    // Where the dictionary of `og`'s object, read from `text`, ends, where it
    // is a stream's that names no other object; `more` where `text` ended
    // before that was known.
    static std::optional<size_t> plain_dictionary(QPDFObjGen og, const std::string& text, bool& more) {
        const char* data = text.data();
        const size_t size = text.size();
        const auto number_at = [&](const object_token& t) {
            return t.type == object_token::integer ? int_value(std::string(data + t.start, t.end - t.start))
                                                   : std::nullopt;
        };
        const object_token n = read_object_token(data, size, 0), g = read_object_token(data, size, n.end),
                           obj = read_object_token(data, size, g.end);
        if (number_at(n) != og.getObj() || number_at(g) != og.getGen() || !is_word(obj, data, "obj"))
            return std::nullopt;
        object_token t = read_object_token(data, size, obj.end);
        if (t.type != object_token::dict_open) return std::nullopt;
        for (int depth = 1; depth > 0;) {
            t = read_object_token(data, size, t.end);
            // a token the text cut short reads as another, or as bad: read further
            if (t.type == object_token::eof || t.end >= size) {
                more = true;
                return std::nullopt;
            }
            switch (t.type) {
            case object_token::dict_open:
            case object_token::array_open:
                ++depth;
                break;
            case object_token::dict_close:
            case object_token::array_close:
                --depth;
                break;
            case object_token::boolean:
            case object_token::null:
            case object_token::integer:
            case object_token::real:
            case object_token::name:
            case object_token::string:
                break;
            default: // a reference, any other word
                return std::nullopt;
            }
            if (t.warned || depth > 32) return std::nullopt;
        }
        const object_token word = read_object_token(data, size, t.end);
        if (word.end >= size) more = true;
        if (!is_word(word, data, "stream")) return std::nullopt;
        return t.end;
    }

    // How much of an object is read at first to find it plain, and at most:
    // a stream's dictionary is rarely longer than the first.
    static constexpr size_t plain_text = 512, plain_most = 2u << 20;
    std::string plain_; // the text read

    // The object at `offset` as the library reads it there: where another
    // object or none starts there, the library rebuilds its table from the
    // objects' text (once) and reads it where that table puts it. A stream's
    // /Length is resolved with it; where it fails, the stream ends at the
    // first `endstream` or `endobj`.
    std::optional<QPDFObjectHandle> read_at(QPDFObjGen og, qpdf_offset_t offset, bool recover) {
        if (offset == 0) return QPDFObjectHandle::newNull();
        try {
            in_->seek(offset, SEEK_SET);
            const QPDFTokenizer::Token number = tokenizer_.readToken(in_, "object", true);
            const QPDFTokenizer::Token generation = tokenizer_.readToken(in_, "object", true);
            const bool header = number.isInteger() && generation.isInteger() &&
                                tokenizer_.readToken(in_, "object", true).isWord("obj");
            std::optional<int> id, gen;
            if (header) {
                id = int_value(number.getValue());
                gen = int_value(generation.getValue());
                if (!id || !gen) return QPDFObjectHandle::newNull(); // the library's conversion throws
            }
            if (!header || *id == 0 || (recover && QPDFObjGen(*id, *gen) != og)) {
                if (!recover || rebuilt_) return QPDFObjectHandle::newNull();
                rebuild();
                const auto entry = table_.find(og);
                if (entry == table_.end() || entry->second.getType() != 1) return QPDFObjectHandle::newNull();
                return read_at(og, entry->second.getOffset(), false);
            }
            if (QPDFObjGen(*id, *gen) != og) return QPDFObjectHandle::newNull(); // read as another
            bool empty = false;
            QPDFObjectHandle object =
                QPDFObjectHandle::parse(in_, "object", tokenizer_, empty, nullptr, &scratch_);
            if (!object.isDictionary()) return object;
            const std::optional<qpdf_offset_t> start = stream_data_start(in_, tokenizer_);
            if (!start) return object;
            std::optional<QPDFObjectHandle> length = object.getKey("/Length");
            if (length->isIndirect()) length = resolve(length->getObjGen());
            if (!length) return std::nullopt;
            const size_t size = stream_data_length(in_, tokenizer_, *length, *start, end_);
            QPDFObjectHandle stream = scratch_.newStream();
            stream.replaceDict(object);
            data_at_[og] = {*start, size};
            return stream;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return QPDFObjectHandle::newNull();
        }
    }

    // The library's table rebuilt from the objects' text, as it rebuilds
    // it: the entries at offsets dropped, then each "n g obj" that starts a
    // line listed there, the last one of a number and generation winning.
    void rebuild() {
        rebuilt_ = true;
        for (auto it = table_.begin(); it != table_.end();)
            it = it->second.getType() == 1 ? table_.erase(it) : std::next(it);
        in_->seek(0, SEEK_END);
        const qpdf_offset_t end = in_->tell();
        in_->seek(0, SEEK_SET);
        constexpr size_t most = 100; // the longest token the library reads there
        for (qpdf_offset_t line = 0; in_->tell() < end;) {
            in_->findAndSkipNextEOL();
            const qpdf_offset_t next = in_->tell();
            in_->seek(line, SEEK_SET);
            const QPDFTokenizer::Token number = tokenizer_.readToken(in_, "object", true, most);
            const qpdf_offset_t at = in_->tell() - static_cast<qpdf_offset_t>(number.getValue().size());
            if (at < next && number.isInteger()) {
                const QPDFTokenizer::Token generation = tokenizer_.readToken(in_, "object", true, most);
                if (generation.isInteger() && tokenizer_.readToken(in_, "object", true, most).isWord("obj")) {
                    const std::optional<int> id = int_value(number.getValue());
                    const std::optional<int> gen = int_value(generation.getValue());
                    if (!id || !gen) break; // the library's rebuilding stops there
                    table_.erase(QPDFObjGen(*id, *gen));
                    table_.emplace(QPDFObjGen(*id, *gen), QPDFXRefEntry(at));
                }
            }
            in_->seek(next, SEEK_SET);
            line = next;
        }
        named_streams();
    }

    // Each object stream the table names, with the first object it lists in it.
    void named_streams() {
        named_.clear();
        for (auto& [og, entry] : table_)
            if (entry.getType() == 2) named_.emplace(entry.getObjStreamNumber(), og);
    }

    bool done(int number) {
        state_[number] = 2;
        return true;
    }

    // Room set aside past what was decoded is let go, unless the block is
    // one the allocator maps on its own (from 32 MiB, its largest threshold):
    // there, what was never written never takes memory, and a copy would.
    static constexpr std::size_t mapped_apart = 32u << 20;

    QPDF& q_;
    std::shared_ptr<InputSource> in_;
    account& costs_;
    std::map<QPDFObjGen, QPDFXRefEntry> table_;
    object_reading reading_;
    std::map<int, int> state_;                    // 1: being checked, 2: checked
    std::vector<std::pair<int, bool>> under_way_; // the checks being made, each with its `holder`
    std::set<QPDFObjGen> read_;
    QPDF scratch_;
    QPDFTokenizer tokenizer_;
    // Reading an unencrypted file the library's way, without it:
    const bool encrypted_;
    std::map<int, QPDFObjGen> named_;              // each object stream, an object listed in it
    std::vector<int> reading_streams_;             // the object streams being read
    std::vector<size_t> lowest_;                   // for each, the lowest of them its reading met again
    std::map<QPDFObjGen, QPDFObjectHandle> cache_; // objects resolved, and those met again: null
    std::set<QPDFObjGen> resolving_;
    std::map<QPDFObjGen, std::pair<int, long long>> members_; // read from a stream: it, the offset
    struct kept_stream {
        std::string data;   // decoded
        stored_data stored; // where it was read from, and how it was decoded
    };
    std::map<int, kept_stream> kept_; // the streams read since nothing was being read
    std::set<int> handed_;            // the streams the library reads itself
    struct pending {
        int number;
        QPDFObjGen via;
        bool loop;  // a loop begun there, else a stream outside any
        bool whole; // decoded whole
    };
    std::vector<pending> pending_; // for the library to read, in order
    // where a stream's data starts, and its length as the library takes it
    std::map<QPDFObjGen, std::pair<qpdf_offset_t, size_t>> data_at_;
    bool rebuilt_ = false;
    qpdf_offset_t end_ = 0; // of the file
    std::string stored_;    // an object stream's data as stored
    static constexpr size_t stored_kept = 1u << 20;
};

} // namespace

// The object stream holding the encryption dictionary, decoded and read as
// the library opens the file, before any other: its dictionary is read
// through the entries the walk listed, and what it holds counted. False
// where it is past the budget, or reading it would have the library decode
// another object stream or rebuild its table first.
bool encrypt_stream_fits(section_walk& walk, const std::shared_ptr<InputSource>& in, account& costs) {
    const QPDFObjGen og(walk.encrypt_stream, 0);
    const std::optional<qpdf_offset_t> at = walk.offset_of(og);
    if (!at) return false;
    QPDF scratch;
    scratch.setSuppressWarnings(true);
    scratch.emptyPDF();
    QPDFTokenizer tokenizer;
    try {
        in->seek(*at, SEEK_SET);
        const QPDFTokenizer::Token number = tokenizer.readToken(in, "object", true);
        const QPDFTokenizer::Token generation = tokenizer.readToken(in, "object", true);
        if (!number.isInteger() || !generation.isInteger() ||
            !tokenizer.readToken(in, "object", true).isWord("obj") ||
            int_value(number.getValue()) != og.getObj() || int_value(generation.getValue()) != og.getGen())
            return false;
        bool empty = false;
        QPDFObjectHandle dict = QPDFObjectHandle::parse(in, "object", tokenizer, empty, nullptr, &scratch);
        if (!dict.isDictionary()) return true; // no stream: nothing is decoded
        const std::optional<qpdf_offset_t> start = stream_data_start(in, tokenizer);
        if (!start) return true;
        for (const char* key : {"/Length", "/N", "/First", "/Filter", "/DecodeParms"}) {
            const std::optional<QPDFObjectHandle> v = walk.value(dict.getKey(key), 3);
            if (!v) return false;
            dict.replaceKey(key, *v);
        }
        if (!dict.getKey("/N").isInteger() || !dict.getKey("/First").isInteger()) return true;
        if (decoder_memory(dict, qpdf_dl_specialized) > decoder_budget) return costs.over(decoder_budget);
        std::string data(stream_data_length(in, tokenizer, dict.getKey("/Length"), *start), '\0');
        in->seek(*start, SEEK_SET);
        data.resize(in->read(data.data(), data.size()));
        std::string decoded;
        if (!decode_within(data, dict, qpdf_dl_specialized, costs.bytes_left, &decoded))
            return costs.over(costs.bytes_budget);
        std::string().swap(data); // assigning would keep the room
        // every object its header lists, as if each were listed in it
        Buffer view(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size());
        auto objects = std::make_shared<BufferInputSource>("object stream", &view, false);
        // /N and /First as the library takes them, each an int
        const auto as_int = [](QPDFObjectHandle h) {
            return std::clamp<long long>(h.getIntValue(), INT_MIN, INT_MAX);
        };
        const long long count = as_int(dict.getKey("/N")), first = as_int(dict.getKey("/First"));
        std::vector<long long> offsets;
        for (long long i = 0; i < count; ++i) {
            const qpdf_offset_t before = objects->tell();
            const QPDFTokenizer::Token n = tokenizer.readToken(objects, "object stream", true);
            const QPDFTokenizer::Token offset = tokenizer.readToken(objects, "object stream", true);
            if (!costs.read(static_cast<std::uint64_t>(objects->tell() - before))) return false;
            if (!n.isInteger() || !offset.isInteger()) break;
            const std::optional<int> from = int_value(offset.getValue());
            if (!int_value(n.getValue()) || !from) break;
            offsets.push_back(*from + first);
        }
        object_reading reading(costs);
        const std::uint64_t meanwhile = decoded.size() + offsets.size() * header_pair_cost;
        for (const long long offset : offsets) {
            if (offset < 0) break;
            if (!reading.read(decoded.data(), decoded.size(), static_cast<std::size_t>(offset), meanwhile))
                return false;
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool open_within_budget(QPDF& q, const std::shared_ptr<InputSource>& source, structure_costs* found) {
    source->seek(0, SEEK_END);
    const qpdf_offset_t size = source->tell();
    // a warning's message and the file's name twice, in the warning and in its text
    const std::uint64_t warning_cost =
        warning_base_cost + 3 * static_cast<std::uint64_t>(source->getName().size());
    account costs{structure_decode_budget(size), structure_memory_budget(size), warning_cost};
    const auto fits = [&](bool ok) {
        if (found) *found = {costs.peak, costs.past};
        return ok;
    };
    const qpdf_offset_t header = header_offset(*source);
    std::shared_ptr<InputSource> in = header == 0 ? source : std::make_shared<shifted_source>(source, header);
    section_walk walk(in, costs);
    const bool sections_fit =
        walk.fits() && (walk.encrypt_stream == 0 || encrypt_stream_fits(walk, in, costs));
    source->seek(0, SEEK_SET);
    if (!sections_fit) return fits(false);
    q.setSuppressWarnings(true);
    q.processInputSource(source);
    return fits(object_stream_check(q, in, costs).fits());
}

} // namespace pdf_detail
