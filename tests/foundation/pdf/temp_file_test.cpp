// The temporary files of both writers, a job's PDF output and a text file's
// save, made without a name where the file system allows and under a
// temporary name where it does not: names that no one who can write in the
// folder can take in advance, and when names are taken all the same, a
// bounded number of tries; and that no temporary file outlives a failure or
// a request to end, whichever thread it reaches, while no one else's file is
// ever removed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/pdf/pdf_document.h"
#include "foundation/pdf/pdf_writer.h"
#include "foundation/pdf/temp_file_guard.h"
#include "foundation/text_file.h"
#include "support/pdf_fixtures.h"
#include "support/temp_file_ways.h"

using namespace test_support;

namespace {

using list = std::vector<std::string>;

// Writes `path`; the failure's message, empty when written.
std::string write_pdf(const std::string& path) {
    try {
        pdf_document doc;
        doc.create_new_pdf(path);
        doc.append();
        doc.close_file();
        return {};
    } catch (const pdf_error& e) {
        return e.reason;
    }
}

std::string write_text(const std::string& path) {
    return write_text_file(path, "pref_unit~mm\n") ? "" : "not written";
}

const struct writer {
    const char* label;
    const char* name;
    std::string (*write)(const std::string& path);
    const char* refused; // its message when every name is taken
} writers[] = {
    {"PDF job", "out.pdf", write_pdf, "The file cannot be written: File exists."},
    {"text file save", "defaults.txt", write_text, "not written"},
};

// A name source for the writers whose first `taken_first` names are taken.
int taken_first = 0, names_asked = 0;
std::string taken_then_free() {
    return ++names_asked <= taken_first ? "taken" : "free" + std::to_string(names_asked);
}

struct name_source_reset {
    std::string (*saved)() = pdf_detail::temp_name_part;
    ~name_source_reset() { pdf_detail::temp_name_part = saved; }
};

} // namespace

TEST(temp_files, names_made_from_the_process_and_a_count_can_all_be_taken_and_the_writers_still_write) {
    for (const temp_file_way& how : temp_file_ways)
        for (const writer& w : writers) {
            SCOPED_TRACE(std::string(w.label) + ", " + how.label);
            use_temp_file_way made_so(how);
            temp_folder dir;
            // What anyone who can write in a shared folder could do: take every
            // name built from this process's number and a count, beforehand.
            std::set<std::string> taken;
            const std::string pid = std::to_string(::getpid());
            for (int n = 1; n <= 2000; ++n) {
                const std::string name = ".tessarin-" + pid + "-" + std::to_string(n) + ".tmp";
                write_file(dir.file(name), "");
                taken.insert(name);
            }
            // An older one there: a file without a name needs a temporary name too.
            write_file(dir.file(w.name), "older");
            EXPECT_EQ(w.write(dir.file(w.name)), "");
            list added;
            for (const std::string& name : dir.entries())
                if (!taken.count(name)) added.push_back(name);
            EXPECT_EQ(added, list{w.name});
            EXPECT_NE(read_file(dir.file(w.name)), "older");
        }
}

TEST(temp_files, a_taken_name_is_tried_again_with_another_a_bounded_number_of_times) {
    const int tries = pdf_detail::temp_file_tries;
    const struct {
        int taken;
        bool older; // an older target there, to be replaced
        bool written_unnamed, written_named;
        int asked_unnamed, asked_named;
    } cases[] = {
        {1, true, true, true, 2, 2},
        {tries - 1, true, true, true, tries, tries},
        {tries, true, false, false, tries, tries},
        {1000000, true, false, false, tries, tries}, // every name: no hang
        // A file without a name takes a new target's name at once.
        {1000000, false, true, false, 0, tries},
    };
    name_source_reset reset;
    pdf_detail::temp_name_part = taken_then_free;
    for (const temp_file_way& how : temp_file_ways)
        for (const writer& w : writers) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(w.label) + ", " + how.label + ", " + std::to_string(c.taken) +
                             " names taken" + (c.older ? ", an older target" : ""));
                use_temp_file_way made_so(how);
                temp_folder dir;
                write_file(dir.file(".tessarin-taken.tmp"), "someone else's");
                if (c.older) write_file(dir.file(w.name), "older");
                taken_first = c.taken;
                names_asked = 0;
                const bool written = how.unnamed ? c.written_unnamed : c.written_named;
                EXPECT_EQ(w.write(dir.file(w.name)), written ? "" : w.refused);
                EXPECT_EQ(names_asked, how.unnamed ? c.asked_unnamed : c.asked_named);
                list left{".tessarin-taken.tmp"};
                if (written || c.older) left.push_back(w.name);
                std::sort(left.begin(), left.end());
                EXPECT_EQ(dir.entries(), left);
                if (c.older && !written) {
                    EXPECT_EQ(read_file(dir.file(w.name)), "older");
                }
                EXPECT_EQ(read_file(dir.file(".tessarin-taken.tmp")), "someone else's");
            }
        }
}

