// tessarin_job info and files it cannot read: the inspector's message with the
// reason on a second line, nothing on standard output, exit status 1.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "bench/job_program.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"

using namespace test_support;

TEST(tessarin_job_info, a_file_it_cannot_read_fails_with_the_reason_on_a_second_line) {
    const struct {
        const char* label;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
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
        {"page tree too deep", [](const std::string& p) { write_file(p, deep_page_tree_pdf(22000)); },
         "The page tree of the PDF document is nested too deeply."},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "It is a folder, a pipe or a device, not a regular file."},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "It is a folder, a pipe or a device, not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        temp_folder dir;
        write_file(dir.file("info.txt"), "pref_unit=mm\n");
        c.make(dir.file("in.pdf"));
        const auto r = job({"info", dir.file("info.txt"), dir.file("in.pdf")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("message: Unable to open in.pdf as a PDF file.\n") + c.reason + "\n");
    }
}
