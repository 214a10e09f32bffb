#include "foundation/pdf/temp_file_guard.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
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
    char path[4096];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free state");

constexpr int slot_count = 8; // one output per job; a few more for tests and tools
slot slots[slot_count];

} // namespace

int hold_temp_file(const char* path) {
    const size_t length = std::strlen(path);
    if (length >= sizeof slots[0].path) return -1;
    for (int i = 0; i < slot_count; ++i) {
        int expected = free_slot;
        if (!slots[i].state.compare_exchange_strong(expected, filling)) continue;
        std::memcpy(slots[i].path, path, length + 1);
        slots[i].state.store(held);
        return i;
    }
    return -1;
}

void release_temp_file(int slot) {
    if (slot < 0 || slot >= slot_count) return;
    int expected = held;
    // A slot being removed stays so: the program is ending.
    slots[slot].state.compare_exchange_strong(expected, free_slot);
}

void remove_held_temp_files() {
    for (slot& s : slots) {
        int expected = held;
        if (s.state.compare_exchange_strong(expected, removing)) ::unlink(s.path);
    }
}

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

temp_file make_temp_file(const std::string& target) {
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    temp_file made;
    // The signals that end the program wait while a file is made and held:
    // no moment passes with our file on disk unguarded, and a file of the
    // same name that someone else made is never held, so never removed.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, sig);
    for (int attempt = 0; attempt < temp_file_tries; ++attempt) {
        made.path = folder + ".tessarin-" + temp_name_part() + ".tmp";
        pthread_sigmask(SIG_BLOCK, &ending, &before);
        made.fd = ::open(made.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made.error = made.fd >= 0 ? 0 : errno;
        if (made.fd >= 0) made.slot = hold_temp_file(made.path.c_str());
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (made.fd >= 0) return made;
        if (made.error != EEXIST) break;
    }
    made.path.clear();
    return made;
}

} // namespace pdf_detail

namespace {

void end_after_removing_temp_files(int sig) {
    const int saved = errno;
    pdf_detail::remove_held_temp_files();
    // The signal is blocked while its handler runs: raised again with its
    // default action, it ends the program as soon as the handler returns.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    errno = saved;
}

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
    action.sa_handler = end_after_removing_temp_files;
    sigemptyset(&action.sa_mask);
    for (int sig : ending) sigaddset(&action.sa_mask, sig);
    for (int sig : ending) {
        struct sigaction old {};
        // Only a signal left at its default: one ignored at start (nohup) stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) sigaction(sig, &action, nullptr);
    }
}
