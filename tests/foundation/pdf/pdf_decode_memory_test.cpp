// The memory a stream's decoders set aside before its data counts: chains of
// filters whose predictor rows ask for tens of megabytes each cost a small
// input no more than a few hundred megabytes, wherever the content is read.
// Each job runs in a child process whose peak resident size is read back.
#include "foundation/pdf/decode_budget.h"
#include "foundation/pdf/pdf_document.h"
#include "support/decode_memory_pdfs.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/resident_size.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>


using namespace test_support;

namespace {

// What a small input may cost at most, the process's own included.
constexpr long peak_bound_kb = 200l << 10;

struct child_run {
    int status = -1;  // the child's exit status; -1 when a signal ended it
    long peak_kb = 0; // its maximum resident size
    std::string said; // what it wrote to its pipe
};

// Runs `job` in a child process, its address space bounded so that a fault
// costs this machine a failed allocation rather than its memory. `job`
// writes what it has to say to the descriptor it is given; its return value
// is the child's exit status.
template <typename Job>
child_run in_child(Job job) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (measures_memory) {
            const rlimit limit{3ul << 30, 3ul << 30};
            setrlimit(RLIMIT_AS, &limit);
        }
        int status = 99;
        try {
            status = job(fds[1]);
        } catch (...) {}
        close(fds[1]);
        _exit(status);
    }
    close(fds[1]);
    child_run run;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) run.said.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_kb = usage.ru_maxrss;
    return run;
}

void say(int fd, const std::string& text) {
    if (write(fd, text.data(), text.size()) < 0) return;
}

enum outcome { imposed = 0, refused = 1, out_of_memory = 2, other = 3 };

// Every page of `in` on a sheet of its own, as an engine imposes them.
child_run impose_in_child(const std::string& in, const std::string& out) {
    return in_child([&](int fd) {
        try {
            pdf_document doc;
            impose_each_page(doc, in, out);
            say(fd, doc.get_in_repaired() ? "repaired" : "");
            return imposed;
        } catch (const pdf_error& e) {
            say(fd, e.reason);
            return refused;
        } catch (const std::bad_alloc&) {
            return out_of_memory;
        } catch (const std::exception& e) {
            say(fd, e.what());
            return other;
        }
    });
}

// Whether the sheets of `out` hold the glyph of `in` (stream 6 0) as it is stored.
bool holds_glyph_as_stored(const std::string& in, const std::string& out) {
    QPDF input, output;
    input.processFile(in.c_str());
    output.processFile(out.c_str());
    const auto stored = input.getObjectByID(6, 0).getRawStreamData();
    for (QPDFObjectHandle& o : output.getAllObjects()) {
        if (!o.isStream()) continue;
        const auto raw = o.getRawStreamData();
        if (raw->getSize() == stored->getSize() &&
            std::memcmp(raw->getBuffer(), stored->getBuffer(), raw->getSize()) == 0)
            return true;
    }
    return false;
}

// `pdf`, imposed in a child, is refused for the memory it needs (not as
// damaged) with a small peak and no output left.
void expect_refused_for_cost(const temp_folder& dir, const std::string& pdf) {
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    write_file(in, pdf);
    std::remove(out.c_str());
    const child_run run = impose_in_child(in, out);
    if (measures_memory) {
        EXPECT_LT(run.peak_kb, peak_bound_kb);
    }
    EXPECT_EQ(run.status, refused) << run.said;
    EXPECT_THAT(run.said,
                ::testing::MatchesRegex("The PDF document needs more memory than [0-9]+ MB to be read\\."));
    EXPECT_FALSE(file_exists(out));
}

} // namespace

