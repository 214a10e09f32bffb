// The tokens of an object as the PDF library's tokenizer (qpdf 11.3) reads
// them from a buffer: where each starts and ends, its kind, how long its
// value is and whether the library records a warning with it. Read in place
// over decoded data, with none of the strings the library's tokens carry,
// for counting what the library's parse of the same bytes holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pdf_detail {

struct object_token {
    enum kind : unsigned char {
        eof,
        bad,
        array_open,
        array_close,
        dict_open,
        dict_close,
        brace_open,
        brace_close,
        boolean,
        null,
        integer,
        real,
        name,
        string,
        word,
    };
    kind type = eof;
    bool warned = false;         // the library's token carries an error message
    std::size_t start = 0;       // where its text starts, past blanks and comments
    std::size_t end = 0;         // where reading goes on after it
    std::size_t value_size = 0;  // a name's or a string's value decoded, else its text
    std::uint64_t name_hash = 0; // a name's value, hashed
};

// The token at `at` of the `size` bytes at `data`; `at` may lie past them.
// At the end, `end` is `size`.
object_token read_object_token(const char* data, std::size_t size, std::size_t at);

// Whether `t` is the word `text` (nul-terminated).
bool is_word(const object_token& t, const char* data, const char* text);

} // namespace pdf_detail
