// Streams compressed by the PDF layer inflate back to what went in, whether
// short (its own encoder) or long (zlib), and short content still shrinks.
#include "foundation/pdf/content_writer.h"
#include "foundation/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>

namespace {

std::string inflate_all(const std::string& packed, size_t expected) {
    // The 16 spare bytes let output slightly longer than expected still inflate with Z_OK, so the
    // string comparison shows the extra bytes instead of only a failed call.
    std::string out(expected + 16, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    const int result =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    EXPECT_EQ(result, Z_OK);
    // `length` now holds the size actually inflated, so the buffer is trimmed to it.
    out.resize(length);
    return out;
}

std::string sheet_content(int sheet) {
    // Each sheet's content is identical except for the sheet number at the end of the hex string;
    // sheet 7, for example, ends in "...00130007> Tj ET".
    std::string s = "q\n1 0 0 1 42.515 32.6 cm\nq 1 0 0 1 0 0 cm /T1 Do Q\nQ\n0 0 0 1 K\n";
    for (int i = 0; i < 6; ++i)
        s += pdf_detail::format_number(-5.67 - i * 0.35) + " 0 m\n" + pdf_detail::format_number(-14.17 - i) +
             " 841.89 l\n";
    s += "S\nBT /F1 10 Tf 0 0 Td <004C0051001100530047004900030013" + std::to_string(sheet) + "> Tj ET\n";
    return s;
}

} // namespace

TEST(pdf_compression, every_stream_inflates_to_its_data) {
    // A fixed seed makes the noise, and so every case, the same on each run.
    std::mt19937 random(7);
    auto noise = [&](size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(random() & 0xff);
        return s;
    };
    // The cases on and just past this limit exercise both encoders at their boundary.
    const size_t limit = pdf_detail::deflater::small_data;
    struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"one byte", "q"},
        {"three bytes", "abc"},
        {"a run", std::string(300, 'x')},
        {"a run as long as the short limit", std::string(limit, ' ')},
        {"sheet content", sheet_content(7)},
        {"noise", noise(1000)},
        {"noise at the short limit", noise(limit)},
        {"noise past it", noise(limit + 1)},
        {"long content",
         [] {
             std::string s;
             // Whole sheets are appended until there are at least 200000 bytes.
             for (int i = 0; s.size() < 200000; ++i) s += sheet_content(i);
             return s;
         }()},
    };
    pdf_detail::deflater zip;
    for (const auto& c : cases) {
        // Starting from "kept" checks that compress appends to the output; those 4 bytes are
        // dropped before inflating.
        std::string packed = "kept";
        zip.compress(c.data, packed);
        ASSERT_EQ(packed.substr(0, 4), "kept") << c.what << ": appended to what was there";
        EXPECT_EQ(inflate_all(packed.substr(4), c.data.size()), c.data) << c.what;
    }
    // Matches reach back over the whole short data, and repeats shrink.
    const std::string twice = noise(2000) + "|";
    const std::string data = twice + twice;
    std::string packed;
    zip.compress(data, packed);
    EXPECT_EQ(inflate_all(packed, data.size()), data);
    EXPECT_LT(packed.size(), twice.size() * 115 / 100);
}

TEST(pdf_compression, short_content_shrinks_about_as_zlib_does) {
    pdf_detail::deflater zip;
    size_t ours = 0, zlib = 0;
    for (int sheet = 0; sheet < 50; ++sheet) {
        const std::string data = sheet_content(sheet);
        std::string packed;
        zip.compress(data, packed);
        ASSERT_EQ(inflate_all(packed, data.size()), data);
        ours += packed.size();
        // compressBound sizes the buffer for the worst case; compress2 then overwrites `length`
        // with the real compressed size, which is what gets summed.
        uLongf length = compressBound(static_cast<uLong>(data.size()));
        std::string reference(length, '\0');
        compress2(reinterpret_cast<Bytef*>(reference.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION);
        zlib += length;
    }
    // one block of fixed codes costs a little against zlib's tables made to measure
    EXPECT_LT(ours, zlib * 115 / 100) << ours << " against zlib's " << zlib;
}
