#include "foundation/pdf/temp_file_guard.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pdf_detail {

namespace {

// A fixed table, so that the handler reads plain memory: it may run at any
// moment, in any thread. A slot's path is written only while it is `filling`,
// and a slot the handler is `removing` is never taken again.
enum slot_state : int { free_slot, filling, held, removing };

struct slot {
    std::atomic<int> state{free_slot};
    dev_t device = 0; // which file it is, so that a name since taken by
    ino_t inode = 0;  // someone else is told from ours
    char path[4096];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free state");

slot slots[temp_file_slots];

// How many threads are inside a section that makes, renames or removes a
// temporary file (where a file may be on disk and not yet held, or held
// under a name no longer ours), and the signal noted meanwhile. One word, so
// that the handler's look at the count and its note of the signal are one
// step, as are a thread's leaving and its look at the note: either the
// handler sees no one inside and acts, or the last thread to leave sees the
// note and acts for it.
constexpr unsigned inside_mask = 0xffff;
constexpr int signal_shift = 16;
std::atomic<unsigned> sections{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the signal handler needs lock-free state");

unsigned noted_signal(unsigned word) { return word >> signal_shift; }
unsigned threads_inside(unsigned word) { return word & inside_mask; }

// Removes the held files and ends the program by `sig`'s default action,
// from the handler or from the thread that left the last section. Only
// async-signal-safe calls.
[[noreturn]] void end_by(int sig) {
    remove_held_temp_files();
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    sigaction(sig, &by_default, nullptr);
    // Blocked here (in its own handler, or in a thread that keeps the
    // signals away): let through, it ends the program at once.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    for (;;) pause();
}

// What SIGTERM, SIGINT and SIGHUP do: remove the held files and end the
// program, at once when no thread is inside a section, else by the last
// thread to leave one.
void end_after_removing_temp_files(int sig) {
    const int saved = errno;
    unsigned word = sections.load();
    do {
        if (noted_signal(word) != 0) return; // noted already: that one ends the program
    } while (!sections.compare_exchange_weak(word, word | static_cast<unsigned>(sig) << signal_shift));
    if (threads_inside(word) == 0) end_by(sig);
    errno = saved;
}

// One thread's stay in a section.
class section {
public:
    section() {
        unsigned word = sections.load();
        do {
            // A signal is noted: the program ends as soon as the threads
            // inside have left, or is ending already. Nothing more is made,
            // and threads that keep coming do not hold the end off.
            if (noted_signal(word) != 0)
                for (;;) pause();
        } while (!sections.compare_exchange_weak(word, word + 1));
    }
    ~section() {
        const unsigned before = sections.fetch_sub(1);
        if (threads_inside(before) == 1 && noted_signal(before) != 0)
            end_by(static_cast<int>(noted_signal(before)));
    }
    section(const section&) = delete;
    section& operator=(const section&) = delete;
};

} // namespace

int hold_temp_file(const char* path, int fd) {
    const size_t length = std::strlen(path);
    struct stat made {};
    if (length >= sizeof slots[0].path || ::fstat(fd, &made) != 0) return -1;
    for (slot& s : slots) {
        int expected = free_slot;
        if (!s.state.compare_exchange_strong(expected, filling)) continue;
        std::memcpy(s.path, path, length + 1);
        s.device = made.st_dev;
        s.inode = made.st_ino;
        s.state.store(held);
        return static_cast<int>(&s - slots);
    }
    return -1;
}

void release_temp_file(int slot) {
    if (slot < 0 || slot >= temp_file_slots) return;
    int expected = held;
    // A slot being removed stays so: the program is ending.
    slots[slot].state.compare_exchange_strong(expected, free_slot);
}

void remove_held_temp_files() {
    for (slot& s : slots) {
        int expected = held;
        if (!s.state.compare_exchange_strong(expected, removing)) continue;
        // Renamed into place, the name may since be someone else's file.
        struct stat now {};
        if (::lstat(s.path, &now) == 0 && now.st_dev == s.device && now.st_ino == s.inode) ::unlink(s.path);
    }
}

void (*writer_setup_seam)() = nullptr;

namespace {

// Twelve letters or digits: some 62 bits, lower case for file systems that
// ignore case. Should the system give no random bytes the name is only
// guessable, still never opened when it exists.
std::string random_part() {
    unsigned char bytes[12];
    ssize_t got = -1;
    do {
        got = ::getrandom(bytes, sizeof bytes, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<unsigned> counter{0};
        unsigned long long mix = static_cast<unsigned long long>(::getpid()) << 32 ^
                                 static_cast<unsigned long long>(std::time(nullptr)) ^ ++counter;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(mix >>= 5);
    }
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string part;
    for (unsigned char b : bytes) part += digits[b % 36];
    return part;
}

} // namespace

std::string (*temp_name_part)() = random_part;

namespace {

int open_unnamed_in(const char* folder) { return ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }

// What says that the file system (or the system) makes no file without a
// name, where a file with one may still be made.
bool no_unnamed_files(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The name under which the system shows our descriptor `fd`.
struct descriptor_path {
    char text[32];
    explicit descriptor_path(int fd) { std::snprintf(text, sizeof text, "/proc/self/fd/%d", fd); }
};

// Gives the file without a name open as `fd` the name `name`.
int link_unnamed(int fd, const char* name) {
    if (::linkat(AT_FDCWD, descriptor_path(fd).text, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    // /proc gone meanwhile: by the descriptor itself, where the system permits it.
    if (errno == ENOENT) return ::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH);
    return -1;
}

// Tries temporary names in made.folder until `take` (0 or -1 with errno)
// makes one ours, holds it and runs `then` on it (0 or an errno value): 0
// when a name was taken and `then` went well, else why not (EEXIST when
// every name tried was someone else's).
template <class take_name, class with_name>
int take_a_name(temp_file& made, take_name take, with_name then) {
    for (int attempt = 0; attempt < temp_file_tries; ++attempt) {
        std::string name = made.folder + ".tessarin-" + temp_name_part() + ".tmp";
        // No signal acts between the name becoming ours and its holding, nor
        // during `then`. A name someone else took is refused and never held.
        section inside;
        if (take(name.c_str()) == 0) {
            made.path = std::move(name);
            made.slot = hold_temp_file(made.path.c_str(), made.fd);
            return then();
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Renames the held temporary file `made` over `target` and releases it: 0,
// or errno. Called in a section: once renamed, the held name is no longer
// our file.
int rename_held(temp_file& made, const std::string& target) {
    if (std::rename(made.path.c_str(), target.c_str()) != 0) return errno;
    release_temp_file(made.slot);
    made.slot = -1;
    made.path.clear();
    return 0;
}

// Puts the whole file without a name in place of `target`: 0, or errno.
int place_unnamed(temp_file& made, const std::string& target) {
    // A new file takes its name in one step: at no moment is there anything
    // else in the folder.
    if (link_unnamed(made.fd, target.c_str()) == 0) return 0;
    if (errno != EEXIST) return errno;
    // One there already is replaced in one step, by a rename: the temporary
    // name it needs lives only between two calls, in one section.
    return take_a_name(
        made, [&made](const char* name) { return link_unnamed(made.fd, name); },
        [&made, &target] { return rename_held(made, target); });
}

} // namespace

int (*open_unnamed_file)(const char* folder) = open_unnamed_in;

temp_file make_temp_file(const std::string& target) {
    temp_file made;
    made.folder = target.substr(0, target.rfind('/') + 1);
    made.fd = open_unnamed_file(made.folder.empty() ? "." : made.folder.c_str());
    if (made.fd >= 0) {
        // Named at the end through /proc: without it, a file with a name now.
        if (::access(descriptor_path(made.fd).text, F_OK) == 0) return made;
        ::close(made.fd);
        made.fd = -1;
    } else if (!no_unnamed_files(errno)) {
        made.error = errno;
        return made;
    }
    made.error = take_a_name(
        made,
        [&made](const char* name) {
            made.fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return made.fd >= 0 ? 0 : -1;
        },
        [] { return 0; });
    return made;
}

bool place_temp_file(temp_file& made, const std::string& target) {
    if (made.path.empty()) {
        const int error = place_unnamed(made, target);
        if (error != 0) {
            errno = error;
            return false;
        }
        // Written and synced before it was placed: what closing could still
        // report no longer concerns the file, which is whole.
        ::close(made.fd);
        made.fd = -1;
        return true;
    }
    if (made.fd >= 0) {
        const int closed = ::close(made.fd);
        made.fd = -1;
        if (closed != 0) return false;
    }
    section inside;
    const int error = rename_held(made, target);
    errno = error;
    return error == 0;
}

void remove_temp_file(temp_file& made) {
    if (made.fd >= 0) ::close(made.fd);
    made.fd = -1;
    section inside;
    if (!made.path.empty()) ::unlink(made.path.c_str());
    release_temp_file(made.slot);
    made.slot = -1;
    made.path.clear();
}

} // namespace pdf_detail

namespace {

// The write that went past the limit fails with EFBIG and is reported. A
// handler rather than SIG_IGN: an ignored signal would stay ignored in the
// programs started from here (a viewer opening the output).
void file_size_limit_met(int) {}

} // namespace

void guard_output_files() {
    struct sigaction quiet {};
    quiet.sa_handler = file_size_limit_met;
    sigemptyset(&quiet.sa_mask);
    quiet.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &quiet, nullptr);

    const int ending[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction action {};
    action.sa_handler = pdf_detail::end_after_removing_temp_files;
    sigemptyset(&action.sa_mask);
    // The handler returns when a section makes the signal wait: what it cut
    // short goes on.
    action.sa_flags = SA_RESTART;
    for (int sig : ending) sigaddset(&action.sa_mask, sig);
    for (int sig : ending) {
        struct sigaction old {};
        // Only a signal left at its default: one ignored at start (nohup) stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) sigaction(sig, &action, nullptr);
    }
}
