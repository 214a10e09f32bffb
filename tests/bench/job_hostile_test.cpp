// The job runner as a hostile user drives it: damaged and odd inputs, odd
// command lines and settings files, a decimal-comma locale.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "bench/job_program.h"
#include "support/comma_locale.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/structure_repair_pdfs.h"

using namespace test_support;

namespace {

// A 500 by 700 mm sheet with a 480 by 680 print area and cut marks, shared by the ups runs; later
// cases append a line to it to make one setting invalid.
const char* const sheet = "pref_unit=mm\n"
                          "sh_wd=500\n"
                          "sh_ht=700\n"
                          "prt_wd=480\n"
                          "prt_ht=680\n"
                          "cut_marks=1\n"
                          "bleed_length=3\n"
                          "cut_mark_color=0 0 0 1\n";

// The first line of every open failure for in.pdf; the reason follows on the next line.
const std::string open_message = "message: Unable to open in.pdf as a PDF file.\n";

} // namespace

// Each case sets up the folder, runs ups, and expects status 1, empty standard output, the exact
// message, and a folder the run left unchanged.
TEST(tessarin_job_hostile, inputs_it_cannot_impose_end_with_a_message_that_says_why) {
    struct {
        const char* name;
        std::function<void(const temp_folder&)> make;
        std::string err;
    } cases[] = {
        {"page tree 22,000 levels deep",
         [](const temp_folder& d) { write_file(d.file("in.pdf"), deep_page_tree_pdf(22000)); },
         open_message + "The page tree of the PDF document is nested too deeply.\n"},
        {"a named pipe", [](const temp_folder& d) { ASSERT_EQ(mkfifo(d.file("in.pdf").c_str(), 0600), 0); },
         open_message + "It is a folder, a pipe or a device, not a regular file.\n"},
        {"one stream listed 200,000 times",
         [](const temp_folder& d) { write_file(d.file("in.pdf"), repeated_contents_pdf(70000, 200000)); },
         open_message + "Page 1 has more content than can be imposed.\n"},
        {"a compressed bomb in /Contents",
         [](const temp_folder& d) { write_file(d.file("in.pdf"), content_bomb_pdf((256ull << 20) + 1)); },
         open_message + "Page 1 has more content than can be imposed.\n"},
        {"a truncated file",
         [](const temp_folder& d) {
             // A valid two-page A4 file is written first and then cut to its first 300 bytes, so
             // most of its structure is gone.
             make_a4_pdf(d.file("in.pdf"), 2);
             write_file(d.file("in.pdf"), read_file(d.file("in.pdf")).substr(0, 300));
         },
         open_message + "The PDF document is damaged and cannot be repaired.\n"},
        {"an empty folder at the output path",
         [](const temp_folder& d) {
             make_a4_pdf(d.file("in.pdf"), 1);
             // A folder sits where ups would write its output, so deleting the old output fails
             // and the message carries the system's error code.
             ASSERT_EQ(mkdir(d.file("in_ups.pdf").c_str(), 0700), 0);
         },
         "message: Unable to delete existing in_ups.pdf\nI/O Error Code : 21\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        write_file(dir.file("job.txt"), sheet);
        c.make(dir);
        // Taken after the setup, so the comparison sees only what the run itself added or removed.
        const auto before = dir.entries();
        const auto r = job({"ups", dir.file("job.txt"), dir.file("in.pdf")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(dir.entries(), before);
    }
}

// Inputs the job accepts: status 0, the output path on standard output, the exact repair message
// or none, an output qpdf finds clean, and no renderer warning the input does not already give.
TEST(tessarin_job_hostile, odd_inputs_are_imposed_into_files_that_check_clean_and_render_as_the_input) {
    struct {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string err;
    } cases[] = {
        {"pages without content", [](const std::string& in) { write_file(in, empty_contents_pdf()); }, ""},
        {"annotations that print", [](const std::string& in) { write_file(in, annotated_pdf()); }, ""},
        {"a wrong cross-reference offset",
         [](const std::string& in) {
             make_pdf(in, {page_spec{}, page_spec{}});
             const std::string bytes = read_file(in);
             // Everything before the last startxref is kept and the offset after it is replaced,
             // so the cross-reference table can no longer be found where it says.
             write_file(in, bytes.substr(0, bytes.rfind("startxref")) + "startxref\n12345\n%%EOF\n");
         },
         "message: in.pdf was damaged and has been repaired. Check the imposed PDF.\n"},
        // the library rebuilds its table, or takes object streams as null,
        // and says nothing on the console
        {"startxref before the file",
         [](const std::string& in) {
             write_file(in, structure_repair_pdf(structure_repair::startxref_before_file));
         },
         "message: in.pdf was damaged and has been repaired. Check the imposed PDF.\n"},
        {"a cross-reference stream's /Prev before the file",
         [](const std::string& in) {
             write_file(in, structure_repair_pdf(structure_repair::stream_prev_before_file));
         },
         "message: in.pdf was damaged and has been repaired. Check the imposed PDF.\n"},
        {"a /Predictor past an int",
         [](const std::string& in) {
             write_file(in, structure_repair_pdf(structure_repair::predictor_past_int));
         },
         "message: in.pdf was damaged and has been repaired. Check the imposed PDF.\n"},
        {"object streams stored in each other",
         [](const std::string& in) { write_file(in, looped_object_streams_pdf(30)); },
         "message: in.pdf was damaged and has been repaired. Check the imposed PDF.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        const std::string in = dir.file("in.pdf"), out = dir.file("in_ups.pdf");
        write_file(dir.file("job.txt"), sheet);
        c.make(in);
        const auto r = job({"ups", dir.file("job.txt"), in});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, out + "\n");
        EXPECT_EQ(r.err, c.err);
        // The output must pass qpdf's check; its output is printed when it does not.
        const auto check = qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
        // Renderer warnings for input and output are compared so that only warnings the output
        // adds fail the case.
        const viewer_output input = render_warnings(in), output = render_warnings(out);
        EXPECT_EQ(joined_lines(new_lines(output.poppler, input.poppler)), "");
        // The mupdf comparison runs only when its result is present.
        if (output.mupdf) {
            EXPECT_EQ(joined_lines(new_lines(*output.mupdf, *input.mupdf)), "");
        }
    }
}

// Object streams whose dictionaries refer into object streams: where
// `qpdf --check` opens the file the job imposes it, saying so where the
// library repaired it, and where qpdf refuses it the job says why as qpdf
// does.
TEST(tessarin_job_hostile, object_streams_referring_into_object_streams_agree_with_qpdf) {
    const std::string repaired =
        "message: in.pdf was damaged and has been repaired. Check the imposed PDF.\n";
    using sr = stream_reference;
    const struct {
        sr shape;
        std::string err;
    } cases[] = {
        {sr::length_in_own_stream, repaired},
        {sr::lengths_in_each_other, repaired},
        {sr::length_in_missing_stream, repaired},
        {sr::counts_in_other_stream, ""},
        {sr::lengths_in_a_ring_of_three, repaired},
        {sr::lengths_in_a_chain_of_three, ""},
        {sr::extends_each_other, ""},
        {sr::filters_in_each_other, open_message + "The PDF document is damaged and cannot be repaired.\n"},
        {sr::encrypt_in_stream, open_message + "The PDF document is protected by a password.\n"},
        {sr::loop_and_a_stream_it_reads, repaired},
        {sr::rebuilt_mid_check, repaired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stream_reference_name(c.shape));
        temp_folder dir;
        const std::string in = dir.file("in.pdf"), out = dir.file("in_ups.pdf");
        write_file(dir.file("job.txt"), sheet);
        write_file(in, stream_reference_pdf(c.shape));
        const auto before = dir.entries();
        // An exit code of 2 from qpdf --check is read as qpdf refusing the file; the job must
        // succeed exactly when qpdf opens it.
        const bool qpdf_opens = qpdf_check(in).exit_code != 2;
        const auto r = job({"ups", dir.file("job.txt"), in});
        EXPECT_EQ(r.status == 0, qpdf_opens) << r.err;
        EXPECT_EQ(r.err, c.err);
        // On success the output is checked clean with one page; on failure the folder must be as
        // it was before the run.
        if (r.status == 0) {
            EXPECT_EQ(r.out, out + "\n");
            const auto check = qpdf_check(out);
            EXPECT_TRUE(check.ok) << check.output;
            EXPECT_EQ(page_count(out), 1);
        } else {
            EXPECT_EQ(dir.entries(), before);
        }
    }
}

// Imposes the same file once under LC_ALL=C and once in a decimal-comma locale and expects the
// first page's content to match byte for byte.
TEST(tessarin_job_hostile, a_decimal_comma_environment_imposes_as_the_c_locale_does) {
    temp_folder dir;
    page_spec p;
    p.media = box{0, 0, 595.2756, 841.8898};
    p.crop = box{10.25, 20.5, 585.125, 830.75};
    make_pdf(dir.file("in.pdf"), {p});
    write_file(dir.file("job.txt"), sheet);
    const auto impose = [&](const char* folder) {
        std::filesystem::create_directory(dir.file(folder));
        std::filesystem::copy_file(dir.file("in.pdf"), dir.file(std::string(folder) + "/in.pdf"));
        const auto r = job({"ups", dir.file("job.txt"), dir.file(std::string(folder) + "/in.pdf")});
        EXPECT_EQ(r.status, 0) << r.err;
        return page_content(dir.file(std::string(folder) + "/in_ups.pdf"), 1);
    };
    // Saved so this process can return to its own locale before the second run.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The environment variable reaches the runner that job starts, so the first imposition runs in
    // the C locale.
    setenv("LC_ALL", "C", 1);
    const std::string in_c = impose("c");
    // use_comma_locale switches this process to a decimal-comma locale when one exists or can be
    // made; without one, LC_ALL is cleared and the test is skipped.
    if (!use_comma_locale()) {
        unsetenv("LC_ALL");
        GTEST_SKIP() << "no decimal-comma locale is installed and localedef could not make one";
    }
    setenv("LC_ALL", std::setlocale(LC_ALL, nullptr), 1); // for the runner, with LOCPATH when compiled
    // This process goes back to its saved locale; only the runner's environment keeps the comma
    // locale.
    std::setlocale(LC_ALL, previous.c_str());
    const std::string in_comma = impose("comma");
    // Cleared so later tests do not inherit the comma locale.
    unsetenv("LC_ALL");
    EXPECT_EQ(in_comma, in_c);
    // 574.875 is the crop width, 585.125 minus 10.25; finding it with a point, and the two
    // contents equal, shows the comma locale wrote the same decimal point.
    EXPECT_NE(in_c.find("574.875"), std::string::npos) << "the crop box's width, fraction and all: " << in_c;
}

// Runs each command line from inside the folder and checks the status, how standard error begins,
// and that failures print nothing on standard output.
TEST(tessarin_job_hostile, options_dates_settings_files_and_run_checks) {
    temp_folder dir;
    make_a4_pdf(dir.file("in.pdf"), 1);
    // A PDF named --no, like an option, for the cases at the end.
    make_a4_pdf(dir.file("--no"), 1);
    write_file(dir.file("job.txt"), sheet);
    // The sheet preceded by a UTF-8 byte order mark; the first case expects it to run exactly as
    // without one.
    write_file(dir.file("bom.txt"), "\xEF\xBB\xBF" + std::string(sheet));
    // sh_ht=0 comes after sh_ht=700, and the run check's message shows the later value is the one
    // used.
    write_file(dir.file("no_sheet.txt"), std::string(sheet) + "sh_ht=0\n");
    // A print width of 500.5 mm on a 500 mm sheet is wider than the sheet, refused by both ups and
    // turn.
    write_file(dir.file("wide_print.txt"), std::string(sheet) + "prt_wd=500.5\n");
    std::filesystem::create_directory(dir.file("folder.txt"));
    const std::string in = dir.file("in.pdf");
    // Dates: 29-02-2032 passes as a leap day, while 29-02-2031, year-first order, month 13, a
    // one-digit day and a non-date are usage errors.
    struct {
        std::vector<std::string> args;
        int status;
        std::string err; // the start of standard error
    } cases[] = {
        {{"ups", dir.file("bom.txt"), in}, 0, ""},
        {{"--date", "29-02-2032", "ups", dir.file("job.txt"), in}, 0, ""},
        {{"--date", "29-02-2031", "ups", dir.file("job.txt"), in},
         2,
         "tessarin_job: --date needs DD-MM-YYYY"},
        {{"--date", "2030-12-24", "ups", dir.file("job.txt"), in},
         2,
         "tessarin_job: --date needs DD-MM-YYYY"},
        {{"--date", "24-13-2030", "ups", dir.file("job.txt"), in},
         2,
         "tessarin_job: --date needs DD-MM-YYYY"},
        {{"--date", "4-12-2030", "ups", dir.file("job.txt"), in}, 2, "tessarin_job: --date needs DD-MM-YYYY"},
        {{"--date", "[filename]", "ups", dir.file("job.txt"), in},
         2,
         "tessarin_job: --date needs DD-MM-YYYY"},
        {{"ups", dir.file("folder.txt"), in}, 2, "tessarin_job: cannot read"},
        {{"ups", dir.file("no_sheet.txt"), in}, 1, "message: Please specify Sheet size and Print area\n"},
        {{"ups", dir.file("wide_print.txt"), in}, 1, "message: Improper Print area\n"},
        {{"turn", dir.file("wide_print.txt"), in}, 1, "message: Improper Print area\n"},
        // A file named like an option, after "--" (relative to the folder).
        {{"ups", dir.file("job.txt"), "--no"}, 2, "tessarin_job: too few arguments"},
        {{"--", "ups", dir.file("job.txt"), "--no"}, 0, ""},
    };
    const std::string cwd = std::filesystem::current_path();
    // Relative names resolve against the temporary folder, so --no after -- names the file made
    // there; without -- it is taken as an option, leaving too few arguments.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Outputs of earlier cases are removed first, so a file found at the end was written by
        // the last case.
        for (const char* made : {"in_ups.pdf", "--no_ups.pdf"}) std::filesystem::remove(dir.file(made));
        const auto r = job(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Only as much of standard error as the case gives is compared; an empty prefix means
        // standard error must be empty altogether.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
    // Shows that the -- case imposed the file named --no, writing --no_ups.pdf beside it.
    EXPECT_TRUE(file_exists(dir.file("--no_ups.pdf")));
    // Restores the working directory for the tests that follow.
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}
