// The scan for streams the PDF library decodes on its own reads the file in
// blocks: a dictionary is found wherever the blocks cut it.
#include "foundation/pdf/structure_streams.h"
#include "support/decode_memory_pdfs.h"

#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include <cstring>
#include <memory>
#include <set>
#include <string>

using namespace test_support;

namespace {

bool fits(const std::string& pdf) {
    auto data = std::make_shared<Buffer>(pdf.size());
    std::memcpy(data->getBuffer(), pdf.data(), pdf.size());
    auto source = std::make_shared<BufferInputSource>("in.pdf", data.get());
    const bool fit = pdf_detail::structure_streams_fit(source);
    EXPECT_EQ(source->tell(), 0);
    return fit;
}

} // namespace

// Filler before the stream's dictionary moves it across the end of the
// first block (a megabyte) so that the block ends at each byte of `obj`, of
// its type or /First, and of `stream`, and on either side; rows of 100 MB are
// past the budget wherever it falls, rows of a few bytes never are.
TEST(structure_streams, a_dictionary_cut_by_the_blocks_is_read_whole) {
    for (structure_in where : {structure_in::xref_stream, structure_in::object_stream}) {
        for (const std::uint32_t row : {5u, 100u << 20}) {
            SCOPED_TRACE(std::string(structure_in_name(where)) + ", rows of " + std::to_string(row));
            const std::string pdf = structure_chain_pdf(where, 2, row, false);
            const size_t header = pdf.find('\n', pdf.find('\n') + 1) + 1;
            const size_t object = pdf.find("5 0 obj");
            ASSERT_NE(object, std::string::npos);
            std::set<size_t> ends; // where the first block ends, in the unfilled file
            for (const char* mark : {" obj", "XRef", "First", ">>\nstream\n"}) {
                const size_t at = pdf.find(mark, object);
                if (at > pdf.find("endobj", object)) continue; // not in this object
                for (size_t end = at; end <= at + std::strlen(mark); ++end) ends.insert(end);
            }
            const size_t block = 1u << 20;
            for (size_t end : ends) {
                const std::string filler = "%" + std::string(block - end - 2, 'x') + "\n";
                const std::string padded = pdf.substr(0, header) + filler + pdf.substr(header);
                ASSERT_EQ(fits(padded), row == 5)
                    << "the block ends " << end - object << " bytes into the object";
            }
        }
    }
}
