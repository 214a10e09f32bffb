// The job runner as the tests run it: the program built with them.
#pragma once

#include "support/engine_fixtures.h"

#ifndef TESSARIN_JOB_PATH
#error "TESSARIN_JOB_PATH is set by bench/CMakeLists.txt"
#endif

namespace test_support {

// tessarin_job run with `args`.
inline program_result job(const std::vector<std::string>& args) {
    return run_program(TESSARIN_JOB_PATH, args);
}

} // namespace test_support
