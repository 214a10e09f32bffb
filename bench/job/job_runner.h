// tessarin_job: runs one imposition engine on input files as its window would.
#pragma once

#include <string>
#include <vector>

// args as after the program name: MODULE SETTINGS INPUT.pdf… plus the options
// --yes, --no and --date DD-MM-YYYY; "--" ends the options. A setting the
// file leaves out takes the value its window opens with, lengths in the
// file's pref_unit; lines apply in order, each doing what the window does
// when that control changes (a count unticks auto_rotate). A name the
// module's window does not hold (window_names.h), or a value a choice
// (pref_unit, hor, job_location) does not offer, is a settings-file error.
// Before any file the window's run checks are made on the settings. Output
// names go to standard output, messages and questions to standard error. 0
// when every file succeeded, 1 when a run check failed or an engine returned
// False, 2 for a usage or settings-file error.
int run_job_command(const std::vector<std::string>& args);
