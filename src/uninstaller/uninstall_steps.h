// What "YES" does in the uninstaller: removes the application's own entries
// from its data folder, then the folder. A symbolic link is removed as a link;
// nothing it points to is touched, and nothing is removed recursively.
#pragma once

#include <string>
#include <vector>

// The application's fixed files, in the order they are removed.
extern const std::vector<std::string> installation_files;

enum class uninstall_outcome {
    not_found, // no folder (or no data location at all): nothing done
    removed,   // the folder is gone
    left,      // the folder is still there: something in it could not be removed
};

uninstall_outcome remove_installation(const std::string& folder);

// The message for an outcome, beginning with the product name where it names it.
std::string uninstall_message(uninstall_outcome outcome, const std::string& product,
                              const std::string& folder);
