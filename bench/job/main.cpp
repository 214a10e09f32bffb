#include "foundation/program_locale.h"
#include "job_runner.h"

int main(int argc, char** argv) {
    use_environment_locale();
    return run_job_command(std::vector<std::string>(argv + 1, argv + argc));
}
