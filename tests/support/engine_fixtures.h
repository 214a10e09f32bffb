// Reading imposed sheets back as copies and marks, for the engine tests.
#pragma once

#include <string>
#include <vector>

#include "foundation/job_observer.h"
#include "support/pdf_inspect.h"

namespace test_support {

// One placed copy of a page whose box is (0, 0, w, h): where it lies on the
// sheet and by how much it is turned (0, 90, 180, 270, anticlockwise).
struct placed_copy {
    double left = 0, bottom = 0, right = 0, top = 0;
    int turn = 0;
    std::string name;
};
std::vector<placed_copy> placed_copies(const content_ops& ops, double w, double h);

// Form XObjects stored in the file (each stored object counts once).
int form_xobject_count(const std::string& path);

// Runs `program` with `args` (no shell); its exit status, standard output and
// standard error.
struct program_result {
    int status = -1;
    std::string out, err;
};
program_result run_program(const std::string& program, const std::vector<std::string>& args);

// Puts a folder (holding a file "keep") at `target` once the job is under
// way, so that the finished output cannot be moved into place.
class blocking_observer : public job_observer {
public:
    std::string target;
    void yield() override;
};

} // namespace test_support
