// The structure check reads object streams with a tokenizer of its own:
// token by token it must end where the library's ends, be of its kind, hold
// a value as long as the library's and warn where the library warns, or
// what it charges is not what the library holds.
#include "foundation/pdf/object_tokens.h"

#include <gtest/gtest.h>

#ifndef POINTERHOLDER_TRANSITION
// This is defined before any qpdf header, since those headers read it when they are included.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using pdf_detail::object_token;

// Maps the library's token type to the checker's kind. Every type not listed, tt_bad among them,
// becomes bad, which is what the checker must report for the same bytes.
object_token::kind kind_of(QPDFTokenizer::token_type_e type) {
    switch (type) {
    case QPDFTokenizer::tt_eof:
        return object_token::eof;
    case QPDFTokenizer::tt_array_open:
        return object_token::array_open;
    case QPDFTokenizer::tt_array_close:
        return object_token::array_close;
    case QPDFTokenizer::tt_dict_open:
        return object_token::dict_open;
    case QPDFTokenizer::tt_dict_close:
        return object_token::dict_close;
    case QPDFTokenizer::tt_brace_open:
        return object_token::brace_open;
    case QPDFTokenizer::tt_brace_close:
        return object_token::brace_close;
    case QPDFTokenizer::tt_bool:
        return object_token::boolean;
    case QPDFTokenizer::tt_null:
        return object_token::null;
    case QPDFTokenizer::tt_integer:
        return object_token::integer;
    case QPDFTokenizer::tt_real:
        return object_token::real;
    case QPDFTokenizer::tt_name:
        return object_token::name;
    case QPDFTokenizer::tt_string:
        return object_token::string;
    case QPDFTokenizer::tt_word:
        return object_token::word;
    default:
        return object_token::bad;
    }
}

// Reads `text` to its end with both tokenizers, from `from`, expecting the
// same tokens; names of equal value hash alike, names of other values not.
void expect_same_tokens(const std::string& text, std::size_t from,
                        std::map<std::string, std::uint64_t>& name_hashes) {
    auto data = std::make_shared<Buffer>(text.size());
    if (!text.empty()) std::memcpy(data->getBuffer(), text.data(), text.size());
    // BufferInputSource is given the raw pointer without taking ownership, so data must outlive
    // in. Locals are destroyed in reverse order, so in goes first.
    auto in = std::make_shared<BufferInputSource>("tokens", data.get());
    // Both readers start at from, which the caller runs up to one past the end of text.
    in->seek(static_cast<qpdf_offset_t>(from), SEEK_SET);
    QPDFTokenizer library;
    // With allowEOF, the end of input comes back as tt_eof instead of an error, so the loop below
    // can stop on it.
    library.allowEOF();
    std::size_t at = from;
    // Caps the tokens read per call at 200; reaching the cap ends the call with no failure.
    for (int i = 0; i < 200; ++i) {
        // allow_bad set to true makes the library return bad tokens rather than throw, so
        // malformed input is compared kind for kind.
        const QPDFTokenizer::Token expected = library.readToken(in, "tokens", true);
        const object_token t = pdf_detail::read_object_token(text.data(), text.size(), at);
        SCOPED_TRACE("token " + std::to_string(i) + " at " + std::to_string(at) + ": " +
                     expected.getRawValue());
        ASSERT_EQ(t.type, kind_of(expected.getType()));
        // The checker's end offset must equal where the library's input stands after the read.
        ASSERT_EQ(t.end, static_cast<std::size_t>(in->tell()));
        ASSERT_EQ(t.warned, !expected.getErrorMessage().empty()) << expected.getErrorMessage();
        // For kinds ordered at or after boolean, value_size must equal the length of the library's
        // value, which has escapes and #xx codes undone.
        if (t.type >= object_token::boolean) {
            ASSERT_EQ(t.value_size, expected.getValue().size());
        }
        // For integers and words, the library's value must be the raw text between start and end,
        // so the checker's start offset is checked through it too.
        if (t.type == object_token::integer || t.type == object_token::word) {
            ASSERT_EQ(text.substr(t.start, t.end - t.start), expected.getValue());
        }
        if (t.type == object_token::name) {
            // The first token of a value records its hash in name_hashes, which is shared over the
            // whole test. For every later token of that value, emplace returns the stored entry,
            // whose hash must match.
            const auto [known, first] = name_hashes.emplace(expected.getValue(), t.name_hash);
            ASSERT_EQ(known->second, t.name_hash) << "one name, two hashes";
        }
        at = t.end;
        if (t.type == object_token::eof) return;
    }
}

} // namespace