namespace {

const int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

void mask_ending_signals(int how) {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ending_signals) sigaddset(&set, sig);
    pthread_sigmask(how, &set, nullptr);
}

// Names for files made in a loop: every other one is someone else's file.
std::atomic<int> names_given{0};
std::string every_other_taken() {
    const int n = ++names_given;
    return n % 2 ? "taken" : "n" + std::to_string(n);
}

// Makes, writes and renames temporary files to `target`, without end.
[[noreturn]] void make_files_without_end(const std::string& target) {
    for (;;) {
        pdf_detail::temp_file made = pdf_detail::make_temp_file(target);
        if (made.fd < 0 || (made.slot < 0) != made.path.empty()) _exit(3);
        if (write(made.fd, "partial", 7) != 7) _exit(4);
        if (!pdf_detail::place_temp_file(made, target)) _exit(5);
    }
}

// Run in a child process: two threads that keep the ending signals away make
// files to `a.txt` and `b.txt` in `dir`; one more thread takes the signals.
// Says on `ready` when started.
[[noreturn]] void make_files_until_ended(const std::string& dir, int ready, const temp_file_way& how) {
    guard_output_files();
    use_temp_file_way made_so(how);
    pdf_detail::temp_name_part = every_other_taken;
    mask_ending_signals(SIG_BLOCK);
    std::thread taker([] {
        mask_ending_signals(SIG_UNBLOCK);
        for (;;) pause();
    });
    std::thread second(make_files_without_end, dir + "/b.txt");
    if (write(ready, "r", 1) != 1) _exit(6);
    make_files_without_end(dir + "/a.txt");
}

// How the child ended; the test program catches no signal, so no wait is cut short.
int ending_of(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? status : -1;
}

} // namespace

TEST(temp_files, a_signal_taken_by_another_thread_while_files_are_made_leaves_none_and_removes_no_one_elses) {
    // Each try ends a child at some moment of its loop: enough tries that the
    // moments between a file's naming and its holding, or a rename and the
    // release, are met.
    const int tries = 100;
    for (const temp_file_way& how : temp_file_ways) {
        SCOPED_TRACE(how.label);
        std::minstd_rand moment(7);
        int wrong_end = 0, left_behind = 0, theirs_removed = 0;
        for (int t = 0; t < tries; ++t) {
            temp_folder dir;
            const std::string theirs = dir.file(".tessarin-taken.tmp");
            write_file(theirs, "someone else's");
            int ready[2];
            ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) make_files_until_ended(dir.path(), ready[1], how);
            close(ready[1]);
            char started = 0;
            const bool told = read(ready[0], &started, 1) == 1;
            close(ready[0]);
            std::this_thread::sleep_for(std::chrono::microseconds(moment() % 1500));
            const int sig = ending_signals[t % 3];
            kill(pid, sig);
            const int status = ending_of(pid);
            ASSERT_TRUE(told) << "the child did not start: status " << status;
            if (!WIFSIGNALED(status) || WTERMSIG(status) != sig) ++wrong_end;
            list left;
            for (const std::string& name : dir.entries())
                if (name != "a.txt" && name != "b.txt") left.push_back(name);
            if (left != list{".tessarin-taken.tmp"} && left != list{}) ++left_behind;
            if (read_file(theirs) != "someone else's") ++theirs_removed;
        }
        EXPECT_EQ(wrong_end, 0) << "children not ended by their signal";
        EXPECT_EQ(left_behind, 0) << "tries that left a temporary file, of " << tries;
        EXPECT_EQ(theirs_removed, 0) << "tries that removed someone else's file, of " << tries;
    }
}

