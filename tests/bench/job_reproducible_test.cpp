// The same job on the same input, run twice with the same date, gives the
// same file byte for byte, in every module.
#include <gtest/gtest.h>

#include <filesystem>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

// Each run's output is read back whole and compared with the other run's, byte for byte.
TEST(tessarin_job, the_same_job_twice_gives_the_same_bytes) {
    const std::string units = "pref_unit=mm\nsize_tol=1\n";
    // All three grid modules share this 500 × 700 mm sheet with a 2 × 2 grid. single and book give
    // their own settings.
    const std::string sheet = units + "sh_wd=500\nsh_ht=700\nprt_wd=480\nprt_ht=680\ncolumns=2\nrows=2\n"
                                      "cut_marks=1\ncut_mark_color=0 0 0 1\n";
    struct {
        const char* module;
        std::string settings;
    } cases[] = {
        {"ups", sheet + "duplex=1\njob_desc=[filename] [date] [pageof]\n"},
        {"turn", sheet + "fill_blanks=1\njob_desc=[filename] [date]\n"},
        {"tumble", sheet + "fill_blanks=1\njob_desc=[filename] [date]\n"},
        {"single", units +
                       "sh_wd=450\nsh_ht=320\nprt_wd=440\nprt_ht=310\nduplex=1\ncut_stack=1\ncut_marks=1\n"
                       "cut_mark_color=0 0 0 1\njob_desc=[filename] [date] [pageof] [stack]\n"},
        {"book", units + "cut_marks=1\ncut_color=0 0 0 1\ndesc=[filename] [date]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        test_support::temp_folder dir;
        std::string outputs[2];
        for (int run = 0; run < 2; ++run) {
            // Each run has its own folder, but both inputs carry the same name, so [filename]
            // expands alike in both runs.
            const std::string folder = dir.file("run" + std::to_string(run));
            std::filesystem::create_directory(folder);
            const std::string in = folder + "/brochure.pdf", settings = folder + "/job.txt";
            test_support::make_a4_pdf(in, 8);
            test_support::write_file(settings, c.settings);
            // --date fixes the text that [date] expands to, so both runs print the same date.
            const auto r = test_support::job({"--date", "24-12-2030", c.module, settings, in});
            ASSERT_EQ(r.status, 0) << r.err;
            // The output must be named after the input and sit in that run's folder.
            ASSERT_EQ(r.out.rfind(folder + "/brochure", 0), 0u) << r.out;
            // The runner prints the output path followed by a newline, which is dropped here
            // before reading.
            outputs[run] = test_support::read_file(r.out.substr(0, r.out.size() - 1)); // one name, a line
        }
        // Two empty outputs would compare equal, so an empty first output fails the test here.
        ASSERT_FALSE(outputs[0].empty()) << "nothing written";
        EXPECT_TRUE(outputs[0] == outputs[1]) << "the two runs differ";
    }
}