// Each way a token can start, end early, run out or be spelt oddly (nested
// and escaped strings, octal codes cut short, CR LF inside strings, hex
// strings odd or broken, #xx in names and #00, numbers and words that look
// alike, comments, stray closers), then random strings of those pieces.
TEST(object_tokens, read_as_the_library_reads_them) {
    const std::vector<std::string> cases = {
        "",
        "   ",
        "% only a comment",
        "%c\r1 %c\n2",
        "1 0 R",
        "<< /A 1 /B [2 3.5 -4 +5 .6 -.7 8.] >>",
        "(a(b)c) (\\(\\)\\\\) (\\n\\r\\t\\b\\f\\q) (\\0) (\\12) (\\123) (\\1234) (\\1a) (\\12)x) (\\7)",
        "(a\rb) (a\r\nb) (a\\\rb) (a\\\r\nb) (a\\\nb) (unended",
        "(\\",
        "(\\1",
        "(a\r",
        "<> <41> <4> <41 42\n4> <4G> <41 <x> <",
        "<<",
        ">",
        "> x",
        ">>",
        ")",
        "{ } [ ]",
        "/A /A#42 /A#4 /A#4x /A# /A#x /A#00b /#23 /A#",
        "/A#4",
        "/",
        "/a/b",
        "/a#20b(",
        "true false null truex nul R endobj obj stream",
        "1.2.3 1a +-1 +. - . .. 0.5.",
        "12",
        "-",
        "+.",
        "1%c\n2",
        std::string("1\0"
                    "2 /a\0b (\0)",
                    13),
        "a\x80\xff b",
        "[1 2 R 3]",
        "\v\f1",
    };
    // Shared by every call, so equal names must hash alike across all texts, not only within one.
    std::map<std::string, std::uint64_t> name_hashes;
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Every start offset is tried, one past the end included, so tokens are also read from
        // their middle.
        for (std::size_t from = 0; from <= text.size() + 1; ++from)
            expect_same_tokens(text, from, name_hashes);
    }
    // Delimiters, each whitespace byte with NUL, octal and non-octal digits, sign and point,
    // letters and keyword fragments, and pieces of #xx and backslash escapes.
    const std::vector<std::string> pieces = {"(",
                                             ")",
                                             "<",
                                             ">",
                                             "[",
                                             "]",
                                             "{",
                                             "}",
                                             "/",
                                             "%",
                                             "#",
                                             "\\",
                                             " ",
                                             "\r",
                                             "\n",
                                             "\t",
                                             "\f",
                                             "\v",
                                             std::string(1, '\0'),
                                             "0",
                                             "7",
                                             "8",
                                             "4",
                                             "1",
                                             "+",
                                             "-",
                                             ".",
                                             "a",
                                             "e",
                                             "n",
                                             "f",
                                             "G",
                                             "R",
                                             "true",
                                             "null",
                                             "#00",
                                             "#4",
                                             "#41",
                                             "\\1"};
    // A linear congruential step modulo 2^32, by unsigned wraparound, from a fixed seed, so the
    // 20000 strings are the same on every run.
    std::uint32_t state = 2026;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        state = state * 1664525u + 1013904223u;
        // The top four bits give 0 to 15 pieces, so some texts are empty.
        for (std::uint32_t n = state >> 28; n > 0; --n) {
            state = state * 1664525u + 1013904223u;
            // Pieces are picked from the upper half of the state, whose bits vary more than the
            // low bits of this kind of generator.
            text += pieces[(state >> 16) % pieces.size()];
        }
        SCOPED_TRACE(text);
        expect_same_tokens(text, 0, name_hashes);
        // An ASSERT inside expect_same_tokens returns only from that function; this stops the loop
        // at the first failing text.
        if (HasFatalFailure()) return;
    }
    // names of other values hash apart
    std::map<std::uint64_t, std::string> by_hash;
    for (const auto& [value, hash] : name_hashes) {
        const auto [known, first] = by_hash.emplace(hash, value);
        EXPECT_EQ(known->second, value) << "two names, one hash";
    }
    // More than 100 distinct names are needed, so the collision check above covers a real spread
    // of values.
    EXPECT_GT(name_hashes.size(), 100u);
}
