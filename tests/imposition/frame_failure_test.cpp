// How a job ends when it fails: its message, and what it leaves on disk; and
// the run checks the windows and the job runner share.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <new>

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "imposition/engine_frame.h"
#include "imposition/run_checks.h"
#include "support/pdf_fixtures.h"

using tessarin::imposition::engine_frame;
using tessarin::imposition::frame_settings;

namespace {

// Each test gets a fresh temp folder holding a two-page A4 in.pdf and a scripted dialog handler
// whose messages list the tests read; out is in_ups.pdf beside the input, the name
// prepare_output("_ups.pdf") is expected to give.
struct frame_failure : ::testing::Test {
    test_support::temp_folder dir;
    scripted_dialogs answers;
    scoped_dialog_handler handler{answers};
    job_observer observer;
    // dir is declared before in and out, so it is constructed first and these initialisers can ask
    // it for paths.
    std::string in = dir.file("in.pdf"), out = dir.file("in_ups.pdf");

    frame_failure() {
        Module1::shared_pdf();
        test_support::make_a4_pdf(in, 2);
    }

    // A job that names and opens its output, then runs `rest`.
    bool run(const std::function<bool(engine_frame&)>& rest) {
        engine_frame job;
        return job.run_job(frame_settings{}, in, observer, [&] {
            // If naming the output or opening the input fails, the body returns false before rest
            // runs, so each test's own steps depend on both succeeding.
            if (!job.prepare_output("_ups.pdf") || job.open_input() < 0) return false;
            return rest(job);
        });
    }
};

} // namespace

// Each case fails in a different way after a file already stands at the output path; the job must
// report its own message and leave that file as it found it.
TEST_F(frame_failure, a_failed_job_leaves_the_file_another_job_wrote_at_its_output_path) {
    struct {
        const char* name;
        std::function<bool(engine_frame&)> fail;
        std::string message;
    } cases[] = {
        {"ended with a message", [](engine_frame& f) { return f.abort_pdf("Sheet size is small."); },
         "Sheet size is small."},
        {"a page that cannot be imported",
         [](engine_frame&) -> bool {
             // A pdf_error thrown from the body reaches the user with the open-failure line before
             // its own text; the bad_alloc case below gets a separate out-of-memory message
             // instead.
             throw pdf_error(pdf_error::too_large, "Page 2 has more content than can be imposed.");
         },
         "Unable to open in.pdf as a PDF file.\nPage 2 has more content than can be imposed."},
        {"out of memory", [](engine_frame&) -> bool { throw std::bad_alloc(); },
         "Not enough memory to impose in.pdf."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // answers is shared by all cases, so it is emptied before each run to compare only that
        // run's messages.
        answers.messages.clear();
        const bool ok = run([&](engine_frame& f) {
            // Written after prepare_output has run, so the file at out was not created by this
            // job.
            test_support::write_file(out, "written meanwhile by another run");
            return c.fail(f);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(test_support::read_file(out), "written meanwhile by another run");
        // The job lock must be free after every kind of failure, or no later job could start.
        EXPECT_FALSE(Module1::job_running());
    }
}

TEST_F(frame_failure, a_job_that_wrote_its_output_and_then_failed_removes_it) {
    EXPECT_FALSE(run([](engine_frame& f) {
        Module1::pdfo->append();
        // finish_pdf writes the output, then abort_pdf fails the job; the job's own file must then
        // be removed, leaving only the input in the folder.
        return f.finish_pdf("Writing PDF.") && f.abort_pdf("");
    }));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf"}));
}

TEST_F(frame_failure, a_folder_at_the_output_path_is_refused_and_kept) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty folder" : "folder with a file");
        answers.messages.clear();
        // ASSERT because the later checks mean nothing without the folder; remove_all at the end
        // of each pass lets the next pass's mkdir succeed.
        ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
        if (!empty) test_support::write_file(out + "/kept.txt", "x");
        EXPECT_FALSE(run([](engine_frame&) { return true; }));
        EXPECT_EQ(answers.messages,
                  std::vector<std::string>{"Unable to delete existing in_ups.pdf\nI/O Error Code : 21"});
        EXPECT_TRUE(std::filesystem::is_directory(out));
        std::filesystem::remove_all(out);
    }
}

TEST_F(frame_failure, a_repaired_input_is_named_and_the_job_goes_on) {
    test_support::make_pdf(in,
                           {test_support::page_spec{}}); // no object streams: the objects can be found again
    const std::string bytes = test_support::read_file(in);
    // Keeps everything up to the last startxref and replaces the offset after it with 999, so the
    // reader has to rebuild the cross-reference to find the objects.
    test_support::write_file(in, bytes.substr(0, bytes.rfind("startxref")) + "startxref\n999\n%%EOF\n");
    EXPECT_TRUE(run([](engine_frame& f) {
        Module1::pdfo->append();
        // Importing and placing page 1 shows the repaired input can still be used, and the job
        // must succeed with only the repair notice shown.
        Module1::pdfo->place_template(Module1::pdfo->import_page(1), 0, 0, 100, 100);
        return f.finish_pdf("Writing PDF.");
    }));
    EXPECT_EQ(answers.messages,
              std::vector<std::string>{"in.pdf was damaged and has been repaired. Check the imposed PDF."});
    EXPECT_TRUE(test_support::file_exists(out));
}

// size_check_message is the check made when a file is dropped and run_check_message the one made
// at run; blank, zero or non-numeric sizes fail both, while a print area larger than the sheet or
// negative sizes fail only the run check, e.g. sheet height 449.99 against print height 450.
TEST(run_checks, sheet_and_print_sizes_as_the_windows_check_them) {
    const std::string specify = "Please specify Sheet size and Print area", improper = "Improper Print area";
    struct {
        const char *sh_wd, *sh_ht, *prt_wd, *prt_ht;
        std::string at_drop, at_run;
    } cases[] = {
        {"320", "475", "310", "450", "", ""},
        {"320", "475", "320", "475", "", ""}, // equal sizes pass
        {"320", "475", "310", "", specify, specify},
        {"320", "475", "310", "0", specify, specify},
        {"abc", "475", "310", "450", specify, specify},
        {"0", "0", "0", "0", specify, specify},
        {"320", "449.99", "310", "450", "", improper},
        {"-320", "475", "310", "450", "", improper},
        {"320", "475", "-400", "450", "", improper},
        {"320", "475", "310", "-480", "", improper},
        {"-320", "-475", "-310", "-450", "", improper},
    };
    for (const auto& c : cases) {
        frame_settings s;
        s.sh_wd = c.sh_wd;
        s.sh_ht = c.sh_ht;
        s.prt_wd = c.prt_wd;
        s.prt_ht = c.prt_ht;
        // Built from the std::string fields of s rather than from c, whose const char* members
        // cannot be joined with +.
        SCOPED_TRACE(s.sh_wd + " " + s.sh_ht + " " + s.prt_wd + " " + s.prt_ht);
        EXPECT_EQ(tessarin::imposition::size_check_message(s), c.at_drop);
        EXPECT_EQ(tessarin::imposition::run_check_message(s), c.at_run);
    }
}
