// Inputs the PDF layer refuses, one of each kind, with the reason it gives:
// the second line of the "Unable to open" message.
//
//   for (const auto& c : test_support::unreadable_inputs()) {
//       c.make(dir.file("in.pdf"));
//       ... expect "Unable to open in.pdf as a PDF file.\n" + c.reason
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct unreadable_input {
    std::string label;
    std::function<void(const std::string& path)> make; // makes the input at `path`
    std::string reason;
};

// Damaged, not a PDF, password-protected, no pages, a valid file whose
// object streams hold more than it may take, a page tree nested too deeply,
// a folder, a pipe.
std::vector<unreadable_input> unreadable_inputs();

} // namespace test_support
