// The job runner under signals that end programs: a file-size limit, a
// request to end (logout, shutdown) and a kill that cannot be caught. The
// program is started with the signals at their default actions, as a login
// shell leaves them, so that what is tested is the program's own handling.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/job_program.h"
#include "support/pdf_fixtures.h"

using namespace test_support;

namespace {

// A sheet that holds A4 pages; nothing else is needed.
const char* const sheet = "pref_unit=mm\nsh_wd=500\nsh_ht=700\nprt_wd=480\nprt_ht=680\n";

// tessarin_job started with `args`, standard output and error to `out_fd` and
// `err_fd`, with SIGXFSZ and SIGTERM at their default actions and, when
// `file_limit` is not 0, that file-size limit.
pid_t start_job(const std::vector<std::string>& args, int out_fd, int err_fd, rlim_t file_limit) {
    std::vector<std::string> all{TESSARIN_JOB_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) { // only async-signal-safe calls until exec
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        signal(SIGXFSZ, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        if (file_limit) {
            rlimit limit{file_limit, file_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

// Whether `pid` has a file in `folder` open, other than `input`: its output,
// whether the file has a name yet or not.
bool writes_in(pid_t pid, const std::string& folder, const std::string& input) {
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string open = std::filesystem::read_symlink(fd.path(), ec).string();
        if (!ec && open.rfind(folder + "/", 0) == 0 && open != input) return true;
    }
    return false;
}

} // namespace

TEST(tessarin_job_signals, a_file_size_limit_ends_the_job_with_a_message_and_no_file) {
    temp_folder dir, logs;
    const std::string in = dir.file("in.pdf"), settings = logs.file("job.txt");
    make_a4_pdf(in, 40); // its sheets come to far more than the limit
    write_file(settings, sheet);
    const int out = open(logs.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(logs.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    const int status = wait_for(start_job({"ups", settings, in}, out, err, 4000));
    close(out);
    close(err);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_file(logs.file("err")), "message: Unable to write in_ups.pdf.\n");
    EXPECT_EQ(read_file(logs.file("out")), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"});
}

TEST(tessarin_job_signals, a_request_to_end_removes_the_temporary_file_of_the_running_job) {
    temp_folder dir, logs;
    const std::string in = dir.file("in.pdf"), settings = logs.file("job.txt");
    // A damaged input: the job names it in a message once the output file is
    // started, and standard error is a pipe already full, so the job waits there.
    make_pdf(in, {page_spec{}});
    const std::string bytes = read_file(in);
    write_file(in, bytes.substr(0, bytes.rfind("startxref")) + "startxref\n999\n%%EOF\n");
    write_file(settings, sheet);
    int err[2];
    ASSERT_EQ(pipe2(err, O_CLOEXEC | O_NONBLOCK), 0);
    const std::string block(4096, 'x');
    while (write(err[1], block.data(), block.size()) > 0) {}
    ASSERT_EQ(fcntl(err[1], F_SETFL, 0), 0); // the job's writes wait
    const int out = open(logs.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    const pid_t pid = start_job({"ups", settings, in}, out, err[1], 0);
    close(out);

    // The output is started, and stays open until the job can write its message.
    bool started = false;
    for (int tries = 0; tries < 3000 && !started; ++tries) {
        started = writes_in(pid, dir.path(), in);
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(started) << "the job opened no output";
    kill(pid, SIGTERM);
    const int status = wait_for(pid);
    close(err[0]);
    close(err[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"});
}

TEST(tessarin_job_signals, a_job_killed_outright_leaves_beside_its_input_nothing_or_its_whole_output) {
    temp_folder dir, logs;
    const std::string in = dir.file("in.pdf"), out = dir.file("in_ups.pdf"), settings = logs.file("job.txt");
    // Pages that each hold a large stream, so that the job spends its time
    // writing an output of some megabytes.
    page_spec heavy;
    for (int n = 0; n < 20000; ++n) heavy.extra_content += "% " + std::to_string(n * 7919) + " filler\n";
    make_pdf(in, std::vector<page_spec>(120, heavy));
    write_file(settings, sheet);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(quiet, 0);

    // A whole run: the bytes every run writes, and the time over which to
    // spread the kills.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(wait_for(start_job({"ups", settings, in}, quiet, quiet, 0)), 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    const std::string expected = read_file(out);
    ASSERT_GT(expected.size(), 1000000u);
    std::filesystem::remove(out);

    const int kills = 20;
    int ended_early = 0;
    std::vector<std::string> left;
    for (int k = 0; k < kills; ++k) {
        const pid_t pid = start_job({"ups", settings, in}, quiet, quiet, 0);
        std::this_thread::sleep_for(whole * (k + 1) / (kills + 1));
        kill(pid, SIGKILL);
        const int status = wait_for(pid);
        const std::vector<std::string> entries = dir.entries();
        if (WIFSIGNALED(status) && entries == std::vector<std::string>{"in.pdf"}) ++ended_early;
        for (const std::string& name : entries)
            if (name != "in.pdf" && (name != "in_ups.pdf" || read_file(out) != expected))
                left.push_back("kill " + std::to_string(k + 1) + ": " + name);
        for (const std::string& name : entries)
            if (name != "in.pdf") std::filesystem::remove(dir.file(name));
    }
    close(quiet);
    EXPECT_EQ(left, std::vector<std::string>{})
        << "files left by jobs killed at " << kills << " moments of a run (or an output that is not whole)";
    EXPECT_GT(ended_early, 0) << "no kill came before the job ended";
}
