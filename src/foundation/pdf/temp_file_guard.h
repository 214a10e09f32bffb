// Temporary output files: their names, and that they must not outlive the
// program. The writers (of PDF and of text files) make each temporary file
// here, and put it in place or remove it here. Where the file system allows,
// the file has no name while it is written, so that even a program killed
// outright leaves nothing; it takes a name only once whole: the target's,
// when there is no target yet, else a temporary one (held) that it keeps
// only until it is renamed over the target. A program that installs the guard then
// loses no partial file to a file-size limit (the write fails and is
// reported instead of the process being killed) or to a request to end
// (logout, shutdown: the held files are removed and the program ends as the
// signal asks).
//
// What is guaranteed, whichever thread a signal reaches: a file given a
// temporary name here is held from the moment the name is ours until it is released (unless
// no slot was free, see hold_temp_file), so a signal does not leave it
// behind; a file someone else made under a name we tried is never held, so
// never removed; and a held name that is no longer our file (renamed into
// place, then the name taken by someone else) is left alone. Naming a file,
// and renaming or removing one together with its release, are sections a
// signal does not cut: a signal that comes while any thread is inside one is
// noted, no thread enters one any more, and the last thread to leave ends
// the program.
#pragma once

#include <string>

namespace pdf_detail {

// A temporary file made for writing a target: its descriptor (-1 when none
// was made, `error` then saying why), the folder it is made in (ending in
// '/', empty for the working folder), its name (empty while it has none)
// and its slot in the guard (-1 while it has no name).
struct temp_file {
    int fd = -1;
    int slot = -1;
    std::string folder;
    std::string path;
    int error = 0;
};

// How many names make_temp_file and place_temp_file try before they give up.
constexpr int temp_file_tries = 100;
// How many files can be held at once: one output per job, a few more for
// tests and tools.
constexpr int temp_file_slots = 8;

// Creates a temporary file beside `target`, for writing, with mode 0666 less
// the umask. Where the file system can, the file has no name until it is
// whole (O_TMPFILE): a program killed outright (SIGKILL, a crash) leaves
// nothing, since the system frees a file without a name with its last
// descriptor. Elsewhere it is made under a temporary name at once, held
// (hold_temp_file) before any signal can act.
//
// A temporary name is short and hidden (".tessarin-" a random part ".tmp"),
// so that whatever name the file system takes for the target fits, the
// rename stays on one file system, and no hot folder watching for *.pdf
// picks up a half-written file; random, so that no one who can write in the
// folder can take the names in advance. A name that exists is never opened
// (nor held) but another one tried, up to temp_file_tries names; error is
// EEXIST when all were taken.
temp_file make_temp_file(const std::string& target);

// Puts the temporary file `made` (written and synced, still open) in place of
// `target`, closes it and releases its slot. A file without a name takes the
// target's name at once when there is no target, else a temporary name it
// holds only until it is renamed over the target, in the same section; a
// named one is closed and renamed. An existing target is replaced in one
// step. True when in place; otherwise errno says why and the caller removes
// the file (remove_temp_file).
bool place_temp_file(temp_file& made, const std::string& target);
// Closes the temporary file `made` when still open, removes it under its name
// when it has one and releases its slot: nothing of it is left.
void remove_temp_file(temp_file& made);

// Where the random part of a temporary name comes from: the system's random
// source; tests put their own names here.
extern std::string (*temp_name_part)();

// How a file without a name is opened in `folder` (O_TMPFILE): -1 with errno
// when it cannot be. EOPNOTSUPP, EISDIR (a system without O_TMPFILE) and
// EINVAL make make_temp_file fall back to a file made under its temporary
// name; tests put their own opener here to take that path.
extern int (*open_unnamed_file)(const char* folder);

// Keeps `path`, the file open as `fd`, for removal should the program be
// ended by a signal. A slot number for release_temp_file, or -1 when the path
// is too long to keep or all temp_file_slots slots are taken: the file is
// then removed only by its writer, and a signal that ends the program leaves
// it behind.
int hold_temp_file(const char* path, int fd);
void release_temp_file(int slot);

// What the signal handler does: removes every temporary file held that is
// still the file made under its name. Only async-signal-safe calls.
void remove_held_temp_files();

// A test seam, null in the program: called by the PDF writer once its
// temporary file is made, before it writes anything; a test throws from it to
// fail the writer's setup.
extern void (*writer_setup_seam)();

} // namespace pdf_detail

// Run once at program start, before any job: catches SIGXFSZ and does nothing,
// so that a write past a file-size limit fails with EFBIG instead of ending
// the program; on SIGTERM, SIGINT or SIGHUP, in whichever thread, removes the
// held temporary files (once no thread is making, renaming or removing one)
// and then ends the program by the signal's default action. A signal the
// program was started with ignored stays ignored.
void guard_output_files();
