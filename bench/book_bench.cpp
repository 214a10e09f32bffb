// Book engine against a plain qpdf rewrite of the same input: a 1000-page A4
// file imposed as one saddle-stitched "Hor" book (500 sheet sides of two
// pages) with centre bleed, creep, cut marks, external cut marks and a
// description on every side. Each side runs as a fresh child process, so
// that time and peak memory (ru_maxrss) are its own.
//
//   book_bench [PAGES] [--keep] [--images] [--ascii85]
#include <string>

#include "bench_support.h"
#include "book/book_engine.h"

namespace {

bool run_book(const std::string& input, job_observer& observer) {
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
    return engine.write_pdf_hor(s, input, observer);
}

} // namespace

int main(int argc, char** argv) {
    return bench::engine_bench(argc, argv,
                               {"book_bench", "_imposed.pdf", "book, saddle stitch with marks", run_book});
}
