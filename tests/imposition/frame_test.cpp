// The frame's steps that need no PDF: output names, description placeholders
// and the settings table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "imposition/engine_frame.h"
#include "imposition/frame_settings.h"

using tessarin::imposition::engine_frame;
using tessarin::imposition::frame_settings;
using tessarin::imposition::setting_table;

namespace {

// A module's record: its own fields plus the shared part.
struct module_settings : frame_settings {
    // Fields beyond frame_settings, so one table can be tested with rows of its own and the shared
    // rows together.
    std::string own_text;
    bool own_flag = false;
};

} // namespace

TEST(setting_table, a_module_table_sets_its_own_and_the_shared_fields_by_name) {
    using S = module_settings;
    // A text row gives its member second; the own_flag row passes nullptr there and its bool
    // member third, so one row type holds either kind; the shared rows come after the module's
    // own.
    const setting_table<S> table{{{"own_text", &S::own_text}, {"own_flag", nullptr, &S::own_flag}},
                                 tessarin::imposition::frame_setting_table()};
    S s;
    EXPECT_TRUE(table.set(s, "own_text", "abc"));
    // For flag rows "1" sets true and "0" sets false, as the cut_marks and opa checks below show.
    EXPECT_TRUE(table.set(s, "own_flag", "1"));
    EXPECT_TRUE(table.set(s, "sh_wd", "320"));
    EXPECT_TRUE(table.set(s, "cut_marks", "1"));
    EXPECT_TRUE(table.set(s, "opa", "0"));
    EXPECT_EQ(s.own_text, "abc");
    EXPECT_TRUE(s.own_flag);
    EXPECT_EQ(s.sh_wd, "320");
    EXPECT_TRUE(s.cut_marks);
    EXPECT_FALSE(s.opa);
    EXPECT_TRUE(table.set(s, "cut_marks", "0"));
    EXPECT_FALSE(s.cut_marks);

    // Unknown names and names differing in case are reported, and change nothing.
    for (const char* name : {"", "SH_WD", "no_such_control", "sh_wd "}) {
        // A copy taken before each refused set, so the check can show sh_wd was left as it was.
        S before = s;
        EXPECT_FALSE(table.set(s, name, "9")) << name;
        EXPECT_FALSE(table.knows(name)) << name;
        EXPECT_EQ(s.sh_wd, before.sh_wd);
    }
    // Every row names a distinct field: no two rows share a name.
    for (std::size_t i = 0; i < table.rows().size(); ++i)
        for (std::size_t j = i + 1; j < table.rows().size(); ++j)
            EXPECT_STRNE(table.rows()[i].name, table.rows()[j].name);
}

// The cut falls at the first ".pdf" of the file name only, matched without regard to case:
// a.pdf.b.pdf gives a_ups.pdf, Report.PDF gives Report_ups.pdf, a folder named x.pdf is left as
// is, and a name without .pdf keeps all of it.
TEST(output_name, is_the_input_name_up_to_the_first_pdf_plus_the_suffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/x/report.pdf", "/tmp/x/report_ups.pdf"}, {"/tmp/x/a.pdf.b.pdf", "/tmp/x/a_ups.pdf"},
        {"/tmp/x/scan", "/tmp/x/scan_ups.pdf"},         {"/tmp/x/Report.PDF", "/tmp/x/Report_ups.pdf"},
        {"/tmp/x.pdf/in.pdf", "/tmp/x.pdf/in_ups.pdf"},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(engine_frame::output_name(input, "_ups.pdf"), output) << input;
}

TEST(fill_placeholders, replaces_each_placeholder_everywhere_in_any_case) {
    // A fixed date makes the [date] placeholder give a known text in the cases below.
    Module1::set_fixed_date("05-06-2024");
    struct case_ {
        const char* text;
        const char* file;
        const char* expected;
    };
    // Page number 3 and page count 12 come from the call below; [filename] is filled before
    // [date], so the [date] inside a file name is replaced too, while unknown or unclosed brackets
    // stay as written.
    const case_ cases[] = {
        {"[filename]", "job.pdf", "job.pdf"},
        {"[PAGE] and [page]", "x.pdf", "3 and 3"},
        {"[pageof]", "x.pdf", "3 of 12"},
        {"[Date]", "x.pdf", "05-06-2024"},
        {"[filename]", "[date].pdf", "05-06-2024.pdf"},
        {"[other] [page", "x.pdf", "[other] [page"},
        {"   ", "x.pdf", "   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine_frame::fill_placeholders(c.text, c.file, 3, 12), c.expected) << c.text;
    Module1::set_fixed_date("");
}

TEST(job_frame, one_job_at_a_time_and_lengths_in_the_jobs_own_unit) {
    engine_frame f;
    job_observer o;
    bool ran = false;
    const auto body = [&] {
        ran = true;
        return true;
    };
    // Anything holding the shared document (the inspector, another window's job) keeps a job out.
    ASSERT_TRUE(Module1::claim_job());
    EXPECT_FALSE(f.run_job(frame_settings{}, "in.pdf", o, body));
    EXPECT_FALSE(ran);
    Module1::release_job();

    // The global unit is mm while this job's settings say inches, so lengths inside the job use
    // inches: length("-1") gives 72 with no sign, and the global unit is not changed.
    Module1::pref_unit = "mm";
    frame_settings inches;
    inches.unit = "in";
    double one_inch = 0, one_mm = 0;
    EXPECT_TRUE(f.run_job(inches, "in.pdf", o, [&] {
        EXPECT_TRUE(Module1::job_running());
        EXPECT_FALSE(Module1::claim_job());
        EXPECT_EQ(Module1::pref_unit, "mm");
        one_inch = f.length("-1");
        return true;
    }));
    EXPECT_FALSE(Module1::job_running());
    EXPECT_EQ(one_inch, 72);
    // With no unit in its settings the job uses mm, and signed_length keeps the sign: -1 mm is
    // -72/25.4 ≈ -2.8346, expected as -2.83 at two places.
    EXPECT_TRUE(f.run_job(frame_settings{}, "in.pdf", o, [&] { // no unit of its own: the one in force
        one_mm = f.signed_length("-1");
        return true;
    }));
    EXPECT_EQ(one_mm, -2.83);

    // A PDF failure inside the job ends it and frees the lock.
    scripted_dialogs answers;
    scoped_dialog_handler handler(answers);
    // The message names only in.pdf, not the folder given in the path.
    EXPECT_FALSE(f.run_job(frame_settings{}, "/no/such/in.pdf", o,
                           [&]() -> bool { throw pdf_error(pdf_error::damaged, "damaged"); }));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Unable to open in.pdf as a PDF file.\ndamaged");
    EXPECT_FALSE(Module1::job_running());
}
