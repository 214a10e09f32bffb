#include "foundation/pdf/object_tokens.h"

#include <cstring>
#include <initializer_list>

namespace pdf_detail {

namespace {

// What each byte is to the library's tokenizer, looked up in one table: it
// skips NUL as a blank, and ends names, numbers and words at delimiters.
enum : unsigned char { blank_bit = 1, delimiter_bit = 2, digit_bit = 4, hex_bit = 8 };
struct byte_classes {
    unsigned char bits[256] = {};
    signed char hex[256] = {};
    constexpr byte_classes() {
        for (const char c : {' ', '\n', '\r', '\t', '\f', '\v', '\0'})
            bits[static_cast<unsigned char>(c)] |= blank_bit | delimiter_bit;
        for (const char c : {'/', '(', ')', '{', '}', '<', '>', '[', ']', '%'})
            bits[static_cast<unsigned char>(c)] |= delimiter_bit;
        for (int i = 0; i < 256; ++i) hex[i] = -1;
        for (int c = '0'; c <= '9'; ++c) {
            bits[c] |= digit_bit | hex_bit;
            hex[c] = static_cast<signed char>(c - '0');
        }
        for (int c = 'A'; c <= 'F'; ++c) {
            bits[c] |= hex_bit;
            hex[c] = static_cast<signed char>(c - 'A' + 10);
            bits[c + 32] |= hex_bit;
            hex[c + 32] = static_cast<signed char>(c - 'A' + 10);
        }
    }
};
constexpr byte_classes classes;

bool is(char c, unsigned char bit) { return (classes.bits[static_cast<unsigned char>(c)] & bit) != 0; }
bool space(char c) { return is(c, blank_bit); }
bool delimiter(char c) { return is(c, delimiter_bit); }
bool digit(char c) { return is(c, digit_bit); }
int hex_value(char c) { return classes.hex[static_cast<unsigned char>(c)]; }

// FNV-1a, one byte of a name's value at a time.
constexpr std::uint64_t hash_start = 0xcbf29ce484222325ull;
std::uint64_t hash_byte(std::uint64_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
}

// `t` read up to `end`, as `type`.
object_token& ended(object_token& t, object_token::kind type, std::size_t end, bool warned = false) {
    t.type = type;
    t.end = end;
    t.warned = t.warned || warned;
    return t;
}

// An unfinished token at the end of the data: the library reports it bad.
object_token& ran_out(object_token& t, std::size_t size) { return ended(t, object_token::bad, size, true); }

// A literal string, past its opening parenthesis at `p`.
object_token& literal_string(object_token& t, const char* data, std::size_t size, std::size_t p) {
    std::size_t n = 0;
    int depth = 1;
    for (;;) {
        if (p >= size) return ran_out(t, size);
        const char c = data[p++];
        if (c == '\\') {
            if (p >= size) return ran_out(t, size);
            const char e = data[p++];
            if (e >= '0' && e <= '7') {
                // up to three octal digits; what ends them sooner is read as itself
                for (int digits = 1; digits < 3 && p < size && data[p] >= '0' && data[p] <= '7'; ++digits)
                    ++p;
                ++n;
            } else if (e == '\r') {
                if (p < size && data[p] == '\n') ++p;
            } else if (e != '\n') {
                ++n;
            }
        } else if (c == '(') {
            ++depth;
            ++n;
        } else if (c == ')') {
            if (--depth == 0) break;
            ++n;
        } else {
            ++n; // a CR, alone or before LF, is one LF
            if (c == '\r' && p < size && data[p] == '\n') ++p;
        }
    }
    t.value_size = n;
    return ended(t, object_token::string, p);
}

// A hex string, past its `<` at `p`.
object_token& hex_string(object_token& t, const char* data, std::size_t size, std::size_t p) {
    std::size_t digits = 0;
    for (;;) {
        if (p >= size) return ran_out(t, size);
        const char c = data[p++];
        if (is(c, hex_bit)) {
            ++digits;
        } else if (c == '>') {
            t.value_size = (digits + 1) / 2; // an odd digit is followed by a 0
            return ended(t, object_token::string, p);
        } else if (!space(c)) {
            return ended(t, object_token::bad, p, true); // the character is taken with it
        }
    }
}

// A name, past its `/` at `p`. A `#` not followed by two hex digits is kept
// as a NUL and what follows it, with a warning; `#00` makes the name bad.
object_token& name(object_token& t, const char* data, std::size_t size, std::size_t p) {
    std::size_t n = 1;
    std::uint64_t h = hash_byte(hash_start, '/');
    bool bad = false;
    const auto add = [&](char c) {
        ++n;
        h = hash_byte(h, c);
    };
    for (;;) {
        if (p >= size || delimiter(data[p])) break;
        const char c = data[p++];
        if (c != '#') {
            add(c);
            continue;
        }
        const int high = p < size ? hex_value(data[p]) : -1;
        if (high < 0) {
            t.warned = true;
            add('\0');
            continue;
        }
        const char first = data[p++];
        const int low = p < size ? hex_value(data[p]) : -1;
        if (low < 0) {
            t.warned = true;
            add('\0');
            add(first);
            continue;
        }
        ++p;
        if (high == 0 && low == 0) {
            t.warned = bad = true;
            add('#');
            add('0');
            add('0');
        } else {
            add(static_cast<char>(high * 16 + low));
        }
    }
    t.type = bad ? object_token::bad : object_token::name;
    t.value_size = n;
    t.name_hash = h;
    t.end = p;
    return t;
}

// A number, or a word when it is none: up to a delimiter.
object_token& number_or_word(object_token& t, const char* data, std::size_t size, std::size_t p) {
    const std::size_t start = p;
    while (p < size && !delimiter(data[p])) ++p;
    t.end = p;
    t.value_size = p - start;
    const char* text = data + start;
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    const std::size_t whole = i;
    while (i < t.value_size && digit(text[i])) ++i;
    const bool has_whole = i > whole;
    if (has_whole && i == t.value_size) {
        t.type = object_token::integer;
        return t;
    }
    if (i < t.value_size && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < t.value_size && digit(text[i])) ++i;
        // after the sign, a point needs a digit on one side: before it, or
        // right after it
        if (i == t.value_size && (has_whole || i > fraction)) {
            t.type = object_token::real;
            return t;
        }
    }
    const auto is = [&](const char* word) {
        return t.value_size == std::strlen(word) && std::memcmp(text, word, t.value_size) == 0;
    };
    t.type = is("true") || is("false") ? object_token::boolean
             : is("null")              ? object_token::null
                                       : object_token::word;
    return t;
}

} // namespace

