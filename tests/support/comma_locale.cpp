#include "support/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace test_support {

namespace {

namespace fs = std::filesystem;

// The folder a locale is compiled into: one per test process, since tests
// run in parallel and one localedef writing a locale that another is reading
// makes that one fail; made in the temporary folder on first use and removed
// when the process ends, by the process that made it only (a child forked
// from it that exits leaves it to its parent).
class compiled_locale_folder {
public:
    ~compiled_locale_folder() {
        std::error_code ec;
        if (!path_.empty() && ::getpid() == maker_) fs::remove_all(path_, ec);
    }
    // Empty when it cannot be made.
    const std::string& path() {
        if (path_.empty()) {
            std::error_code ec;
            std::string pattern = (fs::temp_directory_path(ec) / "tessarin-locale-XXXXXX").string();
            if (!ec && ::mkdtemp(pattern.data())) {
                path_ = pattern;
                maker_ = ::getpid();
            }
        }
        return path_;
    }

private:
    std::string path_;
    pid_t maker_ = 0;
};

compiled_locale_folder compiled;

} // namespace

bool use_comma_locale() {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name)) return true;
    const std::string& dir = compiled.path();
    if (dir.empty()) return false;
    const std::string locale = dir + "/de_DE.UTF-8";
    std::error_code ec;
    if (!fs::exists(locale, ec)) {
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + locale + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return false;
    }
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

} // namespace test_support
