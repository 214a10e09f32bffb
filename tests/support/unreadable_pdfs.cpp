#include "support/unreadable_pdfs.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "foundation/pdf/structure_streams.h"
#include "support/decode_memory_pdfs.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"

namespace test_support {

std::vector<unreadable_input> unreadable_inputs() {
    const std::string not_regular = "It is a folder, a pipe or a device, not a regular file.";
    // valid, but a million names in a few kilobytes: past what its structure may take
    const std::string dense = dense_tokens_pdf(dense_token::names, 1000000);
    const std::uint64_t budget_mb =
        (pdf_detail::structure_memory_budget(static_cast<qpdf_offset_t>(dense.size())) + (1u << 20) - 1) >>
        20;
    return {
        {"damaged",
         [](const std::string& p) {
             make_a4_pdf(p, 2);
             write_file(p, read_file(p).substr(0, 300));
         },
         "The PDF document is damaged and cannot be repaired."},
        {"not a PDF", [](const std::string& p) { write_file(p, "plain words"); },
         "The file is not a PDF document."},
        {"password", [](const std::string& p) { make_encrypted_pdf(p, "secret"); },
         "The PDF document is protected by a password."},
        {"no pages", [](const std::string& p) { make_zero_page_pdf(p); }, "The PDF document has no pages."},
        {"structure past its memory", [dense](const std::string& p) { write_file(p, dense); },
         "The PDF document needs more memory than " + std::to_string(budget_mb) + " MB to be read."},
        {"page tree too deep", [](const std::string& p) { write_file(p, deep_page_tree_pdf(22000)); },
         "The page tree of the PDF document is nested too deeply."},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, not_regular},
        {"a pipe",
         [](const std::string& p) {
             if (::mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + p);
         },
         not_regular},
    };
}

} // namespace test_support