object_token read_object_token(const char* data, std::size_t size, std::size_t at) {
    object_token t;
    std::size_t p = at;
    for (;;) {
        if (p >= size) { // nothing more: the library stands at the end, from past it too
            t.start = t.end = size;
            return t;
        }
        if (space(data[p])) {
            ++p;
        } else if (data[p] == '%') {
            while (++p < size && data[p] != '\r' && data[p] != '\n') {}
            if (p >= size) { // a comment at the end: bad, without a message
                t.type = object_token::bad;
                t.start = t.end = size;
                return t;
            }
            ++p;
        } else {
            break;
        }
    }
    t.start = p;
    const char c = data[p++];
    switch (c) {
    case '(':
        return literal_string(t, data, size, p);
    case '<':
        if (p < size && data[p] == '<') return ended(t, object_token::dict_open, p + 1);
        return hex_string(t, data, size, p);
    case '>':
        if (p >= size) return ran_out(t, size);
        if (data[p] == '>') return ended(t, object_token::dict_close, p + 1);
        return ended(t, object_token::bad, p, true); // the character after it is read again
    case ')':
        return ended(t, object_token::bad, p, true);
    case '[':
        return ended(t, object_token::array_open, p);
    case ']':
        return ended(t, object_token::array_close, p);
    case '{':
        return ended(t, object_token::brace_open, p);
    case '}':
        return ended(t, object_token::brace_close, p);
    case '/':
        return name(t, data, size, p);
    default:
        return number_or_word(t, data, size, p - 1);
    }
}

bool is_word(const object_token& t, const char* data, const char* text) {
    const std::size_t n = std::strlen(text);
    return t.type == object_token::word && t.end - t.start == n && std::memcmp(data + t.start, text, n) == 0;
}

} // namespace pdf_detail
