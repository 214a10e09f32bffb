/*
 * Builds the message on one line, or two when a reason is given, naming the file by its last path
 * component only.
 */
#include "foundation/open_failure.h"

#include <filesystem>

namespace Module1 {

std::string unable_to_open_pdf(const std::string& path, const std::string& reason) {
    std::string message =
        "Unable to open " + std::filesystem::path(path).filename().string() + " as a PDF file.";
    if (!reason.empty()) message += "\n" + reason;
    return message;
}

} // namespace Module1
