// The message for an input that cannot be read as a PDF, the same in every
// engine and in the inspector.
#pragma once

#include <string>

namespace Module1 {

// "Unable to open <name> as a PDF file." for the file at `path` (its name
// only), and `reason` on a second line when there is one.
std::string unable_to_open_pdf(const std::string& path, const std::string& reason = {});

} // namespace Module1
