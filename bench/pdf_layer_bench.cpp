// Imposing every page of a 1000-page A4 document one-up through the PDF layer,
// against a plain qpdf rewrite of the same file (the qpdf program, and
// QPDFWriter in this process). Prints the best of three runs and the sizes.
//
//   pdf_layer_bench [pages [shapes per page]]
// The default 40 shapes make pages of about 0.5 KB, so that the layer's own
// overhead per page shows; real print pages are usually many times larger
// (2000 shapes make pages of about 20 KB).
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "foundation/pdf/pdf_document.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// posix_spawnp below passes this environment on, so the qpdf child sees the same variables, PATH
// included.
extern char** environ;

namespace {

// Distinct drawing and text on every page; one font and one image shared by all.
void make_input(const std::string& path, int pages, int shapes) {
    QPDF q;
    q.emptyPDF();
    QPDFObjectHandle font = q.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    std::string pixels;
    // A 64 × 64 grey ramp of 4096 bytes, the same every run and stored once as one stream for all
    // pages.
    for (int i = 0; i < 64 * 64; ++i) pixels += static_cast<char>((i * 7) % 256);
    QPDFObjectHandle image = q.newStream(pixels);
    image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(64));
    image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(64));
    image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
    image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    // One indirect resources dictionary is referenced from every page, so the font and image are
    // each written once.
    QPDFObjectHandle resources = q.makeIndirectObject(QPDFObjectHandle::parse("<< >>"));
    resources.replaceKey("/Font", QPDFObjectHandle::newDictionary({{"/F1", font}}));
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Im1", image}}));

    // Pages go straight into the empty document's root page tree as one flat /Kids array, with
    // /Parent and /Count set by hand.
    QPDFObjectHandle tree = q.getRoot().getKey("/Pages");
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    // One sequence runs across all pages, so each page's shapes differ yet every run produces the
    // same file.
    unsigned v = 1;
    for (int p = 1; p <= pages; ++p) {
        std::string c = "q 100 0 0 100 400 650 cm /Im1 Do Q\n0.2 0.4 0.6 rg\n";
        for (int i = 0; i < shapes; ++i) {
            v = v * 1103515245u + 12345u;
            // Each rectangle takes different bit ranges of v: x below 500, y below 800, width and
            // height below 60 points.
            c += std::to_string(v % 500) + " " + std::to_string((v >> 8) % 800) + " " +
                 std::to_string((v >> 4) % 60) + " " + std::to_string((v >> 12) % 60) + " re f\n";
        }
        c += "0 g BT /F1 24 Tf 72 72 Td (Page " + std::to_string(p) + " of the benchmark) Tj ET\n";
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/Parent", tree);
        page.replaceKey("/MediaBox",
                        QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, 595.28, 841.89)));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", q.newStream(c));
        kids.appendItem(q.makeIndirectObject(page));
    }
    tree.replaceKey("/Kids", kids);
    tree.replaceKey("/Count", QPDFObjectHandle::newInteger(pages));
    QPDFWriter w(q, path.c_str());
    // Object streams pack the many small page objects together, keeping the input compact.
    w.setObjectStreamMode(qpdf_o_generate);
    w.write();
}

double best_of_three(const std::function<void()>& run) {
    // Starts above any real time so the first run becomes the best; taking the minimum drops
    // warm-up effects such as a cold file cache.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void run_qpdf_program(const std::string& in, const std::string& out) {
    std::string exe = "qpdf";
    char* argv[] = {exe.data(), const_cast<char*>(in.c_str()), const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for qpdf; if it cannot start, the whole benchmark ends with
    // status 1.
    if (posix_spawnp(&pid, "qpdf", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start qpdf\n");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

void run_qpdf_in_process(const std::string& in, const std::string& out) {
    QPDF q;
    // Reads and writes in this process with the writer's default settings, so process start-up is
    // left out of this time.
    q.processFile(in.c_str());
    QPDFWriter w(q, out.c_str());
    w.write();
}

void run_layer(const std::string& in, const std::string& out) {
    pdf_document doc;
    doc.create_new_pdf(out);
    doc.open_import_file(in);
    for (int p = 1; p <= doc.get_in_page_count(); ++p) {
        // Each input page becomes a template turned by its own orientation, then placed at the
        // origin on a new sheet exactly its size: one page per sheet.
        pdf_template t = doc.rotate_template(doc.import_page(p), doc.get_in_orientation(p));
        doc.append();
        doc.set_page_width(doc.template_width(t));
        doc.set_page_height(doc.template_height(t));
        doc.place_template(t, 0, 0, doc.template_width(t), doc.template_height(t));
    }
    doc.close_file();
    doc.free_pdf();
}

} // namespace

int main(int argc, char** argv) {
    // A page count that is not a number gives 1 page; a negative shape count becomes 0.
    int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    int shapes = argc > 2 ? std::max(0, std::atoi(argv[2])) : 40;
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern afterwards names the new folder.
    if (!mkdtemp(pattern.data())) return 1;
    std::string dir = pattern, in = dir + "/in.pdf";
    make_input(in, pages, shapes);

    double t_program = best_of_three([&] { run_qpdf_program(in, dir + "/qpdf.pdf"); });
    double t_writer = best_of_three([&] { run_qpdf_in_process(in, dir + "/writer.pdf"); });
    double t_layer = best_of_three([&] { run_layer(in, dir + "/layer.pdf"); });
    auto size = [](const std::string& p) { return static_cast<double>(std::filesystem::file_size(p)); };
    double s_in = size(in), s_qpdf = size(dir + "/qpdf.pdf"), s_layer = size(dir + "/layer.pdf");

    std::printf("input: %d A4 pages of %d shapes, %.0f bytes, %.0f a page\n", pages, shapes, s_in,
                s_in / pages);
    std::printf("qpdf in.pdf out.pdf (program):   %8.3f s  %10.0f bytes\n", t_program, s_qpdf);
    std::printf("qpdf rewrite (QPDFWriter here):  %8.3f s  %10.0f bytes\n", t_writer,
                size(dir + "/writer.pdf"));
    std::printf("PDF layer, %d pages on %d sheets: %8.3f s  %10.0f bytes\n", pages, pages, t_layer, s_layer);
    // Size is a percentage: 105,000 bytes against 100,000 prints +5.0 %. The last figure spreads
    // the byte difference over the pages.
    std::printf("layer / qpdf program: time %.2fx (goal <= 1.5x), size %+.1f %% (goal <= +5 %%), %+.0f bytes "
                "a page\n",
                t_layer / t_program, 100 * (s_layer / s_qpdf - 1), (s_layer - s_qpdf) / pages);
    // KEEP set in the environment, to any value, leaves the folder and prints where it is.
    if (!std::getenv("KEEP"))
        std::filesystem::remove_all(dir);
    else
        std::printf("kept %s\n", dir.c_str());
    return 0;
}