// 1, 8, 40 and 64 filters whose rows sit at 16 MB each, the most a glyph's
// row could be before: a glyph past the budget is content the copier cannot
// read (it depends on all the page's names, and is copied as stored, with no
// damage reported); a page's content or an appearance past it cannot be
// drawn, and its page is refused. One filter of such rows still fits.
TEST(pdf_decode_memory, filter_chains_cost_what_the_budget_allows_wherever_content_is_read) {
    temp_folder dir;
    const std::string too_large = "Page 1 has more content than can be imposed.";
    for (chain_in where : {chain_in::glyph, chain_in::contents_array, chain_in::appearance}) {
        for (int filters : {1, 8, 40, 64}) {
            SCOPED_TRACE(std::string(chain_in_name(where)) + ", " + std::to_string(filters) + " filters");
            const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
            write_file(in, predictor_chain_pdf(where, filters, 16u << 20));
            std::remove(out.c_str());
            const child_run run = impose_in_child(in, out);
            if (measures_memory) {
                EXPECT_LT(run.peak_kb, peak_bound_kb);
            }
            if (where == chain_in::glyph || filters == 1) {
                EXPECT_EQ(run.status, imposed) << run.said;
                if (run.status != imposed) continue;
                EXPECT_EQ(run.said, "") << "no damage reported";
                if (where == chain_in::glyph) {
                    EXPECT_TRUE(holds_glyph_as_stored(in, out));
                }
                // qpdf decodes every stream it checks, chains past the budget too
                if (filters == 1) {
                    const auto check = qpdf_check(out);
                    EXPECT_TRUE(check.ok) << check.output;
                }
            } else {
                EXPECT_EQ(run.status, refused) << run.said;
                EXPECT_EQ(run.said, too_large);
                EXPECT_FALSE(file_exists(out));
            }
        }
    }
}

// A text field whose appearance the PDF library draws the value into holds
// all its decoded data before the copier sees any of it: a small input whose
// appearance inflates to hundreds of megabytes is refused before it is
// decoded, and one of a megabyte still shows its value.
TEST(pdf_decode_memory, a_field_the_library_draws_is_counted_before_it_is_held) {
    temp_folder dir;
    for (const std::uint64_t decoded : {std::uint64_t{1} << 20, std::uint64_t{300} << 20}) {
        SCOPED_TRACE(std::to_string(decoded >> 20) + " MB");
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in, drawn_field_pdf(decoded));
        std::remove(out.c_str());
        const child_run run = impose_in_child(in, out);
        if (measures_memory) {
            EXPECT_LT(run.peak_kb, peak_bound_kb);
        }
        if (decoded < pdf_detail::held_content_budget) {
            EXPECT_EQ(run.status, imposed) << run.said;
            if (run.status == imposed) {
                EXPECT_NE(page_text(out, 1).find("hello"), std::string::npos);
            }
        } else {
            EXPECT_EQ(run.status, refused) << run.said;
            EXPECT_EQ(run.said, "Page 1 has more content than can be imposed.");
            EXPECT_FALSE(file_exists(out));
        }
    }
}

// The streams the PDF library decodes on its own, as it opens the file (its
// cross-reference streams, the one it opens by and those /Prev reaches) or as
// it first reads the page (the object stream holding it), are counted before
// the file is opened: past the budget, the file is refused for the memory
// it needs, with no output left, however many filters their rows of 100 MB chain. Names
// spelled with escapes are the same names.
TEST(pdf_decode_memory, streams_the_library_decodes_itself_are_counted_before_it_opens_the_file) {
    temp_folder dir;
    for (structure_in where :
         {structure_in::xref_stream, structure_in::prev_xref_stream, structure_in::object_stream,
          structure_in::table_prev, structure_in::table_xrefstm}) {
        for (int filters : {1, 2, 8}) {
            for (bool escaped : {false, true}) {
                if (escaped && filters != 2) continue;
                SCOPED_TRACE(std::string(structure_in_name(where)) + ", " + std::to_string(filters) +
                             " filters" + (escaped ? ", escaped names" : ""));
                expect_refused_for_cost(dir, structure_chain_pdf(where, filters, 100u << 20, escaped));
            }
        }
    }
}

