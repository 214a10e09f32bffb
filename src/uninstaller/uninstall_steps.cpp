/*
 * Removes the application's fixed files, then each entry directly inside its scripts folder, then
 * scripts itself and the data folder. Each removal deletes a single entry, never recursively, and
 * its error is swallowed, so one failure does not stop the rest. The outcome is judged only by
 * whether the folder still exists, and uninstall_message turns it into the text the window shows.
 */
#include "uninstaller/uninstall_steps.h"

#include <filesystem>

namespace fs = std::filesystem;

const std::vector<std::string> installation_files = {
    "defaults.txt", "pref.txt",         "album_desc.txt", "plate_desc.txt",
    "crop.txt",     "album_format.txt", "start_pdfo.pdf",
};

namespace {

// Present in any form, a dangling link included.
bool present(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a link pointing nowhere still counts as present;
    // when the status cannot be read, exists is false and the entry reads as absent.
    return fs::exists(fs::symlink_status(p, ec));
}

bool is_real_folder(const fs::path& p) {
    std::error_code ec;
    // A link to a folder does not count here, so the contents of a link's target are never listed
    // or removed.
    return fs::is_directory(fs::symlink_status(p, ec));
}

// One file, one link or one empty folder; a failure leaves the entry, and the
// folder around it, in place.
void remove_one(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

} // namespace

uninstall_outcome remove_installation(const std::string& folder_text) {
    if (folder_text.empty()) return uninstall_outcome::not_found;
    const fs::path folder(folder_text);
    if (!present(folder)) return uninstall_outcome::not_found;

    // A plain file or a link at the folder path skips straight to the final remove, which deletes
    // only that entry.
    if (is_real_folder(folder)) {
        for (const std::string& name : installation_files)
            if (present(folder / name)) remove_one(folder / name);

        const fs::path scripts = folder / "scripts";
        if (is_real_folder(scripts)) {
            std::vector<fs::path> entries;
            std::error_code ec;
            // The entries are collected before any is removed, so removal does not disturb the
            // iteration; an error ends the listing early, and the entries never listed stay, so
            // removing scripts then fails.
            for (fs::directory_iterator it(scripts, ec), end; !ec && it != end; it.increment(ec))
                entries.push_back(it->path());
            for (const fs::path& entry : entries) remove_one(entry);
        }
        if (present(scripts)) remove_one(scripts);
    }
    remove_one(folder);
    // Anything left inside keeps the folder non-empty, so its remove fails and the outcome is
    // left.
    return present(folder) ? uninstall_outcome::left : uninstall_outcome::removed;
}

std::string uninstall_message(uninstall_outcome outcome, const std::string& product,
                              const std::string& folder) {
    switch (outcome) {
    case uninstall_outcome::not_found:
        return product + " installation files not found.";
    case uninstall_outcome::removed:
        return product + " Uninstalled.";
    case uninstall_outcome::left:
        break;
    }
    // Only left reaches this line; this message names the folder instead of the product.
    return "Some files could not be removed: " + folder;
}
