// Book engine against a plain qpdf rewrite of the same input: a 1000-page A4
// file imposed as one saddle-stitched "Hor" book (500 sheet sides of two
// pages) with creep, cut marks, external cut marks and a description on
// every side. Each side runs as a fresh child process, so that time and peak
// memory (ru_maxrss) are its own.
//
//   book_bench [PAGES] [--keep] [--images]
#include <cstdio>
#include <memory>
#include <string>

#include "bench_support.h"
#include "book/book_engine.h"
#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"

namespace {

int run_book(const std::string& input) {
    scripted_dialogs quiet; // a page count off a multiple of 4 is padded
    scoped_dialog_handler handler(quiet);
    Module1::pdfo = std::make_unique<pdf_document>();
    Module1::size_tol = 1;
    Module1::set_fixed_date("01-01-2030");
    tessarin::book::book_settings s;
    s.unit = "mm";
    s.hor = true;
    s.bleed = "3";
    s.centre_bleed = true;
    s.extra = "10";
    s.thick = "0.1";
    s.cut_marks = true;
    s.ecut_marks = true;
    s.cut_color = s.ecut_color = "0 0 0 1";
    s.desc = "[filename] [date]";
    tessarin::book::book_engine engine;
    job_observer observer;
    const bool ok = engine.write_pdf_hor(s, input, observer);
    for (const std::string& m : quiet.messages) std::fprintf(stderr, "message: %s\n", m.c_str());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return bench::engine_bench(argc, argv,
                               {"book_bench", "_imposed.pdf", "book, saddle stitch with marks", run_book});
}
