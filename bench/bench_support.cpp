// Builds the synthetic PDF inputs the engine benchmarks run on, and measures child processes.
// make_input assembles pages with qpdf from generated text. It can also add a noise image per page
// and an ASCII85-over-Flate encoding, using the helpers in the anonymous namespace. engine_bench
// drives one comparison: it makes the input in a forked child, then times a plain qpdf rewrite and
// a re-execution of this program with --run, and prints both rows and their ratios. run_engine is
// what that re-execution reaches; it resets the program-wide Module1 state before the engine runs.
#define POINTERHOLDER_TRANSITION 4
#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace bench {

namespace {

// A page of running text: 50 lines of words drawn from a small vocabulary,
// different on every page, so that each page weighs what a text page does.
std::string text_lines(int page) {
    static const char* const words[] = {"sheet",  "press",    "plate", "ink",   "cut",   "fold",
                                        "margin", "gutter",   "bleed", "proof", "paper", "grain",
                                        "colour", "register", "stock", "trim"};
    // Multiplying by the page number gives each page its own starting point, so pages do not
    // repeat one another's text; unsigned arithmetic wraps instead of overflowing.
    unsigned seed = 2654435761u * static_cast<unsigned>(page);
    // A 10-point font with 12-point leading from (56, 780); each of the 50 lines is shown with the
    // ' operator, which first moves down one leading, so the last line sits at 780 − 50 × 12 =
    // 180.
    std::string out = "BT /F1 10 Tf 12 TL 56 780 Td";
    for (int line = 0; line < 50; ++line) {
        out += " (";
        for (int w = 0; w < 11; ++w) {
            seed = seed * 1103515245u + 12345u;
            // The word index takes bits from 16 upward, because the lowest bits of a
            // multiply-and-add sequence modulo 2^32 cycle with short periods.
            out += words[(seed >> 16) % 16];
            out += ' ';
        }
        out += ") '";
    }
    return out + " ET";
}

// ASCII base-85 with the end-of-data marker, in lines of 80 characters.
std::string ascii85(const std::string& data) {
    std::string out;
    size_t line = 0;
    auto put = [&](char c) {
        out += c;
        if (++line == 80) out += '\n', line = 0;
    };
    // Works in groups of four bytes; a short last group is padded with zero bytes to make its
    // 32-bit value.
    for (size_t i = 0; i < data.size(); i += 4) {
        const size_t n = std::min<size_t>(4, data.size() - i);
        std::uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
        // Only a full group of four zero bytes becomes 'z'; a padded tail that happens to be zero
        // still gets digits.
        if (n == 4 && v == 0) {
            put('z');
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k, v /= 85) digits[k] = static_cast<char>('!' + v % 85);
        // A group of n bytes writes n + 1 digits: 4 bytes give 5 characters, a 2-byte tail gives
        // 3, which a decoder reads back as those 2 bytes.
        for (size_t k = 0; k <= n; ++k) put(digits[k]);
    }
    return out + "~>";
}

std::string deflated(const std::string& data) {
    Pl_Buffer buffer("deflated");
    Pl_Flate flate("deflate", &buffer, Pl_Flate::a_deflate);
    flate.writeString(data);
    // finish() flushes the last compressed block, so the buffer holds the whole stream before it
    // is copied out.
    flate.finish();
    std::shared_ptr<Buffer> bytes = buffer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

// `data` stored compressed, with an ASCII85 layer over it when `ascii`.
void store(QPDFObjectHandle stream, const std::string& data, bool ascii) {
    // Filters are listed in decoding order, ASCII85 first and then Flate, the reverse of the
    // encoding order in the call below.
    std::string filters = ascii ? "[/ASCII85Decode /FlateDecode]" : "/FlateDecode";
    stream.replaceStreamData(ascii ? ascii85(deflated(data)) : deflated(data),
                             QPDFObjectHandle::parse(filters), QPDFObjectHandle::newNull());
}

} // namespace

void make_input(const std::string& path, const input_spec& spec) {
    const int pages = spec.pages;
    const bool images = spec.images;
    QPDF pdf;
    pdf.emptyPDF();
    // One indirect font object is referenced from every page's resources, so it is written once
    // however many pages there are.
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper helper(pdf);
    for (int i = 1; i <= pages; ++i) {
        std::string content = "q 0.8 g 0 0 595.28 841.89 re f Q BT /F1 36 Tf 72 400 Td (Page " +
                              std::to_string(i) + ") Tj ET " + text_lines(i);
        QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595.28 841.89] >>");
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        resources.replaceKey("/Font", fonts);
        if (images) {
            // 90 × 90 pixels × 3 bytes = 24,300 bytes of pseudo-random data per page, seeded by
            // the page number, so images differ and Flate gains little on them.
            std::string pixels(90 * 90 * 3, '\0');
            unsigned seed = 2246822519u * static_cast<unsigned>(i);
            for (char& c : pixels) {
                seed = seed * 1103515245u + 12345u;
                c = static_cast<char>(seed >> 24);
            }
            QPDFObjectHandle image = pdf.newStream(pixels);
            // With ascii85 the image is Flate-compressed here without an ASCII layer; otherwise
            // the stream keeps the raw pixels and the writer's own stream handling applies.
            if (spec.ascii85) store(image, pixels, false);
            image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
            image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
            image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(90));
            image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(90));
            image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
            image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
            resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Im1", image}}));
            // Scales the image's unit square to 300 × 300 points with its lower-left corner at
            // (150, 450).
            content += " q 300 0 0 300 150 450 cm /Im1 Do Q";
        }
        page.replaceKey("/Resources", resources);
        QPDFObjectHandle contents = pdf.newStream(content);
        if (spec.ascii85) store(contents, content, true);
        page.replaceKey("/Contents", contents);
        // false appends after the pages already added, so page i stays in position i.
        helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    QPDFWriter w(pdf, path.c_str());
    // Streams are written as they were stored: the writer would otherwise
    // decode the ASCII layer and compress the data afresh.
    if (spec.ascii85) w.setStreamDataMode(qpdf_s_preserve);
    w.write();
}

