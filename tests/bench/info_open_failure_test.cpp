// tessarin_job info and files it cannot read: the inspector's message with the
// reason on a second line, nothing on standard output, exit status 1.
#include <gtest/gtest.h>

#include "bench/job_program.h"
#include "support/pdf_fixtures.h"
#include "support/unreadable_pdfs.h"

using namespace test_support;

TEST(tessarin_job_info, a_file_it_cannot_read_fails_with_the_reason_on_a_second_line) {
    for (const auto& c : unreadable_inputs()) {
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
