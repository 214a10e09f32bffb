// tessarin_job info: the inspector's report and page-box rows on standard output.
#include <gtest/gtest.h>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"

using namespace test_support;

namespace {

// Overwrites info.txt in the folder with the given settings and runs the info module on one input.
program_result info(const std::string& settings_text, const std::string& input, const temp_folder& dir) {
    write_file(dir.file("info.txt"), settings_text);
    return job({"info", dir.file("info.txt"), input});
}

} // namespace

TEST(tessarin_job_info, prints_the_report_a_separator_and_the_box_rows) {
    temp_folder dir;
    // The second page is rotated 90, so it reads as 841.89 by 595.28; the report's minimum then
    // takes 595.28 for both width and height, its maximum 841.89 for both, and it notes the
    // differing orientation.
    page_spec first, second;
    first.media = box{0, 0, 595.28, 841.89};
    first.trim = box{10, 10, 585.28, 831.89};
    second.media = box{0, 0, 595.28, 841.89};
    second.rotate = 90;
    make_pdf(dir.file("in.pdf"), {first, second});

    // The settings line ends with CR LF, and the run still reads the unit.
    const auto all = info("pref_unit=pt\r\n", dir.file("in.pdf"), dir);
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    // Box rows give x, y, width and height: the trim box from 10 to 585.28 appears as width
    // 575.28, and each page's rows end with a line of tabs.
    EXPECT_EQ(all.out, "Page Size - Min : 595.280 x 595.280 pt     Max : 841.890 x 841.890 pt\n"
                       "Page Count : 2     Different Page Orientation\n"
                       "\n"
                       "Page\tSize (pt) & Orientation\n"
                       "1\t\t595.280 x 841.890\t0\n"
                       "2\t\t841.890 x 595.280\t90\n"
                       "--\n"
                       "Media Box\t1\t0.00\t0.00\t595.28\t841.89\n"
                       "Trim Box\t1\t10.00\t10.00\t575.28\t821.89\n"
                       "\t\t\t\t\t\n"
                       "Media Box\t2\t0.00\t0.00\t595.28\t841.89\n"
                       "\t\t\t\t\t\n");

    // In millimetres 595.28 pt shows as 210.002 and the 10 pt trim offset as 3.53; page_no=1 lists
    // only page 1's boxes.
    const auto one = info("pref_unit=mm\npage_no=1\n", dir.file("in.pdf"), dir);
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("Page Size - Min : 210.002 x 210.002 mm"), std::string::npos) << one.out;
    EXPECT_NE(
        one.out.find("--\nMedia Box\t1\t0.00\t0.00\t210.00\t297.00\nTrim Box\t1\t3.53\t3.53\t202.95\t289.94\n"
                     "\t\t\t\t\t\n"),
        std::string::npos)
        << one.out;

    make_a4_pdf(dir.file("a4.pdf"), 1);
    // A one-page file gets the short report, page_no=5 notwithstanding, and nothing after the
    // separator.
    const auto plain = info("pref_unit=in\npage_no=5\n", dir.file("a4.pdf"), dir);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "Page Size : 8.268 x 11.693 in     Rotation : 0\n\nPage Count : 1\n--\n");
}

TEST(tessarin_job_info, a_file_that_is_no_pdf_fails_with_its_message) {
    temp_folder dir;
    write_file(dir.file("bad.pdf"), "not a PDF at all");
    // Text that is not a PDF: status 1, empty standard output, and the message with its reason on
    // a second line.
    const auto r = info("pref_unit=mm\n", dir.file("bad.pdf"), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "message: Unable to open bad.pdf as a PDF file.\nThe file is not a PDF document.\n");

    // A setting the info module does not know is a usage error with status 2, even though the
    // input is unreadable as well.
    const auto unknown = info("sh_wd=100\n", dir.file("bad.pdf"), dir);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown setting sh_wd"), std::string::npos) << unknown.err;
}
