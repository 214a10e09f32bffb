#include "foundation/pdf/temp_file_guard.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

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

std::string temp_file_beside(const std::string& target, unsigned n) {
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    return folder + ".tessarin-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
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
