#include "foundation/text_file.h"

#include "foundation/module1.h"
#include "foundation/pdf/temp_file_guard.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

text_read read_text_file(const std::string& path, std::string& content) {
    content.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? text_read::missing : text_read::unreadable;
    if (!S_ISREG(info.st_mode)) return text_read::unreadable;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text_read::unreadable;
    std::string data;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return text_read::unreadable;
        }
        if (n == 0) break;
        data.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    content = std::move(data);
    return text_read::read;
}

namespace {

bool write_all(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a write to `path` replaces: the end of its chain of symbolic links
// (a relative link counts from the link's folder), or `path` itself when it is
// no link. Empty for a chain that loops or runs too long.
std::string write_target(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    // As many links as the system itself follows before it gives up.
    for (int links = 0; links < 40; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) return {};
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return {};
}

// The replacement keeps the old file's group and permissions where the file
// system lets us set them; one that cannot still gets the content.
void keep_group_and_mode(int fd, const struct stat& old) {
    [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    [[maybe_unused]] const int mode = ::fchmod(fd, old.st_mode & 07777);
}

} // namespace

bool write_text_file(const std::string& path, const std::string& content) {
    // A link (a shop's shared file, say) stays a link: its target is replaced.
    const std::string target = write_target(path);
    if (target.empty()) return false;
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    // Only a file is replaced; a folder of that name stays a folder.
    if (exists && !S_ISREG(info.st_mode)) return false;
    pdf_detail::temp_file temp = pdf_detail::make_temp_file(target);
    if (temp.fd < 0) return false;
    if (exists) keep_group_and_mode(temp.fd, info);
    bool ok = write_all(temp.fd, content) && ::fsync(temp.fd) == 0;
    if (ok) ok = pdf_detail::place_temp_file(temp, target);
    if (!ok) pdf_detail::remove_temp_file(temp);
    return ok;
}

std::vector<std::string> text_lines(const std::string& content) {
    std::vector<std::string> lines = Module1::split_line(content);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool is_utf8_text(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = s[i];
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned code;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned b = s[i + static_cast<std::size_t>(k)];
            if ((b & 0xC0) != 0x80) return false;
            code = (code << 6) | (b & 0x3F);
        }
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}
