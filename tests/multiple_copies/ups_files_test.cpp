// The ups engine and its files: a long input name, damage met only as pages
// are imported, an input cut short while the job runs.
#define POINTERHOLDER_TRANSITION 4
#include "ups_fixture.h"

#include <qpdf/QPDF.hh>

#include <unistd.h>

namespace {

const std::string repaired = "in.pdf was damaged and has been repaired. Check the imposed PDF.";

// Cuts the input short at the first page the engine reads, after it opened it.
class cutting_observer : public job_observer {
public:
    std::string input;
    bool cut = false;
    void yield() override {
        if (cut) return;
        cut = true;
        const off_t half = static_cast<off_t>(test_support::read_file(input).size() / 2);
        if (truncate(input.c_str(), half) != 0) ADD_FAILURE() << "cannot cut " << input;
    }
};

} // namespace

TEST_F(ups_fixture, an_input_name_near_the_file_system_limit_is_imposed) {
    // Input names of 240 and 251 bytes: the outputs' names ("_ups.pdf" for
    // ".pdf") are 244 and 255 bytes, the longest a name may be.
    for (size_t length : {size_t{240}, size_t{251}}) {
        SCOPED_TRACE(length);
        test_support::temp_folder folder;
        const std::string base(length - 4, 'p');
        const std::string long_in = folder.file(base + ".pdf");
        test_support::page_spec page;
        page.media = test_support::box{0, 0, 300, 400};
        test_support::make_pdf(long_in, {page, page});
        const bool ok = engine.write_pdf(s, long_in, observer);
        EXPECT_TRUE(ok) << ::testing::PrintToString(answers.messages);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{base + ".pdf", base + "_ups.pdf"}));
        EXPECT_EQ(test_support::page_count(folder.file(base + "_ups.pdf")), 2);
    }
}

TEST_F(ups_fixture, damage_met_only_as_the_pages_are_imported_is_named) {
    make_input({{300, 400}});
    // The header of the page's font object is broken: opening the file does
    // not read that object, importing the page does, and finds it gone.
    int font = 0;
    {
        QPDF q;
        q.processFile(in.c_str());
        QPDFObjectHandle page = q.getAllPages().at(0);
        font = page.getKey("/Resources").getKey("/Font").getKey("/F1").getObjectID();
    }
    ASSERT_GT(font, 0);
    std::string bytes = test_support::read_file(in);
    const std::string header = "\n" + std::to_string(font) + " 0 obj";
    const size_t at = bytes.find(header);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, header.size(), "\n" + std::to_string(font) + " 0 xbj");
    test_support::write_file(in, bytes);

    EXPECT_TRUE(run());
    EXPECT_EQ(answers.messages, std::vector<std::string>{repaired});
    EXPECT_TRUE(test_support::qpdf_check(out).ok);
}

TEST_F(ups_fixture, an_input_cut_short_while_the_job_runs_ends_it_with_a_message_and_no_output) {
    make_input(std::vector<std::pair<double, double>>(6, {300, 400}));
    cutting_observer cutting;
    cutting.input = in;
    EXPECT_FALSE(engine.write_pdf(s, in, cutting));
    EXPECT_TRUE(cutting.cut);
    EXPECT_EQ(answers.messages,
              std::vector<std::string>{"Unable to open in.pdf as a PDF file.\n"
                                       "The PDF document changed on disk while it was being imposed."});
    expect_no_output();
}
