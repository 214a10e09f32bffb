#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace test_support {

bool use_comma_locale() {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name)) return true;
    // One folder per test process: tests run in parallel, and one localedef
    // writing a locale that another is reading makes that one fail.
    std::string dir = testing::TempDir() + "tessarin_locale_" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

} // namespace test_support