// Files with cross-reference and object streams as writers make them (their
// rows a few bytes long) open as before: one the PDF library writes with
// object streams, and a sheet file of this program's own, imposed again.
TEST(pdf_decode_memory, ordinary_cross_reference_and_object_streams_still_open) {
    temp_folder dir;
    const std::string plain = dir.file("plain.pdf"), packed = dir.file("packed.pdf");
    make_a4_pdf(plain, 3);
    {
        QPDF q;
        q.processFile(plain.c_str());
        QPDFWriter w(q, packed.c_str());
        w.setObjectStreamMode(qpdf_o_generate);
        w.write();
    }
    const std::string sheets = dir.file("sheets.pdf"), again = dir.file("again.pdf");
    const child_run first = impose_in_child(packed, sheets);
    ASSERT_EQ(first.status, imposed) << first.said;
    const child_run second = impose_in_child(sheets, again);
    EXPECT_EQ(second.status, imposed) << second.said;
    EXPECT_EQ(page_count(again), 3);
    for (const std::string& file : {packed, sheets}) {
        const std::string bytes = read_file(file);
        EXPECT_NE(bytes.find("/XRef"), std::string::npos) << file;
        EXPECT_NE(bytes.find("/ObjStm"), std::string::npos) << file;
    }
}

namespace {

// Takes what it is given and keeps nothing.
class discard : public Pipeline {
public:
    discard() : Pipeline("discard", nullptr) {}
    void write(unsigned char const*, size_t) override {}
    void finish() override {}
};

// What the PDF library's decoders take, in kB: the growth of the peak
// resident size of a child that decodes stream 4 0 of `path` once. Its data
// decodes to nothing, so that only what the decoders set aside counts.
long decoded_growth_kb(const std::string& path) {
    const child_run run = in_child([&](int fd) {
        QPDF q;
        q.processFile(path.c_str());
        QPDFObjectHandle stream = q.getObjectByID(4, 0);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        discard sink;
        try {
            stream.pipeStreamData(&sink, nullptr, 0, qpdf_dl_generalized, true, false);
        } catch (...) {}
        getrusage(RUSAGE_SELF, &after);
        say(fd, std::to_string(after.ru_maxrss - before.ru_maxrss));
        return 0;
    });
    return run.status == 0 ? std::stol(run.said) : -1;
}

} // namespace

// The budget's reckoning against the library's own: for shapes of /Filter
// and /DecodeParms the library reads in ways of its own (one dictionary for
// every filter, an empty array, null entries, defaults, values that are not
// integers or not in range, sizes that wrap in its arithmetic), the stream is
// past the budget exactly when decoding it takes more, and the reckoning
// never falls short of what decoding takes.
TEST(pdf_decode_memory, the_reckoning_follows_what_the_library_sets_aside) {
    if (!measures_memory) GTEST_SKIP() << "resident sizes mean nothing under the address sanitizer";
    const std::string big = "40000000"; // a row of 40 MB
    const struct {
        const char* name;
        std::string entries;
        bool past_budget;
    } cases[] = {
        {"no filter", "", false},
        {"flate", "/Filter /FlateDecode", false},
        {"a row of 40 MB", "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns " + big + " >>",
         true},
        {"one dictionary for two filters",
         "/Filter [/Fl /Fl] /DecodeParms << /Predictor 10 /Columns 20000000 >>", true},
        {"a null for the first filter",
         "/Filter [/Fl /Fl] /DecodeParms [null << /Predictor 10 /Columns 20000000 >>]", false},
        {"a row of 20 MB for one filter", "/Filter /Fl /DecodeParms [<< /Predictor 10 /Columns 20000000 >>]",
         false},
        {"an empty array", "/Filter [/Fl /Fl] /DecodeParms []", false},
        {"parameters for fewer filters than listed",
         "/Filter [/Fl /Fl] /DecodeParms [<< /Predictor 12 /Columns " + big + " >>]", false},
        {"a real for columns", "/Filter /Fl /DecodeParms << /Predictor 12 /Columns 40000000.0 >>", false},
        {"no columns", "/Filter /Fl /DecodeParms << /Predictor 12 >>", false},
        {"a null predictor", "/Filter /Fl /DecodeParms << /Predictor null /Columns " + big + " >>", false},
        {"negative columns", "/Filter /Fl /DecodeParms << /Predictor 12 /Columns -8 >>", false},
        {"columns past an int",
         "/Filter /Fl /DecodeParms << /Predictor 2 /Columns 1000000000000 /BitsPerComponent 1 >>", true},
        {"a row that wraps to two bytes",
         "/Filter /Fl /DecodeParms << /Predictor 12 /Columns 268435457 /Colors 2 >>", false},
        {"colours of 0", "/Filter /Fl /DecodeParms << /Predictor 12 /Columns " + big + " /Colors 0 >>",
         false},
        {"three bits a component",
         "/Filter /Fl /DecodeParms << /Predictor 12 /Columns " + big + " /BitsPerComponent 3 >>", false},
        {"a TIFF row of 70 MB", "/Filter /LZW /DecodeParms << /Predictor 2 /Columns 70000000 >>", true},
        {"a filter decoded only at a higher level",
         "/Filter [/Fl /RL] /DecodeParms [<< /Predictor 12 /Columns " + big + " >> null]", false},
        {"a filter the library does not know",
         "/Filter [/Fl /JBIG2Decode] /DecodeParms [<< /Predictor 12 /Columns " + big + " >> null]", false},
        {"parameters of a filter that takes none",
         "/Filter [/Fl /AHx] /DecodeParms [<< /Predictor 12 /Columns " + big + " >> << >>]", false},
        {"a filter after one that cannot be set up",
         "/Filter [/Fl /Fl] /DecodeParms [<< /Predictor 12 /Columns -1 >> << /Predictor 12 /Columns " + big +
             " >>]",
         true},
        {"three filters of rows of 12 MB", predictor_chain(3, 12u << 20), true},
    };
    temp_folder dir;
    const long budget_kb = static_cast<long>(pdf_detail::decoder_budget >> 10);
    const long slack_kb = 4096; // what reading the stream costs beside its decoders
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf");
        write_file(in,
                   raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                            stream_object(deflate(""), c.entries)}));
        QPDF q;
        q.processFile(in.c_str());
        const long reckoned_kb = static_cast<long>(pdf_detail::decoder_memory(q.getObjectByID(4, 0)) >> 10);
        const long taken_kb = decoded_growth_kb(in);
        ASSERT_GE(taken_kb, 0);
        EXPECT_EQ(reckoned_kb > budget_kb, c.past_budget) << reckoned_kb << " kB reckoned";
        EXPECT_EQ(taken_kb > budget_kb, c.past_budget) << taken_kb << " kB taken";
        EXPECT_GE(reckoned_kb + slack_kb, taken_kb);
        EXPECT_EQ(q.numWarnings(), 0u) << "the reckoning makes the library warn";
    }
}

