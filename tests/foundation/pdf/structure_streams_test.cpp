// The streams the PDF library decodes on its own are found as it finds
// them, from startxref and through its entries, whatever their
// dictionaries hold; what no entry reaches is never decoded and never
// refused.
#include "foundation/pdf/file_source.h"
#include "foundation/pdf/structure_streams.h"
#include "support/decode_memory_pdfs.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/resident_size.h"
#include "support/structure_repair_pdfs.h"

#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>


using namespace test_support;

namespace {

std::shared_ptr<InputSource> source_of(const std::string& pdf) {
    auto data = std::make_shared<Buffer>(pdf.size());
    std::memcpy(data->getBuffer(), pdf.data(), pdf.size());
    struct owning : BufferInputSource {
        owning(std::shared_ptr<Buffer> b) : BufferInputSource("in.pdf", b.get()), data(std::move(b)) {}
        std::shared_ptr<Buffer> data;
    };
    return std::make_shared<owning>(data);
}

long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// How far the peak resident size of a child process grows, in bytes, as
// `reading` runs in it; -1 when the child cannot tell. Its heap is given back
// and its peak reset before, so that what the parent freed does not hide
// the growth.
long long child_holds(const std::function<void()>& reading) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long long grown = -1;
        try {
            malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5";
            const long before = status_kb("VmRSS:");
            reading();
            const long peak = status_kb("VmHWM:");
            if (before > 0 && peak >= before) grown = (peak - before) * 1024ll;
        } catch (...) {}
        const bool said = write(fds[1], &grown, sizeof grown) == sizeof grown;
        _exit(said ? 0 : 1);
    }
    close(fds[1]);
    long long grown = -1;
    if (pid < 0 || read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return grown;
}

// The same as the library opens `pdf` and reads every object its object
// streams hold.
long long library_holds(const std::string& pdf) {
    return child_holds([&pdf] {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("in.pdf", pdf.data(), pdf.size());
        for (auto& [og, entry] : q.getXRefTable())
            if (entry.getType() == 2) q.getObject(og).getTypeCode();
    });
}

struct opened {
    bool fits = false;
    int pages = -1; // when it fits
};

// What the library throws refuses the file as well.
opened open_source(const std::shared_ptr<InputSource>& source, pdf_detail::structure_costs* costs = nullptr) {
    QPDF q;
    q.setAttemptRecovery(true);
    opened o;
    try {
        o.fits = pdf_detail::open_within_budget(q, source, costs);
        if (o.fits) o.pages = static_cast<int>(q.getAllPages().size());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "thrown: " << e.what();
        o.fits = false;
    }
    return o;
}

opened open(const std::string& pdf, pdf_detail::structure_costs* costs = nullptr) {
    return open_source(source_of(pdf), costs);
}

// Read from a file as the program reads its inputs.
opened open_file(const std::string& pdf) {
    temp_folder dir;
    write_file(dir.file("in.pdf"), pdf);
    const int fd = ::open(dir.file("in.pdf").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    return open_source(std::make_shared<pdf_detail::file_source>(fd, "in.pdf"));
}

} // namespace

