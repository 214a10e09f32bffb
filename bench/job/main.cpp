#include "job_runner.h"

int main(int argc, char** argv) { return run_job_command(std::vector<std::string>(argv + 1, argv + argc)); }
