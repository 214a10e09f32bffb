// The inspector window and files it cannot read: the message names the file
// and gives the reason on a second line, as the engines do.
#include "pdf_info_window_fixture.h"

#include "support/unreadable_pdfs.h"

using namespace test_support;
using pdf_info_test::pdf_info_window_test;

TEST_F(pdf_info_window_test, a_file_it_cannot_read_gives_the_reason_on_a_second_line) {
    for (const auto& c : unreadable_inputs()) {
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
