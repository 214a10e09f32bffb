/*
 * Decodes the two ASCII stream encodings into bytes. decode_ascii picks the decoder by filter name
 * and treats any name other than the ASCII85 ones as ASCIIHex, so callers check is_ascii_filter
 * first. Both decoders skip whitespace, stop at their end mark, append to out and return false at
 * the first invalid character.
 */
#include "foundation/pdf/ascii_filters.h"

#include <cstdint>

namespace pdf_detail {

namespace {

bool is_ascii85(std::string_view name) { return name == "/ASCII85Decode" || name == "/A85"; }

bool is_white(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

bool decode_ascii85(std::string_view data, std::string& out) {
    out.reserve(out.size() + data.size() / 5 * 4 + 4);
    uint64_t group = 0;
    int count = 0;
    for (char c : data) {
        if (is_white(c)) continue;
        if (c == '~') break; // the end mark; what follows is not data
        // z stands for four zero bytes only at a group boundary; inside a group it fails the range
        // check below.
        if (c == 'z' && count == 0) {
            out.append(4, '\0');
            continue;
        }
        if (c < '!' || c > 'u') return false;
        group = group * 85 + static_cast<uint64_t>(c - '!');
        if (++count == 5) {
            // Five base-85 digits reach up to 85^5 - 1 = 4437053124, more than 32 bits hold, so a
            // larger group is invalid.
            if (group > 0xffffffffu) return false;
            for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((group >> shift) & 0xff);
            group = 0;
            count = 0;
        }
    }
    // A single leftover character cannot stand for any byte.
    if (count == 1) return false;
    if (count > 1) {
        // A final group of n characters stands for n - 1 bytes, padded with the highest digit.
        for (int i = count; i < 5; ++i) group = group * 85 + 84;
        if (group > 0xffffffffu) return false;
        for (int i = 0; i < count - 1; ++i) out += static_cast<char>((group >> (24 - 8 * i)) & 0xff);
    }
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decode_ascii_hex(std::string_view data, std::string& out) {
    out.reserve(out.size() + data.size() / 2 + 1);
    int high = -1;
    for (char c : data) {
        if (is_white(c)) continue;
        if (c == '>') break;
        const int v = hex_value(c);
        if (v < 0) return false;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high << 4 | v);
            high = -1;
        }
    }
    // Example: the digits "414" give 0x41 and then 0x40.
    if (high >= 0) out += static_cast<char>(high << 4); // an odd last digit is followed by 0
    return true;
}

} // namespace

bool is_ascii_filter(std::string_view name) {
    return is_ascii85(name) || name == "/ASCIIHexDecode" || name == "/AHx";
}

bool decode_ascii(std::string_view name, std::string_view data, std::string& out) {
    return is_ascii85(name) ? decode_ascii85(data, out) : decode_ascii_hex(data, out);
}

} // namespace pdf_detail
