/*
 * Checks the multiple-copies engine's job frame. Each failing input or setting must give exactly
 * one message, a false return, no output file and a freed document. Duplex pages must pair within
 * the size tolerance, and an undeletable old output or a blocked write must stop the job. An
 * observer sees the captions, progress values and the refusal of a second job. Each case runs a
 * fresh ups_engine on a copy of the fixture's settings, so nothing from one case reaches the next.
 */
#include <filesystem>
#include <functional>
#include <set>

#include "support/engine_fixtures.h"
#include "ups_fixture.h"

namespace fs = std::filesystem;

class ups_frame : public ups_fixture {};

TEST_F(ups_frame, every_failure_reports_once_returns_false_and_leaves_no_file) {
    struct failure_case {
        const char* name;
        std::function<void(ups_frame&)> prepare;
        std::function<void(job_settings&)> set;
        std::string message;
    };
    const auto pages = [](std::vector<std::pair<double, double>> sizes) {
        return [sizes](ups_frame& f) { f.make_input(sizes); };
    };
    const auto none = [](job_settings&) {};
    // The open message, then the reason on a second line.
    const auto unreadable = [](const std::string& reason) {
        return "Unable to open in.pdf as a PDF file.\n" + reason;
    };
    const failure_case cases[] = {
        {"not a PDF", [](ups_frame& f) { test_support::write_file(f.in, "hello, not a pdf"); }, none,
         unreadable("The file is not a PDF document.")},
        {"truncated PDF",
         [](ups_frame& f) {
             // A valid two-page file cut to its first third of bytes is expected to be reported as
             // beyond repair.
             test_support::make_a4_pdf(f.in, 2);
             const std::string bytes = test_support::read_file(f.in);
             test_support::write_file(f.in, bytes.substr(0, bytes.size() / 3));
         },
         none, unreadable("The PDF document is damaged and cannot be repaired.")},
        {"password-protected", [](ups_frame& f) { test_support::make_encrypted_pdf(f.in, "secret"); }, none,
         unreadable("The PDF document is protected by a password.")},
        {"no pages", [](ups_frame& f) { test_support::make_zero_page_pdf(f.in); }, none,
         unreadable("The PDF document has no pages.")},
        {"a page of zero height", pages({{200, 300}, {200, 0}}), none,
         unreadable("Page 2 has a width or height of zero.")},
        {"missing input", [](ups_frame&) {}, none,
         unreadable("The file cannot be opened: No such file or directory.")},
        {"no copy fits", pages({{200, 300}}), [](job_settings& s) { s.prt_wd = "150"; },
         "Sheet size is small."},
        {"a page in user units of 2 is measured at its real size",
         [](ups_frame& f) {
             // The 300 × 200 media box at /UserUnit 2 measures 600 points wide. With a 500-point
             // print width and Auto Rotate left off, it fits only if measured in raw units, so the
             // failure shows the unit is applied.
             test_support::page_spec p;
             p.media = test_support::box{0, 0, 300, 200}; // 600 × 400 points
             p.extra_entries = "/UserUnit 2";
             test_support::make_pdf(f.in, std::vector<test_support::page_spec>{p});
         },
         [](job_settings& s) { s.prt_wd = "500"; }, "Sheet size is small."},
        {"fits only turned, Auto Rotate off", pages({{900, 300}}), [](job_settings& s) { s.prt_wd = "800"; },
         "Sheet size is small."},
        {"typed column count 0", pages({{200, 300}}), [](job_settings& s) { s.columns = "0"; },
         "Sheet size is small."},
        {"typed column count -1", pages({{200, 300}}), [](job_settings& s) { s.columns = "-1"; },
         "Sheet size is small."},
        {"typed blank row count", pages({{200, 300}}), [](job_settings& s) { s.rows = " "; },
         "Sheet size is small."},
        {"allowance makes the print area negative", pages({{200, 300}}),
         [](job_settings& s) {
             s.cut_marks = true;
             s.bleed_length = "600";
         },
         "Sheet size is small."},
        {"a later page fails: earlier sheets go too", pages({{200, 300}, {2000, 300}}), none,
         "Sheet size is small."},
        {"a typed grid too large to write", pages({{200, 300}}),
         [](job_settings& s) {
             s.columns = "99999999999999999999";
             s.rows = "1000";
         },
         "Too many copies for one sheet."},
        {"duplex pair differs", pages({{200, 300}, {203, 300}}), [](job_settings& s) { s.duplex = true; },
         "Pages 1 and 2 are of different sizes."},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(in);
        // A stale output is planted before every case, and each failure must delete it, as the
        // folder checks below prove. The input is removed first so the missing-input case really
        // starts with none.
        test_support::write_file(out, "an older output");
        c.prepare(*this);
        ups_engine e;
        job_settings js = s;
        c.set(js);
        answers.messages.clear();
        EXPECT_FALSE(e.write_pdf(js, in, observer));
        EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
        // With the input present, only in.pdf may remain. Without it the folder must be empty, so
        // the stale output is gone either way.
        if (fs::exists(in))
            expect_no_output();
        else
            EXPECT_TRUE(dir.entries().empty());
        // After a failure the shared document must hold no output and no job may be marked
        // running.
        EXPECT_FALSE(Module1::pdfo->has_output());
        EXPECT_FALSE(Module1::job_running());
    }
    // The document is usable for the next job.
    make_input({{200, 300}});
    // After every failure case, an ordinary job on the fixture's engine must still succeed.
    EXPECT_TRUE(run());
}

