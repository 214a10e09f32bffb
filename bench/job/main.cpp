#include <cstdio>
#include <exception>
#include <new>

#include "foundation/pdf/temp_file_guard.h"
#include "foundation/program_locale.h"
#include "job_runner.h"

int main(int argc, char** argv) {
    guard_output_files();
    use_environment_locale();
    try {
        return run_job_command(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // outside any job, such as a settings file too large to read
        std::fprintf(stderr, "tessarin_job: not enough memory\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessarin_job: %s\n", e.what());
        return 2;
    }
}
