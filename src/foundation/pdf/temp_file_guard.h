// Temporary output files: their names, and that they must not outlive the
// program. The writer
// registers each temporary file it creates and releases it once it is
// renamed into place or removed; a program that installs the guard then
// loses no partial file to a file-size limit (the write fails and is
// reported instead of the process being killed) or to a request to end
// (logout, shutdown: the files are removed and the program ends as the
// signal asks).
#pragma once

#include <string>

namespace pdf_detail {

// The name of temporary file number `n` for `target`: short and hidden, beside
// it (".tessarin-PID-N.tmp"), so that whatever name the file system takes for
// the target fits, the rename stays on one file system, and no hot folder
// watching for *.pdf picks up a half-written file.
std::string temp_file_beside(const std::string& target, unsigned n);

// Keeps `path` for removal should the program be ended by a signal. A slot
// number for release_temp_file, or -1 when the path is too long to keep or
// every slot is taken (the file is then removed only by its writer).
int hold_temp_file(const char* path);
void release_temp_file(int slot);

// What the signal handler does: removes every temporary file held. Only
// async-signal-safe calls.
void remove_held_temp_files();

} // namespace pdf_detail

// Run once at program start, before any job: catches SIGXFSZ and does nothing,
// so that a write past a file-size limit fails with EFBIG instead of ending
// the program; on SIGTERM, SIGINT or SIGHUP
// removes the held temporary files and then ends the program by the signal's
// default action. A signal the program was started with ignored stays ignored.
void guard_output_files();
