// Whole-file writes through symbolic links: the link stays, the file it leads
// to takes the content and keeps its permissions, and a failed write keeps it.
#include "foundation/text_file.h"
#include "support/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using list = std::vector<std::string>;
using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Permission bits, compared in octal.
int mode_of(const std::string& path) {
    // Masks off everything but the twelve permission bits (07777), so file-type bits cannot
    // disturb the octal comparisons.
    return static_cast<int>(fs::status(path).permissions() & fs::perms::mask);
}

int new_file_mode() {
    // umask can only be read by setting it, so it is set to 0, the old mask is kept and put back
    // at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The mode a newly created file gets, for example 0666 & ~022 = 0644.
    return static_cast<int>(0666 & ~mask);
}

list entries(const std::string& folder) {
    list names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Sorted so comparisons do not depend on the order the directory yields entries.
    std::sort(names.begin(), names.end());
    return names;
}

// A data folder whose defaults.txt is a link into a shared folder.
struct linked_file {
    temp_folder dir;
    // data and shared are siblings in one temp folder, so "../shared/presets.txt" from a link in
    // data leads into shared.
    std::string data = dir.file("data"), shared = dir.file("shared");
    std::string link = data + "/defaults.txt";
    linked_file() {
        fs::create_directory(data);
        fs::create_directory(shared);
    }
};

TEST(text_file_link, the_link_stays_and_its_target_takes_the_content_and_keeps_its_mode) {
    const struct {
        const char* label;
        // Makes the link chain from `link` to shared/presets.txt.
        void (*make)(const linked_file&);
    } cases[] = {
        {"absolute link",
         [](const linked_file& f) { fs::create_symlink(f.shared + "/presets.txt", f.link); }},
        {"relative link", [](const linked_file& f) { fs::create_symlink("../shared/presets.txt", f.link); }},
        {"chain of links",
         [](const linked_file& f) {
             // The relative target resolves against shared, giving link -> shared/current.txt ->
             // shared/presets.txt.
             fs::create_symlink("presets.txt", f.shared + "/current.txt");
             fs::create_symlink(f.shared + "/current.txt", f.link);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        linked_file f;
        const std::string target = f.shared + "/presets.txt";
        write_file(target, "old shared presets\n");
        // 0600 differs from the usual new-file mode, so a file replaced without copying its mode
        // would fail the check.
        fs::permissions(target, static_cast<fs::perms>(0600));
        c.make(f);
        // The listing before the write lets the check below show that the write left no extra file
        // in shared.
        const list before = entries(f.shared);

        ASSERT_TRUE(write_text_file(f.link, "new presets\n"));
        EXPECT_TRUE(fs::is_symlink(f.link));
        EXPECT_EQ(read_file(target), "new presets\n");
        EXPECT_EQ(mode_of(target), 0600);
        EXPECT_EQ(entries(f.shared), before) << "no temporary file left";
        // The data folder holds only the link: no temporary file is left beside it either.
        EXPECT_EQ(entries(f.data), list{"defaults.txt"});
    }

    // A plain file keeps its mode too.
    temp_folder dir;
    write_file(dir.file("plain.txt"), "x");
    // 0740 is also unlike any default mode, so the check shows the mode was kept.
    fs::permissions(dir.file("plain.txt"), static_cast<fs::perms>(0740));
    ASSERT_TRUE(write_text_file(dir.file("plain.txt"), "y"));
    EXPECT_EQ(mode_of(dir.file("plain.txt")), 0740);
}

TEST(text_file_link, a_dangling_link_gets_its_file_made_where_it_points) {
    linked_file f;
    fs::create_symlink("../shared/presets.txt", f.link);
    ASSERT_TRUE(write_text_file(f.link, "first\n"));
    EXPECT_TRUE(fs::is_symlink(f.link));
    EXPECT_EQ(read_file(f.shared + "/presets.txt"), "first\n");
    // A file made through a dangling link gets the ordinary mode from the umask.
    EXPECT_EQ(mode_of(f.shared + "/presets.txt"), new_file_mode());
    EXPECT_EQ(entries(f.shared), list{"presets.txt"});
}

TEST(text_file_link, a_failed_write_keeps_the_link_and_the_old_file) {
    linked_file f;
    const std::string target = f.shared + "/presets.txt";
    write_file(target, "old\n");
    fs::permissions(target, static_cast<fs::perms>(0600));
    fs::create_symlink(target, f.link);

    // The write itself fails: a file-size limit cuts it short.
    struct rlimit old_limit {};
    // Keeps the current limit so it can be put back right after the write.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of ending
    // the test process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // A 16-byte limit cuts the 4096-byte write short partway.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = write_text_file(f.link, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    EXPECT_TRUE(fs::is_symlink(f.link));
    EXPECT_EQ(read_file(target), "old\n");
    EXPECT_EQ(mode_of(target), 0600);
    // The temporary file of the failed write is removed, and the old file stays in place.
    EXPECT_EQ(entries(f.shared), list{"presets.txt"});

    // Links that lead nowhere writable: a folder, a missing folder, a loop.
    fs::create_directory(f.shared + "/folder");
    fs::create_symlink(f.shared + "/folder", f.data + "/to_folder.txt");
    fs::create_symlink(f.shared + "/none/presets.txt", f.data + "/to_nowhere.txt");
    // Two links that point at each other never resolve to a file.
    fs::create_symlink("loop_b.txt", f.data + "/loop_a.txt");
    fs::create_symlink("loop_a.txt", f.data + "/loop_b.txt");
    // loop_b.txt is not tried on its own since it is part of the same loop.
    for (const char* name : {"to_folder.txt", "to_nowhere.txt", "loop_a.txt"}) {
        EXPECT_FALSE(write_text_file(f.data + "/" + name, "x")) << name;
        EXPECT_TRUE(fs::is_symlink(f.data + "/" + name)) << name;
    }
    // The folder a link led to is left in place.
    EXPECT_TRUE(fs::is_directory(f.shared + "/folder"));
    EXPECT_EQ(entries(f.shared), (list{"folder", "presets.txt"}));
}

} // namespace
