#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include "foundation/pdf/content_names.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pdf_detail {

namespace {

bool is_device_space(const std::string& name) {
    for (const char* device : {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "/Pattern", "/G", "/RGB", "/CMYK"})
        if (name == device) return true;
    return false;
}

using token = QPDFTokenizer::Token;

// What an inline image's dictionary says of the length of its data.
struct inline_image {
    long long width = -1, height = -1, bits = -1;
    int components = 0; // 0 when its colour space does not say (one of the resources')
    std::string filter; // the first, as written; empty for none
};

// Past the value that starts at `i` (an array or dictionary with all it holds).
size_t past_value(const std::vector<token>& t, size_t i) {
    int depth = 0;
    do {
        const auto type = t[i].getType();
        if (type == QPDFTokenizer::tt_array_open || type == QPDFTokenizer::tt_dict_open) ++depth;
        if (type == QPDFTokenizer::tt_array_close || type == QPDFTokenizer::tt_dict_close) --depth;
        ++i;
    } while (depth > 0 && i < t.size());
    return i;
}

int components_of(const std::string& space) {
    if (space == "/G" || space == "/DeviceGray" || space == "/I" || space == "/Indexed") return 1;
    if (space == "/RGB" || space == "/DeviceRGB") return 3;
    if (space == "/CMYK" || space == "/DeviceCMYK") return 4;
    return 0;
}

inline_image image_entries(const std::vector<token>& t) {
    inline_image image;
    bool mask = false;
    for (size_t i = 0; i + 1 < t.size();) {
        if (t[i].getType() != QPDFTokenizer::tt_name) {
            ++i;
            continue;
        }
        const std::string& key = t[i].getValue();
        const size_t at = i + 1;
        // an array's first item stands for it: a filter chain's outermost, an indexed space's family
        const token& first =
            t[at].getType() == QPDFTokenizer::tt_array_open && at + 1 < t.size() ? t[at + 1] : t[at];
        i = past_value(t, at);
        const auto integer = [&]() -> long long {
            return first.getType() == QPDFTokenizer::tt_integer
                       ? QUtil::string_to_ll(first.getValue().c_str())
                       : -1;
        };
        if (key == "/W" || key == "/Width") {
            image.width = integer();
        } else if (key == "/H" || key == "/Height") {
            image.height = integer();
        } else if (key == "/BPC" || key == "/BitsPerComponent") {
            image.bits = integer();
        } else if (key == "/CS" || key == "/ColorSpace") {
            image.components =
                first.getType() == QPDFTokenizer::tt_name ? components_of(first.getValue()) : 0;
        } else if (key == "/IM" || key == "/ImageMask") {
            mask = first.getType() == QPDFTokenizer::tt_bool && first.getValue() == "true";
        } else if (key == "/F" || key == "/Filter") {
            image.filter = first.getType() == QPDFTokenizer::tt_name ? first.getValue() : "?";
        }
    }
    if (mask) image.components = 1, image.bits = 1;
    return image;
}

// Decoded data past this is not followed to find where a flate-encoded
// inline image ends: no real one comes near it.
constexpr std::uint64_t inline_budget = 16u << 20;

// Where flate data starting at `from` ends, decoded into a small buffer and
// dropped; none when it does not end within the data or the budget.
std::optional<size_t> flate_end(std::string_view data, size_t from) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    unsigned char out[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + from));
    z.avail_in = static_cast<uInt>(std::min<size_t>(data.size() - from, 1u << 30));
    int result = Z_OK;
    while (result == Z_OK && z.total_out <= inline_budget) {
        z.next_out = out;
        z.avail_out = sizeof out;
        result = inflate(&z, Z_NO_FLUSH);
    }
    const size_t used = z.total_in;
    inflateEnd(&z);
    if (result != Z_STREAM_END) return std::nullopt;
    return from + used;
}

