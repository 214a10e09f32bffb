#include "foundation/pdf/structure_streams.h"

#include "foundation/pdf/decode_budget.h"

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

namespace pdf_detail {

std::uint64_t structure_budget(qpdf_offset_t file_size) {
    const auto size = static_cast<std::uint64_t>(std::max<qpdf_offset_t>(file_size, 0));
    return (4ull << 20) + std::min<std::uint64_t>(size, 1ull << 40) * 32;
}

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The file from its header on, as the library reads one with bytes before
// its header: every offset in it counts from the header.
class shifted_source : public InputSource {
public:
    shifted_source(std::shared_ptr<InputSource> in, qpdf_offset_t shift) : in_(std::move(in)), shift_(shift) {}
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
    for (size_t at = head.find("%PDF-"); at != std::string::npos && at <= 1024; at = head.find("%PDF-", at + 1)) {
        size_t p = at + 5;
        if (p >= head.size() || !digit(head[p])) continue;
        while (p < head.size() && digit(head[p])) ++p;
        if (p + 1 < head.size() && head[p] == '.' && digit(head[p + 1])) return static_cast<qpdf_offset_t>(at);
    }
    return 0;
}

// Whether `h` is or holds, `depth` levels down, a reference.
bool holds_reference(QPDFObjectHandle h, int depth) {
    if (h.isIndirect()) return true;
    if (depth == 0) return false;
    if (h.isArray()) {
        for (QPDFObjectHandle& item : h.getArrayAsVector())
            if (holds_reference(item, depth - 1)) return true;
    } else if (h.isDictionary()) {
        for (auto& [key, item] : h.getDictAsMap())
            if (holds_reference(item, depth - 1)) return true;
    }
    return false;
}

enum class verdict { go_on, stop, past };

// The library's reading of the cross-reference sections from startxref:
// each table up to its trailer, each stream with its data; its /Prev and a
// table's /XRefStm lead on. Where the library gives up (and rebuilds the
// table from the objects, decoding no stream) the walk stops too.
class section_walk {
public:
    section_walk(std::shared_ptr<InputSource> in, std::uint64_t& left) : in_(std::move(in)), left_(left) {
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
        // held in an object stream would be decoded there, unchecked.
        if (trailer_.isDictionary()) {
            QPDFObjectHandle encrypt = trailer_.getKey("/Encrypt");
            if (encrypt.isIndirect() && in_object_streams_.count(encrypt.getObjectID())) return false;
        }
        return true;
    }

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
            try {
                return std::stoll(n.getValue());
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    verdict section(qpdf_offset_t offset, std::optional<qpdf_offset_t>& next) {
        next.reset();
        in_->seek(offset, SEEK_SET);
        char c = 0;
        while (in_->read(&c, 1) == 1 && space(c) && c != '\0') {}
        if (!(space(c) && c != '\0')) in_->unreadCh(c);
        const qpdf_offset_t start = in_->tell();
        char mark[6] = {};
        in_->read(mark, 5);
        try {
            if (std::strncmp(mark, "xref", 4) == 0 && space(mark[4]) && mark[4] != '\0') {
                in_->seek(start + 4, SEEK_SET);
                while (in_->read(&c, 1) == 1 && space(c) && c != '\0') {}
                in_->unreadCh(c);
                return table(in_->tell(), next);
            }
            return stream(offset, next);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return verdict::stop; // the library gives up on the section as well
        }
    }

    // A line of a table: "first count", or an entry "offset generation n|f".
    static bool numbers(const std::string& line, size_t fields, long long* values, size_t& used) {
        size_t p = 0;
        while (p < line.size() && space(line[p]) && line[p] != '\0') ++p;
        for (size_t f = 0; f < fields; ++f) {
            if (p >= line.size() || !digit(line[p])) return false;
            const size_t from = p;
            while (p < line.size() && digit(line[p])) ++p;
            if (p - from > 18) return false;
            values[f] = std::stoll(line.substr(from, p - from));
            if (p >= line.size() || !space(line[p]) || line[p] == '\0') return false;
            while (p < line.size() && space(line[p]) && line[p] != '\0') ++p;
        }
        used = p;
        return true;
    }

    verdict table(qpdf_offset_t offset, std::optional<qpdf_offset_t>& next) {
        in_->seek(offset, SEEK_SET);
        for (;;) {
            std::string line(50, '\0');
            line.resize(in_->read(line.data(), 50));
            line.resize(std::strlen(line.c_str()));
            long long first[2];
            size_t used = 0;
            if (!numbers(line + '\0', 2, first, used) || first[0] > INT_MAX || first[1] > INT_MAX)
                return verdict::stop;
            in_->seek(in_->getLastOffset() + static_cast<qpdf_offset_t>(used), SEEK_SET);
            for (long long i = 0; i < first[1]; ++i) {
                const std::string entry = in_->readLine(30) + '\0';
                long long fields[2];
                if (!numbers(entry, 2, fields, used) || (entry[used] != 'n' && entry[used] != 'f'))
                    return verdict::stop;
            }
            const qpdf_offset_t pos = in_->tell();
            if (token().isWord("trailer")) break;
            in_->seek(pos, SEEK_SET);
        }
        QPDFObjectHandle trailer = object();
        if (!trailer.isDictionary()) return verdict::stop;
        for (const char* key : {"/Size", "/XRefStm", "/Prev"})
            if (trailer.getKey(key).isIndirect()) return verdict::past; // only direct values are taken
        if (!trailer_.isInitialized()) {
            trailer_ = trailer;
            if (!trailer.getKey("/Size").isInteger()) return verdict::stop;
        }
        QPDFObjectHandle xref_stream = trailer.getKey("/XRefStm");
        if (!xref_stream.isNull()) {
            if (!xref_stream.isInteger()) return verdict::stop;
            std::optional<qpdf_offset_t> ignored;
            const verdict v = stream(xref_stream.getIntValue(), ignored);
            if (v != verdict::go_on) return v;
        }
        QPDFObjectHandle prev = trailer.getKey("/Prev");
        if (prev.isNull()) return verdict::go_on;
        if (!prev.isInteger()) return verdict::stop;
        next = prev.getIntValue();
        return verdict::go_on;
    }

    // Where the data of a stream whose dictionary ends at the reading
    // position starts, past `stream` and its end of line; nullopt when no
    // `stream` follows.
    std::optional<qpdf_offset_t> data_start() {
        if (!token().isWord("stream")) return std::nullopt;
        char c = 0;
        for (;;) {
            if (in_->read(&c, 1) == 0) break;
            if (c == '\n') break;
            if (c == '\r') {
                if (in_->read(&c, 1) != 0 && c != '\n') in_->unreadCh(c);
                break;
            }
            if (space(c) && c != '\0') continue;
            in_->unreadCh(c);
            break;
        }
        return in_->tell();
    }

    // The data's length as the library takes it: /Length when `endstream`
    // follows it, else up to the first `endstream` or `endobj` after it.
    size_t data_length(QPDFObjectHandle length, qpdf_offset_t start) {
        in_->seek(0, SEEK_END);
        const qpdf_offset_t end = in_->tell();
        if (length.isInteger() && length.getIntValue() >= 0 && length.getIntValue() <= end - start) {
            in_->seek(start + length.getIntValue(), SEEK_SET);
            if (token().isWord("endstream")) return static_cast<size_t>(length.getIntValue());
        }
        constexpr size_t block = 64 * 1024;
        for (qpdf_offset_t at = start; at < end; at += block) {
            std::string text(block + 8, '\0');
            in_->seek(at, SEEK_SET);
            text.resize(in_->read(text.data(), text.size()));
            for (size_t p = text.find("end"); p != std::string::npos && p < block; p = text.find("end", p + 1)) {
                in_->seek(at + static_cast<qpdf_offset_t>(p), SEEK_SET);
                const QPDFTokenizer::Token t = tokenizer_.readToken(in_, "structure", true, 20);
                if (t.isWord("endstream") || t.isWord("endobj")) return static_cast<size_t>(at + p - start);
            }
        }
        return 0;
    }

    verdict stream(qpdf_offset_t offset, std::optional<qpdf_offset_t>& next) {
        next.reset();
        in_->seek(offset, SEEK_SET);
        if (!token().isInteger()) return verdict::stop;
        if (!token().isInteger()) return verdict::stop;
        if (!token().isWord("obj")) return verdict::stop;
        QPDFObjectHandle dict = object();
        if (!dict.isDictionary()) return verdict::stop;
        const std::optional<qpdf_offset_t> start = data_start();
        if (!start) return verdict::stop;
        // What the library reads of the dictionary here must be direct:
        // a reference would be read through the entries found so far.
        for (const char* key : {"/Type", "/Length", "/Filter", "/DecodeParms", "/W", "/Index", "/Size", "/Prev"})
            if (holds_reference(dict.getKey(key), 3)) return verdict::past;
        if (!dict.isDictionaryOfType("/XRef")) return verdict::stop;
        if (!trailer_.isInitialized()) trailer_ = dict;
        if (decoder_memory(dict, qpdf_dl_specialized) > decoder_budget) return verdict::past;
        std::string stored(data_length(dict.getKey("/Length"), *start), '\0');
        in_->seek(*start, SEEK_SET);
        stored.resize(in_->read(stored.data(), stored.size()));
        std::string entries;
        if (!decode_within(stored, dict, qpdf_dl_specialized, left_, &entries)) return verdict::past;
        note_entries(dict, entries);
        QPDFObjectHandle prev = dict.getKey("/Prev");
        if (prev.isInteger()) next = prev.getIntValue();
        return prev.isNull() || prev.isInteger() ? verdict::go_on : verdict::stop;
    }

    // The objects the stream's entries place in object streams.
    void note_entries(QPDFObjectHandle dict, const std::string& data) {
        QPDFObjectHandle w = dict.getKey("/W"), index = dict.getKey("/Index");
        if (!w.isArray() || w.getArrayNItems() < 3) return;
        size_t width[3], size = 0;
        for (int i = 0; i < 3; ++i) {
            QPDFObjectHandle item = w.getArrayItem(i);
            if (!item.isInteger() || item.getIntValue() < 0 || item.getIntValue() > 8) return;
            width[i] = static_cast<size_t>(item.getIntValue());
            size += width[i];
        }
        if (size == 0) return;
        std::vector<long long> ranges;
        if (index.isArray()) {
            for (QPDFObjectHandle& item : index.getArrayAsVector()) {
                if (!item.isInteger()) return;
                ranges.push_back(item.getIntValue());
            }
        } else if (dict.getKey("/Size").isInteger()) {
            ranges = {0, dict.getKey("/Size").getIntValue()};
        }
        size_t at = 0;
        for (size_t r = 0; r + 1 < ranges.size(); r += 2) {
            for (long long n = 0; n < ranges[r + 1] && at + size <= data.size(); ++n, at += size) {
                int type = width[0] == 0 ? 1 : 0;
                for (size_t k = 0; k < width[0]; ++k) type = type * 256 + static_cast<unsigned char>(data[at + k]);
                if (type == 2 && ranges[r] >= 0 && ranges[r] + n <= INT_MAX)
                    in_object_streams_.insert(static_cast<int>(ranges[r] + n));
            }
        }
    }

    std::shared_ptr<InputSource> in_;
    std::uint64_t& left_;
    QPDF scratch_; // where references in what is parsed point: nowhere
    QPDFTokenizer tokenizer_;
    QPDFObjectHandle trailer_;
    std::set<int> in_object_streams_;
};

// The object streams the library's entries name, each checked before the
// library decodes it: what it reads to get at one (the stream's object, a
// /Length it resolves with it, what its dictionary refers to) may sit in
// another object stream, checked first.
class object_stream_check {
public:
    object_stream_check(QPDF& q, std::shared_ptr<InputSource> in, std::uint64_t& left)
        : q_(q), in_(std::move(in)), left_(left), table_(q.getXRefTable()) {
        scratch_.setSuppressWarnings(true);
        scratch_.emptyPDF();
    }