measure run_child(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    // argv points into the copy's strings, which outlive execvp; args itself is const.
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The clock starts before fork, so the time includes process start-up as well as the child's
    // work.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // A failed exec leaves at once with 127, skipping this process's destructors and buffer
        // flushes; the parent then sees a non-zero status.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills usage with that child's resources alone; ru_maxrss is in
    // kilobytes on Linux.
    wait4(pid, &status, 0, &usage);
    measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peak_kb = usage.ru_maxrss;
    // A child ended by a signal has no exit code and is reported as −1.
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}


namespace {

// The engine's side of a benchmark, in its own process; its messages go to
// standard error.
int run_engine(const engine_bench_spec& spec, const std::string& input) {
    scripted_dialogs quiet;
    scoped_dialog_handler handler(quiet);
    // Drops any previous shared document and makes a fresh one, so each run starts from an empty
    // shared state.
    Module1::pdfo.reset();
    Module1::shared_pdf();
    Module1::size_tol = 1;
    Module1::set_fixed_date("01-01-2030");
    job_observer observer;
    const bool ok = spec.run(input, observer);
    for (const std::string& m : quiet.messages) std::fprintf(stderr, "message: %s\n", m.c_str());
    return ok ? 0 : 1;
}

} // namespace

int engine_bench(int argc, char** argv, const engine_bench_spec& spec) {
    namespace fs = std::filesystem;
    // The re-executed child arrives with exactly "--run INPUT" and does only the engine's side.
    if (argc == 3 && std::string(argv[1]) == "--run") return run_engine(spec, argv[2]);

    input_spec in;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep")
            keep = true;
        else if (arg == "--images")
            in.images = true;
        else if (arg == "--ascii85")
            in.ascii85 = true;
        else
            in.pages = std::max(1, std::atoi(arg.c_str()));
    }
    const int pages = in.pages;
    const fs::path dir =
        fs::temp_directory_path() / (std::string(spec.program) + "_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string input = (dir / "in.pdf").string();
    const std::string rewrite = (dir / "rewrite.pdf").string();
    // The engine's output is looked for next to its input under the spec's suffix, e.g.
    // "in_imposed.pdf" for the book benchmark.
    const std::string imposed = (dir / (std::string("in") + spec.suffix)).string();
    // The input is made in a child process of its own, so that this one stays
    // small: a forked child's peak memory (ru_maxrss) counts what it shares
    // with its parent until it execs, which for an input with images would
    // be more than either side of the comparison uses.
    const pid_t maker = fork();
    if (maker == 0) {
        try {
            make_input(input, in);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: cannot make the input: %s\n", spec.program, e.what());
            _exit(1);
        }
        // _exit skips the destructors and atexit handlers this child shares with its parent.
        _exit(0);
    }
    int made = -1;
    if (maker < 0 || waitpid(maker, &made, 0) != maker || !WIFEXITED(made) || WEXITSTATUS(made) != 0) {
        std::fprintf(stderr, "%s: the input could not be made\n", spec.program);
        fs::remove_all(dir);
        return 1;
    }

    const measure q = run_child({"qpdf", input, rewrite});
    // /proc/self/exe is this program on Linux, so the engine runs in a fresh child with the
    // arguments run_engine expects.
    const measure e = run_child({"/proc/self/exe", "--run", input});
    if (q.status != 0 || e.status != 0) {
        std::fprintf(stderr, "%s: qpdf exit %d, engine exit %d\n", spec.program, q.status, e.status);
        fs::remove_all(dir);
        return 1;
    }
    const auto in_size = fs::file_size(input);
    const auto q_size = fs::file_size(rewrite);
    // file_size throws when the engine wrote no file under the expected name.
    const auto e_size = fs::file_size(imposed);
    std::printf("input: %d A4 pages%s%s, %ju bytes, %ju a page\n", pages,
                in.images ? " with an image each" : " of text", in.ascii85 ? ", content ASCII85 + Flate" : "",
                static_cast<std::uintmax_t>(in_size), static_cast<std::uintmax_t>(in_size / pages));
    std::printf("%-32s %10s %12s %14s\n", "", "time s", "peak kB", "output bytes");
    std::printf("%-32s %10.3f %12ld %14ju\n", "qpdf in.pdf out.pdf", q.seconds, q.peak_kb,
                static_cast<std::uintmax_t>(q_size));
    std::printf("%-32s %10.3f %12ld %14ju\n", spec.label, e.seconds, e.peak_kb,
                static_cast<std::uintmax_t>(e_size));
    // Above 1 means the engine takes more than qpdf: 1.5 s against 1.0 s prints 1.50.
    std::printf("ratios (engine / qpdf): time %.2f, peak memory %.2f, size %.3f\n", e.seconds / q.seconds,
                static_cast<double>(e.peak_kb) / q.peak_kb, static_cast<double>(e_size) / q_size);
    if (keep)
        std::printf("files kept in %s\n", dir.string().c_str());
    else
        fs::remove_all(dir);
    return 0;
}

void set_cut_marks_and_description(tessarin::imposition::frame_settings& s) {
    s.cut_marks = true;
    s.bleed_length = "3";
    s.bleed_offset = "2";
    s.cut_mark_color = "0 0 0 1";
    s.job_desc = "[filename] [date] [pageof]";
    s.job_desc_size = "10";
}

} // namespace bench