// Where the data of an inline image that starts at `from` ends, found as
// readers find it: by its length when unfiltered, by its end mark for
// filters that have one. None when it cannot be known.
std::optional<size_t> inline_image_end(std::string_view data, size_t from, const inline_image& image) {
    const std::string& f = image.filter;
    if (f.empty()) {
        if (image.width < 0 || image.height < 0 || image.components == 0 ||
            (image.bits != 1 && image.bits != 2 && image.bits != 4 && image.bits != 8 && image.bits != 16))
            return std::nullopt;
        // No real image comes near these: past them the product could overflow.
        if (image.width > (1ll << 32) || image.height > (1ll << 32)) return std::nullopt;
        const unsigned __int128 row =
            (static_cast<unsigned __int128>(image.width) * static_cast<unsigned>(image.components) *
                 static_cast<unsigned>(image.bits) +
             7) /
            8;
        const unsigned __int128 length = row * static_cast<unsigned long long>(image.height);
        if (length > data.size() - from) return std::nullopt;
        return from + static_cast<size_t>(length);
    }
    if (f == "/AHx" || f == "/ASCIIHexDecode") {
        const size_t end = data.find('>', from);
        return end == std::string_view::npos ? std::nullopt : std::optional(end + 1);
    }
    if (f == "/A85" || f == "/ASCII85Decode") {
        const size_t end = data.find("~>", from);
        return end == std::string_view::npos ? std::nullopt : std::optional(end + 2);
    }
    if (f == "/RL" || f == "/RunLengthDecode") {
        for (size_t at = from; at < data.size();) {
            const unsigned char length = static_cast<unsigned char>(data[at]);
            if (length == 128) return at + 1;
            at += length < 128 ? length + 2u : 2u;
        }
        return std::nullopt;
    }
    if (f == "/Fl" || f == "/FlateDecode") return flate_end(data, from);
    return std::nullopt;
}

} // namespace

bool resource_names_in(std::string_view data, std::set<resource_name>& names) {
    return resource_names_in(
        data, [&](const char* category, const std::string& name) { names.emplace(category, name); });
}

bool resource_names_in(std::string_view data, const name_found& found) {
    // Read in place: the data may be a glyph or form of many megabytes.
    Buffer in_place(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), data.size());
    auto input = std::make_shared<BufferInputSource>("content", &in_place, false);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    std::vector<QPDFTokenizer::Token> operands;
    const auto name_at = [&](size_t back) -> std::string {
        if (operands.size() < back) return {};
        const QPDFTokenizer::Token& t = operands[operands.size() - back];
        return t.getType() == QPDFTokenizer::tt_name ? t.getValue() : std::string();
    };
    const auto add = [&](const char* category, const std::string& name) {
        if (!name.empty()) found(category, name);
    };
    for (;;) {
        QPDFTokenizer::Token t = tokenizer.readToken(input, "content", true);
        switch (t.getType()) {
        case QPDFTokenizer::tt_eof:
            return true;
        case QPDFTokenizer::tt_bad: {
            // Readers skip a stray token (a ')' or '>') and read on, its
            // operator's operands dropped. One that may hold a name (a bad
            // name, a hexadecimal string cut short at a '/') could hide one
            // a reader looks up; a comment at the end holds none.
            const std::string& raw = t.getRawValue();
            if (!raw.empty() && raw[0] != '%' && raw.find('/') != std::string::npos) return false;
            operands.clear();
            break;
        }
        case QPDFTokenizer::tt_word: {
            const std::string& op = t.getValue();
            if (op == "Do") {
                add("/XObject", name_at(1));
            } else if (op == "gs") {
                add("/ExtGState", name_at(1));
            } else if (op == "cs" || op == "CS") {
                if (!is_device_space(name_at(1))) add("/ColorSpace", name_at(1));
            } else if (op == "scn" || op == "SCN") {
                add("/Pattern", name_at(1));
            } else if (op == "sh") {
                add("/Shading", name_at(1));
            } else if (op == "Tf") {
                add("/Font", name_at(2));
            } else if ((op == "BDC" || op == "DP") && operands.size() >= 2) {
                add("/Properties", name_at(1));
            } else if (op == "ID") {
                // An inline image's colour space, when it is named in the resources.
                for (size_t i = 0; i + 1 < operands.size(); ++i) {
                    const std::string& key = operands[i].getValue();
                    if (operands[i].getType() == QPDFTokenizer::tt_name &&
                        (key == "/CS" || key == "/ColorSpace") &&
                        operands[i + 1].getType() == QPDFTokenizer::tt_name &&
                        !is_device_space(operands[i + 1].getValue()))
                        add("/ColorSpace", operands[i + 1].getValue());
                }
                char space;
                input->read(&space, 1); // the white space that ends "ID"
                // Its data ends where readers find its end, not at the first
                // "EI" that looks right to the library's tokenizer, which may
                // run past names that follow it.
                const auto end =
                    inline_image_end(data, static_cast<size_t>(input->tell()), image_entries(operands));
                if (!end) return false;
                input->seek(static_cast<qpdf_offset_t>(*end), SEEK_SET);
                const QPDFTokenizer::Token close = tokenizer.readToken(input, "content", true);
                if (close.getType() != QPDFTokenizer::tt_word || close.getValue() != "EI") return false;
            }
            operands.clear();
            break;
        }
        default:
            // Operators look at their last two operands, an inline image at its
            // dictionary: a long run of operands is cut short.
            if (operands.size() >= 512) operands.erase(operands.begin(), operands.begin() + 256);
            operands.push_back(std::move(t));
            break;
        }
    }
}

} // namespace pdf_detail