    bool fits() {
        std::set<int> streams;
        for (auto& [og, entry] : table_)
            if (entry.getType() == 2) streams.insert(entry.getObjStreamNumber());
        for (int number : streams)
            if (!check(number)) return false;
        return true;
    }

private:
    // Whether the library reading `h` decodes only object streams checked.
    bool readable(QPDFObjectHandle h) {
        if (!h.isIndirect()) return true;
        const QPDFObjGen og = h.getObjGen();
        if (!read_.insert(og).second) return true; // read already, or being read: the library's loop ends there
        const auto entry = table_.find(og);
        if (entry == table_.end()) return true; // null
        if (entry->second.getType() == 2) return check(entry->second.getObjStreamNumber());
        if (entry->second.getType() != 1) return true;
        // Read at its offset, a stream's /Length is resolved with it.
        try {
            in_->seek(entry->second.getOffset(), SEEK_SET);
            const QPDFTokenizer::Token number = tokenizer_.readToken(in_, "object", true);
            const QPDFTokenizer::Token generation = tokenizer_.readToken(in_, "object", true);
            if (!number.isInteger() || !generation.isInteger() || !tokenizer_.readToken(in_, "object", true).isWord("obj") ||
                std::stoll(number.getValue()) != og.getObj() || std::stoll(generation.getValue()) != og.getGen())
                return true; // the library rebuilds its table by the objects' text: left to it
            bool empty = false;
            QPDFObjectHandle object = QPDFObjectHandle::parse(in_, "object", tokenizer_, empty, nullptr, &scratch_);
            if (!object.isDictionary() || !tokenizer_.readToken(in_, "object", true).isWord("stream")) return true;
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

    bool check(int number) {
        int& state = state_[number];
        if (state == 2) return true;
        if (state == 1) return false; // object streams needing each other to be read
        state = 1;
        QPDFObjectHandle stream = q_.getObject(number, 0);
        if (!readable(stream)) return false;
        if (!stream.isStream()) return done(number);
        QPDFObjectHandle dict = stream.getDict();
        for (const char* key : {"/Type", "/N", "/First"})
            if (!readable(dict.getKey(key))) return false;
        for (const char* key : {"/Filter", "/DecodeParms"})
            if (!readable(dict.getKey(key), 3)) return false;
        if (!dict.getKey("/N").isInteger() || !dict.getKey("/First").isInteger()) return done(number);
        if (decoder_memory(dict, qpdf_dl_specialized) > decoder_budget) return false;
        std::string stored; // as stored, decrypted
        Pl_String keep("stored data", nullptr, stored);
        try {
            if (!stream.pipeStreamData(&keep, nullptr, 0, qpdf_dl_none, true, false)) return done(number);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return done(number);
        }
        if (!decode_within(stored, dict, qpdf_dl_specialized, left_)) return false;
        return done(number);
    }

    bool done(int number) {
        state_[number] = 2;
        return true;
    }

    QPDF& q_;
    std::shared_ptr<InputSource> in_;
    std::uint64_t& left_;
    std::map<QPDFObjGen, QPDFXRefEntry> table_;
    std::map<int, int> state_; // 1: being checked, 2: checked
    std::set<QPDFObjGen> read_;
    QPDF scratch_;
    QPDFTokenizer tokenizer_;
};

} // namespace

bool open_within_budget(QPDF& q, const std::shared_ptr<InputSource>& source) {
    source->seek(0, SEEK_END);
    std::uint64_t left = structure_budget(source->tell());
    const qpdf_offset_t header = header_offset(*source);
    std::shared_ptr<InputSource> in =
        header == 0 ? source : std::make_shared<shifted_source>(source, header);
    const bool sections_fit = section_walk(in, left).fits();
    source->seek(0, SEEK_SET);
    if (!sections_fit) return false;
    q.setSuppressWarnings(true);
    q.processInputSource(source);
    return object_stream_check(q, in, left).fits();
}

} // namespace pdf_detail