TEST(temp_files, a_name_renamed_into_place_and_since_taken_by_someone_else_is_not_removed) {
    // The PDF writer lives on after its file is in place; a signal in between
    // finds the name someone else's.
    for (const temp_file_way& how : temp_file_ways) {
        SCOPED_TRACE(how.label);
        temp_folder dir;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            guard_output_files();
            use_temp_file_way made_so(how);
            pdf_detail::temp_name_part = [] { return std::string("out"); };
            write_file(dir.file("out.pdf"), "older"); // replaced through the temporary name
            pdf_detail::pdf_writer writer(dir.file("out.pdf"));
            writer.finish({});
            const int theirs = open(dir.file(".tessarin-out.tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (theirs < 0 || write(theirs, "theirs", 6) != 6) _exit(3);
            raise(SIGTERM);
            _exit(4);
        }
        const int status = ending_of(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        EXPECT_EQ(dir.entries(), (list{".tessarin-out.tmp", "out.pdf"}));
        EXPECT_EQ(read_file(dir.file(".tessarin-out.tmp")), "theirs");
    }
}

TEST(temp_files, a_failure_while_the_writer_is_set_up_leaves_no_file_and_frees_its_slot) {
    struct seam_reset {
        ~seam_reset() { pdf_detail::writer_setup_seam = nullptr; }
    } reset;
    for (const temp_file_way& how : temp_file_ways) {
        SCOPED_TRACE(how.label);
        use_temp_file_way made_so(how);
        temp_folder dir;
        pdf_detail::writer_setup_seam = [] { throw std::bad_alloc(); };
        // More failures than there are slots: one kept by each would leave none.
        for (int n = 0; n <= pdf_detail::temp_file_slots; ++n) {
            pdf_document doc;
            EXPECT_THROW(doc.create_new_pdf(dir.file("out.pdf")), std::bad_alloc);
        }
        EXPECT_EQ(dir.entries(), list{});
        pdf_detail::writer_setup_seam = nullptr;
        pdf_detail::temp_file made = pdf_detail::make_temp_file(dir.file("out.pdf"));
        ASSERT_GE(made.fd, 0);
        if (!how.unnamed) {
            EXPECT_GE(made.slot, 0) << "a file made after the failures is not held";
        }
        ASSERT_EQ(write(made.fd, "x", 1), 1);
        // Named for the rename: held then, in either way.
        ASSERT_TRUE(pdf_detail::place_temp_file(made, dir.file("out.txt"))) << std::strerror(errno);
        EXPECT_EQ(made.slot, -1);
        EXPECT_EQ(dir.entries(), list{"out.txt"});
    }
}

namespace {

// Permission bits, compared in octal.
int mode_of(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

} // namespace

TEST(temp_files, while_written_the_output_is_in_the_folder_only_where_the_system_makes_no_unnamed_file) {
    // A job killed outright (SIGKILL, a crash) at this moment leaves what the
    // folder shows; the file is put in place whole, replacing what was there,
    // with the permissions a new file gets.
    struct umask_reset {
        mode_t saved = ::umask(027);
        ~umask_reset() { ::umask(saved); }
    } mask;
    for (const temp_file_way& how : temp_file_ways) {
        SCOPED_TRACE(how.label);
        use_temp_file_way made_so(how);
        temp_folder dir;
        write_file(dir.file("out.pdf"), "an older output");
        {
            pdf_document doc;
            doc.create_new_pdf(dir.file("out.pdf"));
            doc.append();
            const list during = dir.entries();
            if (how.unnamed) {
                EXPECT_EQ(during, list{"out.pdf"});
            } else {
                ASSERT_EQ(during.size(), 2u);
                EXPECT_EQ(during[1], "out.pdf");
                EXPECT_EQ(during[0].rfind(".tessarin-", 0), 0u) << during[0];
            }
            EXPECT_EQ(read_file(dir.file("out.pdf")), "an older output");
            doc.close_file();
        }
        EXPECT_EQ(dir.entries(), list{"out.pdf"});
        EXPECT_EQ(read_file(dir.file("out.pdf")).rfind("%PDF-1.", 0), 0u);
        EXPECT_EQ(mode_of(dir.file("out.pdf")), 0640);
    }
}

TEST(temp_files, where_the_system_makes_no_unnamed_file_a_named_one_is_made_and_other_refusals_are_reported) {
    const struct {
        int error; // what opening a file without a name says
        const char* result;
    } cases[] = {
        {EOPNOTSUPP, ""}, // a file system without them
        {EISDIR, ""},     // a system without O_TMPFILE takes it for O_DIRECTORY
        {EINVAL, ""},
        {EACCES, "The file cannot be written: Permission denied."},
        {ENOSPC, "The file cannot be written: No space left on device."},
    };
    static int refusal = 0;
    unnamed_opener refusing([](const char*) {
        errno = refusal;
        return -1;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        refusal = c.error;
        temp_folder dir;
        EXPECT_EQ(write_pdf(dir.file("out.pdf")), c.result);
        EXPECT_EQ(write_text(dir.file("defaults.txt")), *c.result ? "not written" : "");
        EXPECT_EQ(dir.entries(), *c.result ? list{} : (list{"defaults.txt", "out.pdf"}));
    }
}