TEST_F(ups_frame, pages_pair_within_the_size_tolerance) {
    struct pair_case {
        const char* name;
        std::vector<std::pair<double, double>> sizes;
        bool duplex;
        std::string message; // empty: the job succeeds
    };
    const pair_case cases[] = {
        {"a difference equal to the tolerance passes", {{595.28, 841.89}, {596.28, 841.89}}, true, ""},
        {"height equal to the tolerance passes", {{200, 300}, {200, 299}}, true, ""},
        {"page 4 two points wider",
         {{200, 300}, {200, 300}, {200, 300}, {202, 300}},
         true,
         "Pages 3 and 4 are of different sizes."},
        {"just over the tolerance",
         {{200, 300}, {200, 301.01}},
         true,
         "Pages 1 and 2 are of different sizes."},
        {"an odd last page has no partner",
         {{200, 300}, {200, 300}, {200, 300}, {200, 300}, {400, 100}},
         true,
         ""},
        {"without duplex nothing is compared", {{200, 300}, {400, 100}}, false, ""},
    };
    // The tolerance is raised from the fixture's 0 to 1 point, and the sheet made 900 high so the
    // 841.89-point pages fit.
    Module1::size_tol = 1;
    s.sh_ht = s.prt_ht = "900";
    for (const pair_case& c : cases) {
        SCOPED_TRACE(c.name);
        make_input(c.sizes);
        ups_engine e;
        job_settings js = s;
        js.duplex = c.duplex;
        answers.messages.clear();
        EXPECT_EQ(e.write_pdf(js, in, observer), c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(answers.messages.empty());
            EXPECT_EQ(test_support::page_count(out), static_cast<int>(c.sizes.size()));
        } else {
            EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
            expect_no_output();
        }
    }
}

// A non-empty directory at in_ups.pdf cannot be deleted as an old output. The job must stop with
// one message and leave the directory's file in place.
TEST_F(ups_frame, an_old_output_that_cannot_be_removed_stops_before_any_document) {
    make_input({{200, 300}});
    fs::create_directory(out);
    test_support::write_file(out + "/keep", "x");
    EXPECT_FALSE(engine.write_pdf(s, in, observer));
    ASSERT_EQ(answers.messages.size(), 1u);
    // rfind from position 0 matches only at the start, so this checks the prefix and ignores the
    // system's error text.
    EXPECT_EQ(answers.messages[0].rfind("Unable to delete existing in_ups.pdf\nI/O Error Code : ", 0), 0u)
        << answers.messages[0];
    EXPECT_TRUE(fs::exists(out + "/keep"));
    EXPECT_FALSE(Module1::pdfo->has_output());
}

// blocking_observer gets the output path as its target. The test expects one write error and
// in_ups.pdf left as a directory whose entry is keep, so no partial PDF stands there.
TEST_F(ups_frame, a_failed_write_is_reported_and_leaves_no_partial_file) {
    make_input({{200, 300}, {200, 300}});
    test_support::blocking_observer blocker;
    blocker.target = out;
    EXPECT_FALSE(engine.write_pdf(s, in, blocker));
    EXPECT_EQ(answers.messages, std::vector<std::string>{"Unable to write in_ups.pdf."});
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "in_ups.pdf"}));
    EXPECT_EQ(fs::directory_iterator(out)->path().filename(), "keep");
    EXPECT_FALSE(Module1::pdfo->has_output());
}

namespace {

// Records what the engine reports and tries to start a second job meanwhile.
class recording_observer : public job_observer {
public:
    std::vector<std::string> captions;
    int maximum = -1, last_progress = -1;
    bool shown = false, running_seen = false, second_job_refused = false;
    std::set<std::string> units_seen;
    std::string second_input;

    void set_caption(const std::string& c) override { captions.push_back(c); }
    void set_progress_maximum(int m) override { maximum = m; }
    void set_progress(int v) override { last_progress = v; }
    void show_progress(bool v) override { shown = v; }
    // At each yield this records the running flag and the unit in force. Until one attempt is
    // refused, it also tries a whole second job with default settings. A true return leaves
    // second_job_refused false, so the next yield tries again.
    void yield() override {
        running_seen = running_seen || Module1::job_running();
        units_seen.insert(Module1::pref_unit);
        if (!second_input.empty() && !second_job_refused) {
            ups_engine other;
            job_observer quiet;
            second_job_refused = !other.write_pdf(job_settings{}, second_input, quiet);
        }
    }
};

} // namespace

// Three pages give a progress maximum of 3, with progress ending at 0 and hidden. The refused job
// must leave no other_ups.pdf, and the running flag must clear on return.
TEST_F(ups_frame, a_job_reports_its_steps_and_holds_the_document_alone) {
    make_input({{200, 300}, {200, 300}, {200, 300}});
    const std::string other = dir.file("other.pdf");
    test_support::make_a4_pdf(other, 1);
    recording_observer rec;
    rec.second_input = other;
    ASSERT_TRUE(engine.write_pdf(s, in, rec));
    EXPECT_EQ(rec.captions,
              (std::vector<std::string>{"Reading page sizes.", "Laying out pages.", "Writing PDF."}));
    EXPECT_EQ(rec.maximum, 3);
    EXPECT_EQ(rec.last_progress, 0);
    EXPECT_FALSE(rec.shown);
    EXPECT_TRUE(rec.running_seen);
    EXPECT_TRUE(rec.second_job_refused);
    EXPECT_FALSE(fs::exists(dir.file("other_ups.pdf")));
    EXPECT_FALSE(Module1::job_running());
    EXPECT_EQ(test_support::page_count(out), 3);
    // The job converts with its own unit; the one in force is never swapped.
    EXPECT_EQ(rec.units_seen, std::set<std::string>{"mm"});
    EXPECT_EQ(Module1::pref_unit, "mm");
    EXPECT_EQ(test_support::media_box(out, 1), (std::array<double, 4>{0, 0, 1000, 800}));
}
