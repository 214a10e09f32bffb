// What the engine benchmarks share: a large input like a print job's, and a
// child process measured on its own (time, peak memory, exit status).
#pragma once

#include <string>
#include <vector>

#include "foundation/job_observer.h"
#include "imposition/frame_settings.h"

namespace bench {

struct input_spec {
    int pages = 1000;
    bool images = false;  // each page also shows a 90 × 90 RGB image of its own (about 24 KB)
    bool ascii85 = false; // streams stored as generated documents often have them:
                          // content as /Filter [/ASCII85Decode /FlateDecode], images Flate
};
// A4 pages, each a grey page-sized square, its label and a page of running
// text, in one shared font.
void make_input(const std::string& path, const input_spec& spec);

struct measure {
    double seconds = 0;
    long peak_kb = 0;
    int status = -1;
};
// Runs `args` (no shell) and waits for it.
measure run_child(const std::vector<std::string>& args);

struct engine_bench_spec {
    const char* program; // for messages and the temporary folder's name
    const char* suffix;  // of the engine's output, "_ups.pdf"
    const char* label;   // the engine's row in the table
    // Imposes the input; true on success. Runs with questions answered yes,
    // a fresh shared document, a size tolerance of 1 point and a fixed date.
    bool (*run)(const std::string& input, job_observer& observer);
};
// The whole benchmark: `program [PAGES] [--keep] [--images] [--ascii85]` makes
// the input (1000 pages by default) in a fresh folder, then runs a plain `qpdf in.pdf
// out.pdf` and the engine (this program again, `--run INPUT`) each as a child
// process and prints time, peak memory and output size of both and their
// ratios; --keep leaves the files. `program --run INPUT` is the engine's side.
int engine_bench(int argc, char** argv, const engine_bench_spec& spec);

// The marks every grid benchmark draws: black cut marks 3 mm long, 2 mm off
// the page, and a description with the file name, date and page counter.
void set_cut_marks_and_description(tessarin::imposition::frame_settings& s);

} // namespace bench