// Streams the PDF library decodes on its own cost what they hold, however
// their dictionaries are written (references, comments, strings, escaped
// names) or reached: rows of 100 MB chained by 1, 8 or 20 filters, and an
// object stream inflating to 256 MB, are refused for the memory they need
// with a small peak and no output left.
TEST(pdf_decode_memory, structure_streams_cost_what_they_hold_not_what_their_text_shows) {
    temp_folder dir;
    using sc = structure_cost;
    for (sc shape : {sc::object_stream_filter_object, sc::object_stream_count_object, sc::xref_comment,
                     sc::xref_string, sc::xref_escaped_filter, sc::xref_after_small_objects,
                     sc::table_prev_to_xref_comment, sc::object_stream_bomb}) {
        for (int filters : {1, 8, 20}) {
            if (shape == sc::object_stream_bomb && filters != 1) continue;
            SCOPED_TRACE(std::string(structure_cost_name(shape)) + ", " + std::to_string(filters) +
                         " filters");
            expect_refused_for_cost(
                dir, structure_cost_pdf(shape, shape == sc::object_stream_bomb ? 2 : filters,
                                        shape == sc::object_stream_bomb ? 256u << 20 : 100u << 20));
        }
    }
}

// Object streams packing half a million or a million tokens into a few
// kilobytes, each a parsed object of a few hundred bytes, and a
// cross-reference stream of four million one-byte entries are refused for
// the memory they need with a small peak; a valid file of 2,000 pages whose alike
// resources compress some 50 times is imposed, with no damage reported.
TEST(pdf_decode_memory, what_structure_streams_make_the_library_hold_is_bounded) {
    temp_folder dir;
    for (dense_token token : {dense_token::names, dense_token::integers, dense_token::empty_arrays,
                              dense_token::empty_strings, dense_token::empty_dicts}) {
        for (const std::uint32_t count : {500000u, 1000000u}) {
            SCOPED_TRACE(std::to_string(count) + " " + dense_token_name(token));
            expect_refused_for_cost(dir, dense_tokens_pdf(token, count));
        }
    }
    {
        SCOPED_TRACE("four million cross-reference entries");
        expect_refused_for_cost(dir, dense_xref_pdf(4u << 20));
    }
    const std::string in = dir.file("alike.pdf"), out = dir.file("out.pdf");
    write_file(in, alike_resources_pdf(2000));
    const child_run run = impose_in_child(in, out);
    ASSERT_EQ(run.status, imposed) << run.said;
    EXPECT_EQ(run.said, "") << "no damage reported";
    EXPECT_EQ(page_count(out), 2000);
}