// Rows of an entry's few bytes open (the page read through the stream); rows of
// 100 MB are refused, however the dictionary is written or reached.
TEST(structure_streams, streams_are_found_and_counted_as_the_library_reads_them) {
    using sc = structure_cost;
    for (sc shape :
         {sc::object_stream_filter_object, sc::object_stream_count_object, sc::xref_comment, sc::xref_string,
          sc::xref_escaped_filter, sc::xref_after_small_objects, sc::table_prev_to_xref_comment}) {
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
    for (const std::string& entries :
         {"/Type /XRef /Size 6 /W [1 4 2] " + chain, "/Type /ObjStm /N 1 /First 4 " + chain}) {
        SCOPED_TRACE(entries.substr(0, 12));
        const opened o =
            open(raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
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
// of its entries: four million of two bytes each are refused, a thousand open.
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

// What the check charges for an object stream follows what the library
// holds of it, measured in a child process at three sizes of each shape:
// never less (the budget holds), and less than twice as much (a valid file
// is not refused for what it does not cost). A new version of the library,
// or a charge changed, that breaks either shows here.
TEST(structure_streams, charges_follow_what_the_library_holds) {
    if (!measures_memory) GTEST_SKIP() << "resident sizes mean nothing under the sanitizer";
    const long long opening = library_holds(held_shape_pdf(held_shape::objects, 1));
    ASSERT_GE(opening, 0) << "the child could not measure its peak resident size";
    using hs = held_shape;
    for (hs shape :
         {hs::names, hs::integers, hs::long_strings, hs::nulls, hs::empty_arrays, hs::empty_dicts, hs::keys,
          hs::references, hs::keyed_references, hs::distinct_references, hs::warnings, hs::objects}) {
        for (const std::uint32_t count : {50000u, 100000u, 200000u}) {
            SCOPED_TRACE(std::to_string(count) + " " + held_shape_name(shape));
            const std::string pdf = held_shape_pdf(shape, count);
            pdf_detail::structure_costs costs;
            EXPECT_TRUE(open(pdf, &costs).fits);
            const long long held = library_holds(pdf) - opening;
            ASSERT_GT(held, 0);
            const auto charged = static_cast<long long>(costs.held);
            EXPECT_GE(charged, held);
            EXPECT_LT(charged, 2 * held);
            std::printf("%-20s %7u held %10lld charged %10lld (%.2f)\n", held_shape_name(shape), count, held,
                        charged, static_cast<double>(charged) / static_cast<double>(held));
        }
    }
}

// Where the cross-reference chain breaks, or a number of the structure sits
// at the edge of 64 bits, the library gives up on the section and rebuilds
// its table from the objects' text, never reading past it; a reference in a
// section's keys it reads through the entries listed so far. The file
// opens, read from memory or from a file, every number read without
// overflow.
TEST(structure_streams, damage_the_library_repairs_opens) {
    using sr = structure_repair;
    for (sr shape : {sr::startxref_before_file, sr::table_prev_before_file, sr::stream_prev_before_file,
                     sr::table_prev_lowest, sr::stream_prev_lowest, sr::stream_length_past_offsets,
                     sr::type_field_top_bit, sr::type_field_seven_bytes, sr::index_start_past_int,
                     sr::header_offset_past_int, sr::predictor_past_int, sr::stream_length_reference,
                     sr::table_prev_reference, sr::unknown_type_then_costly}) {
        SCOPED_TRACE(structure_repair_name(shape));
        const std::string pdf = structure_repair_pdf(shape);
        for (const opened& o : {open(pdf), open_file(pdf)}) {
            EXPECT_TRUE(o.fits);
            EXPECT_EQ(o.pages, 1);
        }
    }
}

// Object streams each stored in the other are null to the library, and so
// what they hold: nothing of them is decoded, and the file's pages open.
TEST(structure_streams, object_streams_stored_in_each_other_are_null) {
    const opened o = open(looped_object_streams_pdf(30));
    EXPECT_TRUE(o.fits);
    EXPECT_EQ(o.pages, 30);
}

namespace {

// A file read from memory that counts the bytes read from it.
class counted_source : public BufferInputSource {
public:
    explicit counted_source(std::shared_ptr<Buffer> data)
        : BufferInputSource("in.pdf", data.get()), data_(std::move(data)) {}
    size_t read(char* buffer, size_t length) override {
        const size_t n = BufferInputSource::read(buffer, length);
        bytes += n;
        return n;
    }
    std::uint64_t bytes = 0;

private:
    std::shared_ptr<Buffer> data_;
};

// What each object stream of `q` holds, decoded, asked for twice in turn.
std::vector<std::string> object_streams_held(QPDF& q) {
    std::vector<std::string> held;
    for (int time = 0; time < 2; ++time)
        for (auto& [og, entry] : q.getXRefTable()) {
            QPDFObjectHandle stream = q.getObject(og);
            if (!stream.isStream() || !stream.getDict().getKey("/Type").isNameAndEquals("/ObjStm")) continue;
            std::string data;
            try {
                const std::shared_ptr<Buffer> decoded = stream.getStreamData(qpdf_dl_specialized);
                data.assign(reinterpret_cast<const char*>(decoded->getBuffer()), decoded->getSize());
            } catch (const std::exception&) {
                data = "(cannot be decoded)";
            }
            held.push_back(og.unparse(' ') + " holds: " + data);
        }
    return held;
}

// One page beside `count` strings of 200 bytes drawn at random, which deflate
// cannot compress (or, `alike`, drawn from two letters in runs, which it
// compresses well), in the object streams the library writes; encrypted when
// `password` is set.
std::string random_strings_pdf(int count, const char* password, bool alike = false) {
    QPDF q;
    q.emptyPDF();
    QPDFObjectHandle page = q.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 200 200] /Resources << /Properties << >> >> >>"));
    QPDFObjectHandle properties = page.getKey("/Resources").getKey("/Properties");
    std::uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        std::string text(200, '\0');
        for (char& c : text) {
            state = state * 1664525u + 1013904223u;
            c = alike ? "ab"[(state >> 30) == 0] : static_cast<char>(state >> 24);
        }
        properties.replaceKey("/P" + std::to_string(i),
                              q.makeIndirectObject(QPDFObjectHandle::parse(
                                  "<< /Text " + QPDFObjectHandle::newString(text).unparse() + " >>")));
    }
    q.addPage(page, false);
    QPDFWriter w(q);
    w.setOutputMemory();
    w.setObjectStreamMode(qpdf_o_generate);
    if (password)
        w.setR6EncryptionParameters(password, password, true, true, true, true, true, true, qpdf_r3p_full,
                                    true);
    w.write();
    std::shared_ptr<Buffer> out(w.getBuffer());
    return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

} // namespace

// The object streams the check decodes are not read and decoded again as the
// library reads their objects: what is read of the file is about its size,
// not twice what its object streams hold, and every object reads as the
// library reads it unchecked.
TEST(structure_streams, object_streams_are_read_once) {
    for (const bool alike : {false, true})
        for (const char* password : {static_cast<const char*>(nullptr), ""}) {
            SCOPED_TRACE(std::string(password ? "encrypted" : "plain") + (alike ? ", compressed well" : ""));
            const std::string pdf = random_strings_pdf(4000, password, alike);
            auto data = std::make_shared<Buffer>(pdf.size());
            std::memcpy(data->getBuffer(), pdf.data(), pdf.size());
            auto source = std::make_shared<counted_source>(data);
            QPDF checked;
            checked.setSuppressWarnings(true);
            ASSERT_TRUE(pdf_detail::open_within_budget(checked, source));
            QPDF plain;
            plain.setSuppressWarnings(true);
            plain.processMemoryFile("plain.pdf", pdf.data(), pdf.size(), password);
            int in_streams = 0;
            for (auto& [og, entry] : plain.getXRefTable()) {
                if (entry.getType() != 2) continue;
                ++in_streams;
                ASSERT_EQ(checked.getObject(og).unparseResolved(), plain.getObject(og).unparseResolved())
                    << og.unparse(' ');
            }
            EXPECT_GT(in_streams, 4000);
            if (!alike) {
                EXPECT_GT(pdf.size(), 800'000u);
            }
            EXPECT_LT(source->bytes, pdf.size() * 13 / 10) << "of " << pdf.size() << " bytes";
            EXPECT_TRUE(checked.getAllPages().size() == 1);
            // The data handed over is let go once read; asked again, each
            // object stream gives what the library decodes of it unchecked.
            EXPECT_TRUE(object_streams_held(checked) == object_streams_held(plain));
        }
}

// What the check hands the library is let go as the library lets go of
// what it decodes itself: reading every object after the check holds about
// what reading them unchecked holds, plain or encrypted (where what is kept
// to decode it again is the data as stored, a fraction of it here).
TEST(structure_streams, object_streams_handed_over_are_let_go_once_read) {
    if (!measures_memory) GTEST_SKIP() << "resident sizes mean nothing under the sanitizers";
    for (const char* password : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(password ? "encrypted" : "plain");
        const std::string pdf = random_strings_pdf(40'000, password, true);
        const long long unchecked = child_holds([&] {
            QPDF q;
            q.setSuppressWarnings(true);
            q.processMemoryFile("in.pdf", pdf.data(), pdf.size(), password);
            for (auto& [og, entry] : q.getXRefTable())
                if (entry.getType() == 2) q.getObject(og).getTypeCode();
        });
        const long long checked = child_holds([&] {
            QPDF q;
            q.setSuppressWarnings(true);
            if (!pdf_detail::open_within_budget(q, source_of(pdf))) return;
            for (auto& [og, entry] : q.getXRefTable())
                if (entry.getType() == 2) q.getObject(og).getTypeCode();
        });
        ASSERT_GT(unchecked, 0);
        ASSERT_GT(checked, 0);
        EXPECT_LT(checked, unchecked + unchecked / 10 + (1 << 20)) << "unchecked: " << unchecked;
    }
}

namespace {

// What the library makes of `pdf`, unchecked or after the check: whether it
// opened, its pages, and each object its table lists, read in order.
struct library_reading {
    bool opened = false;
    bool past = false; // refused for cost
    int error = 0;     // the library's error code where it threw; -1 where the check refused
    size_t pages = 0;
    std::vector<std::string> objects;
};

library_reading read_as_library(const std::string& pdf, bool checked) {
    library_reading r;
    QPDF q;
    q.setSuppressWarnings(true);
    try {
        if (checked) {
            pdf_detail::structure_costs costs;
            r.opened = pdf_detail::open_within_budget(q, source_of(pdf), &costs);
            r.past = costs.past != 0;
        } else {
            q.processMemoryFile("in.pdf", pdf.data(), pdf.size());
            r.opened = true;
        }
        if (!r.opened) {
            r.error = -1;
            return r;
        }
        r.pages = q.getAllPages().size();
        for (auto& [og, entry] : q.getXRefTable())
            r.objects.push_back(og.unparse(' ') + ": " + q.getObject(og).unparseResolved());
        const std::vector<std::string> held = object_streams_held(q);
        r.objects.insert(r.objects.end(), held.begin(), held.end());
    } catch (const QPDFExc& e) {
        r.opened = false;
        r.error = e.getErrorCode();
    } catch (const std::exception&) {
        r.opened = false;
        r.error = qpdf_e_internal;
    }
    return r;
}

// Trailer keys that make a file encrypted (256-bit, an empty user
// password) whose streams are stored as they are: what the library writes,
// with its streams' crypt filter /Identity.
std::string identity_encryption() {
    QPDF q;
    q.emptyPDF();
    QPDFWriter w(q);
    w.setOutputMemory();
    w.setStaticID(true);
    w.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    w.write();
    std::shared_ptr<Buffer> out(w.getBuffer());
    QPDF written;
    written.processMemoryFile("written.pdf", reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
    QPDFObjectHandle encrypt = written.getTrailer().getKey("/Encrypt");
    encrypt.replaceKey("/StmF", QPDFObjectHandle::newName("/Identity"));
    return " /Encrypt " + encrypt.unparseResolved() + " /ID " + written.getTrailer().getKey("/ID").unparse();
}

} // namespace

// Object streams whose dictionaries refer into object streams, their own or
// others, in loops or chains: the library reads what it can of them (a
// reference it meets again while reading it is null, a /Length that fails is
// found by `endstream`) and the check follows it, refusing only for cost. A
// file the library opens opens with every object as it reads it; one it
// refuses is refused with the library's reason, not for cost.
TEST(structure_streams, object_streams_referring_into_object_streams_read_as_the_library_reads_them) {
    using sr = stream_reference;
    for (sr shape : {sr::length_in_own_stream, sr::lengths_in_each_other, sr::length_in_missing_stream,
                     sr::counts_in_other_stream, sr::lengths_in_a_ring_of_three,
                     sr::lengths_in_a_chain_of_three, sr::extends_each_other, sr::filters_in_each_other,
                     sr::encrypt_in_stream, sr::loop_and_a_stream_it_reads, sr::rebuilt_mid_check}) {
        SCOPED_TRACE(stream_reference_name(shape));
        const std::string pdf = stream_reference_pdf(shape);
        const library_reading plain = read_as_library(pdf, false);
        const library_reading checked = read_as_library(pdf, true);
        EXPECT_FALSE(checked.past);
        if (plain.opened && plain.pages > 0) {
            EXPECT_TRUE(checked.opened);
            EXPECT_EQ(checked.pages, plain.pages);
            EXPECT_EQ(checked.objects, plain.objects);
        } else {
            EXPECT_TRUE(!checked.opened || checked.pages == 0);
            EXPECT_EQ(checked.error, plain.error); // refused for what the library refuses it for
        }
    }
}

// An object stream's own object written each way the library reads (its
// dictionary with comments, strings and arrays, abbreviations, a /Length
// wrong or missing, its data cut short, with bytes after its end or a wrong
// check, a dictionary longer than is read ahead, another object's number):
// after the check the library reads every object as it reads it unchecked.
TEST(structure_streams, object_streams_written_each_way_read_as_the_library_reads_them) {
    using test_support::deflate;
    const auto deflated = [](const std::string& text) { return deflate(text); };
    const std::string dict = "/Type /ObjStm /N 3 /First {first}";
    const std::string data = ">>\nstream\n{data}\nendstream\nendobj";
    struct row {
        const char* name;
        std::string object;
        std::function<std::string(const std::string&)> store;
        int beyond = 0; // objects listed in it that it does not hold
    };
    const std::vector<row> rows = {
        {"plain", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data, deflated},
        {"comments, strings, arrays",
         "5 0 obj % 9 0 R\n<< " + dict +
             " % 9 0 R\n /Note (1 0 R) /A [[1 2.5 true null] << /B <41> >>] "
             "/Filter /FlateDecode /Length {length} " +
             data,
         deflated},
        {"abbreviated, in an array", "5 0 obj\n<< " + dict + " /Filter [/Fl] /Length {length} " + data,
         deflated},
        {"parameters",
         "5 0 obj\n<< " + dict +
             " /Filter /FlateDecode /DecodeParms << /Predictor 1 >> "
             "/Length {length} " +
             data,
         deflated},
        {"no filter", "5 0 obj\n<< " + dict + " /Length {length} " + data,
         [](const std::string& text) { return text; }},
        {"length short", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length 9 " + data, deflated},
        {"length long", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length 9999 " + data, deflated},
        {"length missing", "5 0 obj\n<< " + dict + " /Filter /FlateDecode " + data, deflated},
        {"length twice", "5 0 obj\n<< " + dict + " /Length 3 /Filter /FlateDecode /Length {length} " + data,
         deflated},
        {"length a real", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length}.0 " + data,
         deflated},
        {"cut short", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data,
         [](const std::string& text) { return deflate(text).substr(0, 40); }},
        {"bytes after its end", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data,
         [](const std::string& text) { return deflate(text) + "\r\n  "; }},
        {"check wrong", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data,
         [](const std::string& text) {
             std::string d = deflate(text);
             d.back() ^= 0x21;
             return d;
         }},
        {"a byte changed", "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data,
         [](const std::string& text) {
             std::string d = deflate(text);
             d[d.size() / 2] ^= 0x40;
             return d;
         }},
        {"stream ended by a return",
         "5 0 obj\n<< " + dict +
             " /Filter /FlateDecode /Length {length} >>\n"
             "stream\r{data}\nendstream\nendobj",
         deflated},
        {"dictionary longer than read ahead",
         "5 0 obj\n<< " + dict + " /Pad (" + std::string(5000, 'p') +
             ") /Filter /FlateDecode /Length {length} " + data,
         deflated},
        {"nested past reading",
         "5 0 obj\n<< " + dict + " /A " + std::string(40, '[') + std::string(40, ']') +
             " /Filter /FlateDecode /Length {length} " + data,
         deflated},
        // values of a kind no filter takes: the library refuses to decode it
        {"predictor a string",
         "5 0 obj\n<< " + dict +
             " /Filter /FlateDecode /DecodeParms << /Predictor (12) "
             "/Columns 4 >> /Length {length} " +
             data,
         deflated},
        {"crypt parameters with a string",
         "5 0 obj\n<< " + dict +
             " /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity /X (s) >> null] "
             "/Length {length} " +
             data,
         deflated},
        {"crypt parameters naming no filter",
         "5 0 obj\n<< " + dict +
             " /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity >> null] "
             "/Length {length} " +
             data,
         deflated},
        {"another number", "7 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data,
         deflated},
        {"another generation", "5 1 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data,
         deflated},
        {"a word in it", "5 0 obj\n<< " + dict + " /A foo /Filter /FlateDecode /Length {length} " + data,
         deflated},
        {"not a stream", "5 0 obj\n<< " + dict + " >>\nendobj", deflated},
        // objects the table places in it that it does not hold: null
        {"objects listed in it that it does not hold",
         "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + data, deflated, 2},
        {"the same, as a predictor stores it",
         "5 0 obj\n<< " + dict +
             " /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >> "
             "/Length {length} " +
             data,
         [](const std::string& text) {
             std::string rows, padded = text + std::string((4 - text.size() % 4) % 4, ' ');
             for (size_t at = 0; at < padded.size(); at += 4) rows += '\0' + padded.substr(at, 4);
             return deflate(rows);
         },
         2},
    };
    // a string, a name, a number and `stream` cut where reading ahead stops
    std::vector<row> cut = rows;
    for (int pad = 440; pad < 530; ++pad)
        for (const std::string& last : {"/P (" + std::string(static_cast<size_t>(pad), 'p') + ")",
                                        "/P /" + std::string(static_cast<size_t>(pad), 'n'),
                                        "/P " + std::string(static_cast<size_t>(pad), '1')})
            cut.push_back(
                {"cut where reading ahead stops",
                 "5 0 obj\n<< " + dict + " /Filter /FlateDecode /Length {length} " + last + " " + data,
                 deflated});
    // and each encrypted, its streams stored as they are (decrypted as
    // stored, then decoded by their own filters)
    const std::string encrypted = identity_encryption();
    {
        const std::string pdf =
            test_support::written_object_stream_pdf(rows[0].object, rows[0].store, 0, encrypted);
        QPDF q;
        q.processMemoryFile("encrypted.pdf", pdf.data(), pdf.size());
        ASSERT_TRUE(q.isEncrypted());
        ASSERT_EQ(q.getAllPages().size(), 1u);
    }
    for (const std::string& trailer : {std::string(), encrypted})
        for (const row& r : cut) {
            SCOPED_TRACE(r.name + std::string(", ") + std::to_string(r.object.size()) + " bytes" +
                         (trailer.empty() ? "" : ", encrypted"));
            const std::string pdf =
                test_support::written_object_stream_pdf(r.object, r.store, r.beyond, trailer);
            const library_reading plain = read_as_library(pdf, false);
            const library_reading checked = read_as_library(pdf, true);
            EXPECT_FALSE(checked.past);
            EXPECT_EQ(checked.opened, plain.opened);
            EXPECT_EQ(checked.error, plain.error);
            EXPECT_EQ(checked.pages, plain.pages);
            EXPECT_EQ(checked.objects, plain.objects);
        }
}

// An object stream's data handed to the library and let go is read from the
// file again when asked for again. The file rewritten meanwhile, to the same
// size, with one of the stream's objects changed: asked again, the stream
// gives an error, never the other objects. Stored past the input's cache, so
// that the second reading meets the file, by each kind of filter.
TEST(structure_streams, an_object_stream_asked_again_from_a_changed_file_gives_an_error) {
    const std::string object =
        "5 0 obj\n<< /Type /ObjStm /N 3 /First {first} /Filter {filter} /Length {length} >>\n"
        "stream\n{data}\nendstream\nendobj";
    // past the objects, bytes deflate cannot shrink, never read as objects
    std::string filler(80'000, ' ');
    std::uint32_t state = 11;
    for (char& c : filler) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    const auto hex = [](const std::string& text) {
        std::string h;
        for (const unsigned char c : text) h += {"0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]};
        return h + ">";
    };
    struct row {
        const char* filter;
        std::function<std::string(const std::string&)> store;
    };
    const std::vector<row> rows = {{"/FlateDecode", [](const std::string& text) { return deflate(text); }},
                                   {"/ASCIIHexDecode", hex}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.filter);
        std::string written = object;
        written.replace(written.find("{filter}"), 8, r.filter);
        const auto pdf_with = [&](char digit) {
            return written_object_stream_pdf(written, [&](const std::string& text) {
                std::string t = text;
                t[t.find("/Count 1") + 7] = digit; // the tree's count, in the stream
                return r.store(t + filler);
            });
        };
        const std::string before = pdf_with('1');
        std::string after;
        for (char digit = '2'; digit <= '9' && after.size() != before.size(); ++digit)
            after = pdf_with(digit);
        ASSERT_EQ(after.size(), before.size()) << "no change of the same size";
        temp_folder dir;
        write_file(dir.file("in.pdf"), before);
        const int fd = ::open(dir.file("in.pdf").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        QPDF q;
        q.setSuppressWarnings(true);
        pdf_detail::structure_costs costs;
        ASSERT_TRUE(pdf_detail::open_within_budget(q, std::make_shared<pdf_detail::file_source>(fd, "in.pdf"),
                                                   &costs));
        ASSERT_EQ(q.getAllPages().size(), 1u); // the stream's objects read: its data handed over
        const auto asked_again = [&q]() -> std::optional<std::string> {
            try {
                const std::shared_ptr<Buffer> held = q.getObjectByID(5, 0).getStreamData(qpdf_dl_specialized);
                return std::string(reinterpret_cast<const char*>(held->getBuffer()), held->getSize());
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        const std::optional<std::string> unchanged = asked_again();
        ASSERT_TRUE(unchanged);
        EXPECT_NE(unchanged->find("/Count 1"), std::string::npos);
        {
            const int out = ::open(dir.file("in.pdf").c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(out, 0);
            ASSERT_EQ(::pwrite(out, after.data(), after.size(), 0), static_cast<ssize_t>(after.size()));
            ::close(out);
        }
        const std::optional<std::string> changed = asked_again();
        EXPECT_FALSE(changed) << "read again as other data";
    }
}
