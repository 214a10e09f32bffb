// The inspector window and files it cannot read: the message names the file
// and gives the reason on a second line, as the engines do.
#include "pdf_info_window_fixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

using namespace test_support;
using pdf_info_test::pdf_info_window_test;

TEST_F(pdf_info_window_test, a_file_it_cannot_read_gives_the_reason_on_a_second_line) {
    const struct {
        const char* label;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"damaged", [](const std::string& p) { write_file(p, "%PDF-1.4\nnothing else here\n"); },
         "The PDF document is damaged and cannot be repaired."},
        {"not a PDF", [](const std::string& p) { write_file(p, "plain words"); },
         "The file is not a PDF document."},
        {"password", [](const std::string& p) { make_encrypted_pdf(p, "secret"); },
         "The PDF document is protected by a password."},
        {"no pages", [](const std::string& p) { make_zero_page_pdf(p); }, "The PDF document has no pages."},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "It is a folder, a pipe or a device, not a regular file."},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "It is a folder, a pipe or a device, not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        temp_folder files;
        const std::string in = files.file("in.pdf");
        c.make(in);
        answers.messages.clear();
        answers.open_file_answers = {in}; // a drop leaves folders out, the chooser does not
        w->PushButton16->click();
        EXPECT_EQ(answers.messages,
                  std::vector<std::string>{std::string("Unable to open in.pdf as a PDF file.\n") + c.reason});
        EXPECT_EQ(w->data.pc, 0);
        EXPECT_EQ(report(), "");
    }
}