// Data one /FlateDecode decodes, whole or damaged (cut short, a byte
// changed, bytes or a second stream after its end, its check wrong), and of sizes about the
// decoders' buffers: what is decoded for the structure check, and whether
// it counts as whole, is what the library decodes itself, and past a limit
// it stops as the library's count would.
TEST(pdf_decode_memory, deflated_data_decodes_as_the_library_decodes_it) {
    QPDF q;
    q.setSuppressWarnings(true);
    q.emptyPDF();
    std::uint32_t state = 7;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return below ? (state >> 8) % below : 0;
    };
    int damaged = 0, intact = 0;
    for (int round = 0; round < 480; ++round) {
        // sizes about 64 KiB and its multiples, where an inflater's output fills
        const size_t size = round % 3 == 0 ? (64u << 10) * (1 + next(3)) + next(3) - 1 : next(100'000);
        std::string plain(size, '\0');
        for (char& c : plain) c = static_cast<char>("ab \n()<<>>/0123"[next(next(4) == 0 ? 15 : 3)]);
        std::string stored = test_support::deflate(plain);
        switch (round % 6) {
        case 1:
            stored.resize(next(static_cast<std::uint32_t>(stored.size())));
            break;
        case 2:
            stored[next(static_cast<std::uint32_t>(stored.size()))] ^= static_cast<char>(1 + next(255));
            break;
        case 3:
            stored += std::string(1 + next(4), round % 12 == 3 ? '\n' : 'x');
            break;
        case 4:
            stored.back() ^= 0x5a;
            break; // the check at its end
        case 5:
            stored += test_support::deflate("BT ET");
            break; // a second stream after the first
        default:
            break;
        }
        const char* filter = round % 5 == 0 ? "[/Fl]" : "/FlateDecode";
        QPDFObjectHandle dict = QPDFObjectHandle::parse(std::string("<< /Filter ") + filter + " >>");
        // what the library decodes of it as a stream of a document
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&q, stored);
        stream.replaceDict(dict.shallowCopy());
        std::string by_library;
        Pl_String sink("library", nullptr, by_library);
        bool filtered = false, piped = false;
        try {
            piped = stream.pipeStreamData(&sink, &filtered, 0, qpdf_dl_specialized, true, false);
        } catch (const std::exception&) {}
        SCOPED_TRACE("round " + std::to_string(round));
        std::string decoded;
        bool decoded_whole = false, decoded_filtered = false;
        std::uint64_t left = 1ull << 40;
        ASSERT_TRUE(pdf_detail::decode_within(stored, dict, qpdf_dl_specialized, left, &decoded,
                                              &decoded_whole, &decoded_filtered));
        ASSERT_EQ(decoded.size(), by_library.size());
        ASSERT_TRUE(decoded == by_library);
        ASSERT_EQ(decoded_whole, piped && filtered);
        ASSERT_TRUE(decoded_filtered);
        ASSERT_EQ((1ull << 40) - left, by_library.size());
        (by_library == plain ? intact : damaged)++;
        // a limit below what it decodes stops it; one at it does not
        if (!by_library.empty()) {
            std::uint64_t short_of = by_library.size() - 1, at = by_library.size();
            EXPECT_FALSE(pdf_detail::decode_within(stored, dict, qpdf_dl_specialized, short_of));
            EXPECT_TRUE(pdf_detail::decode_within(stored, dict, qpdf_dl_specialized, at));
            EXPECT_EQ(at, 0u);
        }
    }
    EXPECT_GT(intact, 150);
    EXPECT_GT(damaged, 150);
}
