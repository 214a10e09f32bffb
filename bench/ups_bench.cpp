// Multiple-copies engine against a plain qpdf rewrite of the same input:
// 8 copies of every page of a 1000-page A4 file on SRA3 (320 × 450 mm) with
// cut marks and a description. Each side runs as a fresh child process, so
// that time and peak memory (ru_maxrss) are its own.
//
//   ups_bench [PAGES] [--keep] [--images] [--ascii85]
//       prints time, peak memory and output size of both; --keep leaves the
//       files for inspection; --images gives every page its own 90 x 90 RGB
//       image (about 24 KB), a second input whose pages weigh what print
//       pages with pictures do, against the default text pages of about 1 KB.
#include <string>

#include "bench_support.h"
#include "multiple_copies/ups_engine.h"

namespace {

bool run_ups(const std::string& input, job_observer& observer) {
    tessarin::multiple_copies::job_settings s;
    s.unit = "mm";
    s.sh_wd = "320";
    s.sh_ht = "450";
    s.prt_wd = "310";
    s.prt_ht = "440";
    s.columns = "4"; // typed: eight A4 copies run past the sheet's edges
    s.rows = "2";
    bench::set_cut_marks_and_description(s);
    tessarin::multiple_copies::ups_engine engine;
    return engine.write_pdf(s, input, observer);
}

} // namespace

int main(int argc, char** argv) {
    return bench::engine_bench(argc, argv, {"ups_bench", "_ups.pdf", "ups, 8-up with marks", run_ups});
}
