// Single-copy engine against a plain qpdf rewrite of the same input: a
// 1000-page A4 file imposed 2-up, duplex, in cut-and-stack order on SRA3
// landscape (450 × 320 mm) with cut marks and a description on every side.
// Each side runs as a fresh child process, so that time and peak memory
// (ru_maxrss) are its own.
//
//   single_bench [PAGES] [--keep] [--images] [--ascii85]
#include <string>

#include "bench_support.h"
#include "single_copy/single_copy_engine.h"

namespace {

bool run_single(const std::string& input, job_observer& observer) {
    tessarin::single_copy::job_settings s;
    s.unit = "mm";
    s.sh_wd = "450";
    s.sh_ht = "320";
    s.prt_wd = "440";
    s.prt_ht = "310";
    s.columns = "2";
    s.rows = "1";
    s.auto_rotate_caption = tessarin::single_copy::rotation_caption(s.rows, s.columns);
    s.duplex = true;
    s.cut_stack = true;
    bench::set_cut_marks_and_description(s);
    tessarin::single_copy::single_copy_engine engine;
    return engine.write_pdf(s, input, observer);
}

} // namespace

int main(int argc, char** argv) {
    return bench::engine_bench(
        argc, argv, {"single_bench", "_single.pdf", "single, 2-up duplex cut and stack", run_single});
}
