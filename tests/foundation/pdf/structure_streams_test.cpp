// The streams the PDF library decodes on its own are found as it finds
// them, from startxref and through its entries, whatever their
// dictionaries hold; what no entry reaches is never decoded and never
// refused.
#include "foundation/pdf/structure_streams.h"
#include "support/decode_memory_pdfs.h"
#include "support/hostile_pdfs.h"

#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>

#include <cstring>
#include <memory>
#include <string>

using namespace test_support;

namespace {

struct opened {
    bool fits = false;
    int pages = -1; // when it fits
};

opened open(const std::string& pdf) {
    auto data = std::make_shared<Buffer>(pdf.size());
    std::memcpy(data->getBuffer(), pdf.data(), pdf.size());
    auto source = std::make_shared<BufferInputSource>("in.pdf", data.get());
    QPDF q;
    q.setAttemptRecovery(true);
    opened o;
    o.fits = pdf_detail::open_within_budget(q, source);
    if (o.fits) o.pages = static_cast<int>(q.getAllPages().size());
    return o;
}

} // namespace

// Rows of an entry's few bytes open (the page read through the stream); rows of
// 100 MB are refused, however the dictionary is written or reached.
TEST(structure_streams, streams_are_found_and_counted_as_the_library_reads_them) {
    using sc = structure_cost;
    for (sc shape : {sc::object_stream_filter_object, sc::object_stream_count_object, sc::xref_comment,
                     sc::xref_string, sc::xref_escaped_filter, sc::xref_after_small_objects,
                     sc::table_prev_to_xref_comment}) {
        for (const std::uint32_t row : {7u, 100u << 20}) {
            SCOPED_TRACE(std::string(structure_cost_name(shape)) + ", rows of " + std::to_string(row));
            const opened o = open(structure_cost_pdf(shape, 2, row));
            EXPECT_EQ(o.fits, row == 7);
            if (o.fits) {
                EXPECT_EQ(o.pages, 1);
            }
        }
    }
}

// An object stream inflating to more than the budget is refused; one of a
// few kilobytes opens.
TEST(structure_streams, what_object_streams_decode_to_is_bounded) {
    for (const std::uint32_t decoded : {4096u, 64u << 20}) {
        SCOPED_TRACE(decoded);
        const opened o = open(structure_cost_pdf(structure_cost::object_stream_bomb, 2, decoded));
        EXPECT_EQ(o.fits, decoded == 4096);
        if (o.fits) {
            EXPECT_EQ(o.pages, 1);
        }
    }
}

// A stream of rows of 100 MB typed as a cross-reference or object stream
// that no entry reaches, alone or after a table, is never decoded: the file
// opens.
TEST(structure_streams, a_stream_no_entry_reaches_is_not_refused) {
    const std::string chain = predictor_chain(2, 100u << 20);
    for (const std::string& entries : {"/Type /XRef /Size 6 /W [1 4 2] " + chain,
                                       "/Type /ObjStm /N 1 /First 4 " + chain}) {
        SCOPED_TRACE(entries.substr(0, 12));
        const opened o = open(raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                       stream_object(deflate(std::string(8, '\0')), entries)}));
        EXPECT_TRUE(o.fits);
        EXPECT_EQ(o.pages, 1);
    }
}

// Object streams cost what parsing them makes the library hold, not their
// bytes: half a million or a million tokens of any kind, packed in a few
// kilobytes, are refused; a thousand open. A file of 2,000 pages whose alike
// resources the library itself packs some 50 times over opens, page by page.
TEST(structure_streams, object_streams_cost_what_parsing_them_holds) {
    for (dense_token token : {dense_token::names, dense_token::integers, dense_token::empty_arrays,
                              dense_token::empty_strings, dense_token::empty_dicts}) {
        for (const std::uint32_t count : {1000u, 500000u, 1000000u}) {
            SCOPED_TRACE(std::to_string(count) + " " + dense_token_name(token));
            const std::string pdf = dense_tokens_pdf(token, count);
            EXPECT_LT(pdf.size(), 8000u);
            const opened o = open(pdf);
            EXPECT_EQ(o.fits, count == 1000);
            if (o.fits) {
                EXPECT_EQ(o.pages, 1);
            }
        }
    }
    // Alike objects compress far better than anything else a writer packs:
    // what the library holds of them grows with the file, past any few
    // hundred times its size.
    for (const int pages : {2000, 8000}) {
        SCOPED_TRACE(pages);
        const opened alike = open(alike_resources_pdf(pages));
        EXPECT_TRUE(alike.fits);
        EXPECT_EQ(alike.pages, pages);
    }
}

// A cross-reference stream costs an entry of the library's table for each
// of its entries: four million of one byte each are refused, a thousand open.
TEST(structure_streams, cross_reference_entries_cost_what_the_table_holds) {
    for (const std::uint32_t count : {1000u, 4u << 20}) {
        SCOPED_TRACE(count);
        const opened o = open(dense_xref_pdf(count));
        EXPECT_EQ(o.fits, count == 1000);
        if (o.fits) {
            EXPECT_EQ(o.pages, 1);
        }
    }
}
