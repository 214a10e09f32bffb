/*
 * Checks the typed sheet and print sizes before an engine runs; run_check_message runs the size
 * check first, so a missing size is reported in place of an improper one.
 */
#include "imposition/run_checks.h"

#include <cmath>

#include "foundation/module1.h"

namespace tessarin::imposition {

std::string size_check_message(const frame_settings& s) {
    for (const std::string* size : {&s.sh_wd, &s.sh_ht, &s.prt_wd, &s.prt_ht})
        if (Module1::val(*size) == 0) return "Please specify Sheet size and Print area";
    return {};
}

std::string run_check_message(const frame_settings& s) {
    if (std::string problem = size_check_message(s); !problem.empty()) return problem;
    const double sw = Module1::val(s.sh_wd), sh = Module1::val(s.sh_ht);
    const double pw = Module1::val(s.prt_wd), ph = Module1::val(s.prt_ht);
    // The fabs tests catch negatives: sheet width 100 and print width −150 pass the first test but
    // fail |100| < |−150|.
    if (sw < pw || sh < ph || std::fabs(sw) < std::fabs(pw) || std::fabs(sh) < std::fabs(ph))
        return "Improper Print area";
    return {};
}

} // namespace tessarin::imposition
