#include "foundation/pdf/temp_file_guard.h"
#include "foundation/preferences.h"
#include "foundation/text_file.h"
#include "support/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using list = std::vector<std::string>;
using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

TEST(text_file, reads_whole_files_and_tells_missing_from_unreadable) {
    temp_folder dir;
    const std::string bytes("a\r\nb\0c\rd", 8);
    write_file(dir.file("f.txt"), bytes);
    std::string content = "stale";
    EXPECT_EQ(read_text_file(dir.file("f.txt"), content), text_read::read);
    EXPECT_EQ(content, bytes);

    content = "stale";
    EXPECT_EQ(read_text_file(dir.file("none.txt"), content), text_read::missing);
    EXPECT_EQ(content, "");
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_EQ(read_text_file(dir.file("folder"), content), text_read::unreadable);
    EXPECT_EQ(read_text_file(dir.file("none/f.txt"), content), text_read::missing);
}

TEST(text_file, writes_through_a_temporary_file_and_keeps_the_old_one_on_failure) {
    temp_folder dir;
    const std::string path = dir.file("f.txt");
    write_file(path, "old content that is longer");
    ASSERT_TRUE(write_text_file(path, "new\n"));
    EXPECT_EQ(read_file(path), "new\n");
    ASSERT_TRUE(write_text_file(path, ""));
    EXPECT_EQ(read_file(path), "");
    EXPECT_EQ(dir.entries(), list{"f.txt"});

    // A folder where the file should be, and a folder that does not exist.
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_FALSE(write_text_file(dir.file("folder"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    EXPECT_FALSE(write_text_file(dir.file("none/f.txt"), "x"));
    EXPECT_EQ(dir.entries(), (list{"f.txt", "folder"}));
}

// A request to end (logout, shutdown) that comes while a save is writing
// leaves the old file and no temporary one. The save is stopped inside its
// write: a file-size limit raises SIGXFSZ there, and the child's handler for
// it asks to end.
TEST(text_file, a_request_to_end_during_a_save_leaves_the_old_file_and_no_temporary_file) {
    temp_folder dir;
    const std::string path = dir.file("defaults.txt");
    write_file(path, "old\n");
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGTERM, SIG_DFL);
        guard_output_files();
        std::signal(SIGXFSZ, [](int) { std::raise(SIGTERM); });
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        write_text_file(path, std::string(65536, 'x'));
        ::_exit(0); // not ended: the test fails on the status
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_EQ(read_file(path), "old\n");
    EXPECT_EQ(dir.entries(), list{"defaults.txt"});
}

// An export may be given any name the file system takes, up to its 255 bytes.
TEST(text_file, any_name_the_file_system_takes_is_written) {
    temp_folder dir;
    for (const size_t length : {8u, 240u, 255u}) {
        const std::string name = std::string(length - 4, 'e') + ".txt";
        const std::string path = dir.file(name);
        EXPECT_TRUE(write_text_file(path, "set\n")) << length;
        EXPECT_EQ(read_file(path), "set\n") << length;
        EXPECT_TRUE(write_text_file(path, "again\n")) << length;
        EXPECT_EQ(read_file(path), "again\n") << length;
        std::filesystem::remove(path);
        EXPECT_EQ(dir.entries(), list{}) << length;
    }
}

TEST(text_file, lines_end_at_cr_lf_or_cr_lf) {
    const struct {
        const char* text;
        list lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\r\nb\r\n", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n\rx", {"", "", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(text_lines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(text_file, utf8_check) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"", true},
        {"pref_unit~mm", true},
        {"M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x93\x84", true}, // 2, 3 and 4 bytes
        {"\xef\xbf\xbf", true},                                // a noncharacter is still text
        {std::string("a\0b", 3), false},
        {"\xff", false},
        {"\xc3", false},             // cut short
        {"\xc0\xaf", false},         // overlong
        {"\xe0\x80\xaf", false},     // overlong
        {"\xed\xa0\x80", false},     // surrogate
        {"\xf4\x90\x80\x80", false}, // past U+10FFFF
        {"\x80", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_utf8_text(c.text), c.ok) << testing::PrintToString(c.text);
        // The preferences line is trusted only when it is text.
        const preferences p = parse_preferences("pref_unit~in|tolerance~" + c.text);
        EXPECT_EQ(p.damaged, !c.ok) << testing::PrintToString(c.text);
    }
}

} // namespace
