// Temporary output files: their names, and that they must not outlive the
// program. The writers (of PDF and of text files) make each temporary file
// here, held, and release it once it is renamed into place or removed; a program that installs the guard then
// loses no partial file to a file-size limit (the write fails and is
// reported instead of the process being killed) or to a request to end
// (logout, shutdown: the files are removed and the program ends as the
// signal asks).
#pragma once

#include <string>

namespace pdf_detail {

// A temporary file made for writing a target: its descriptor (-1 when none
// was made, `error` then saying why), its name and its slot in the guard.
struct temp_file {
    int fd = -1;
    int slot = -1;
    std::string path;
    int error = 0;
};

// How many names make_temp_file tries before it gives up.
constexpr int temp_file_tries = 100;

// Creates a temporary file beside `target`, for writing, with mode 0666 less
// the umask, held for removal (hold_temp_file) as it is made: the signals
// that end the program wait meanwhile, so it is never unguarded and a file
// someone else made under that name is never removed. Its
// name is short and hidden (".tessarin-" a random part ".tmp"), so that
// whatever name the file system takes for the target fits, the rename stays
// on one file system, and no hot folder watching for *.pdf picks up a
// half-written file; random, so that no one who can write in the folder can
// take the names in advance. A name that exists is never opened but another
// one tried, up to temp_file_tries names; error is EEXIST when all were taken.
temp_file make_temp_file(const std::string& target);

// Where the random part of a temporary name comes from: the system's random
// source; tests put their own names here.
extern std::string (*temp_name_part)();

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
