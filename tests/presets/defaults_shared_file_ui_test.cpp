// The presets window with a shared presets file: defaults.txt a link into a
// shop's shared folder. Saving, clearing and exporting keep the link and write
// the shared file, which keeps its permissions.
#include "defaults_fixture.h"

#include <filesystem>

namespace defaults_test {
namespace {

namespace fs = std::filesystem;

int mode_of(const std::string& path) {
    return static_cast<int>(fs::status(path).permissions() & fs::perms::mask);
}

TEST_F(DefaultsWindow, a_linked_presets_file_stays_a_link_and_its_target_keeps_its_mode) {
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    const std::string target = shared + "/presets.txt";
    test_support::write_file(target, "default_font~Beta Serif,Bold,9\n" +
                                         record("A4", {{"pref_unit", "mm"}, {"sh_wd", "210.00"}}) + "\n");
    fs::permissions(target, static_cast<fs::perms>(0600));
    fs::create_symlink("shared/presets.txt", Module1::defaults_folder);

    open();
    EXPECT_EQ(rows(), list{"A4"});
    choose("style_menu", "Italic");
    press("save_button");
    EXPECT_TRUE(script.messages.empty());
    EXPECT_FALSE(save_enabled());
    EXPECT_TRUE(fs::is_symlink(Module1::defaults_folder));
    EXPECT_EQ(test_support::read_file(target).substr(0, 33), "default_font~Beta Serif,Italic,9\n");
    EXPECT_NE(test_support::read_file(target).find("A4:type:sheet"), std::string::npos);
    EXPECT_EQ(mode_of(target), 0600);

    // Export to a linked file: the same.
    fs::create_symlink(shared + "/export.txt", dir.file("export.txt"));
    script.save_file_answers = {dir.file("export.txt")};
    press("export_button");
    EXPECT_EQ(script.messages, list{"Defaults saved as export.txt"});
    EXPECT_TRUE(fs::is_symlink(dir.file("export.txt")));
    EXPECT_EQ(test_support::read_file(shared + "/export.txt").substr(0, 17), "VANTREL Defaults\n");

    script.answers = {true};
    press("clear_button");
    EXPECT_TRUE(fs::is_symlink(Module1::defaults_folder));
    EXPECT_EQ(test_support::read_file(target), "");
    EXPECT_EQ(mode_of(target), 0600);
    EXPECT_EQ(rows(), list{});
    EXPECT_EQ(dir.entries(), (list{"defaults.txt", "export.txt", "shared"}));
}

} // namespace
} // namespace defaults_test
