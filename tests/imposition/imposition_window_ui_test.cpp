// The run of the imposition-window base with a window whose engine is
// scripted: which files are taken, when a failure ends the run, the summary,
// the file-name field, the idle caption and the result opened.
#include "imposition/imposition_window_ui.h"

#include "foundation/dialogs.h"
#include "foundation/job_observer.h"
#include "foundation/module1.h"
#include "foundation/widgets/drop_button.h"
#include "support/pdf_fixtures.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using tessarin::imposition::imposition_window;

// Imposes by answering from a list; "writes" the output file when it succeeds.
class scripted_window : public imposition_window {
public:
    explicit scripted_window(bool stops) : imposition_window("scripted", "Impose", "Choose"), stops_(stops) {
        make_tab_panel("SCRIPTED", QRect(0, 0, 400, 300));
        action = place(new drop_button("Impose", "Pdf;", page()), "action_button", 10, 10, 200, 40);
        pdf_file = text_field("pdf_file", 10, 60, 200);
        auto* help = new QPushButton("HELP", this);
        attach_run_controls(action, nullptr, pdf_file, help);
    }

    std::deque<bool> results;
    std::vector<std::string> imposed;
    mutable std::vector<std::pair<std::size_t, int>> summaries;
    std::vector<QString> names_while_imposing;
    std::function<void()> during; // runs inside the engine call
    drop_button* action;
    QLineEdit* pdf_file;

protected:
    bool run_check() override { return true; }
    bool impose(job_observer& observer) override {
        observer.set_caption("Working.");
        if (during) during();
        names_while_imposing.push_back(pdf_file->text());
        imposed.push_back(pdf_in);
        pdf_out = pdf_in + ".out";
        const bool ok = !results.empty() && results.front();
        if (!results.empty()) results.pop_front();
        if (ok) test_support::write_file(pdf_out, "written");
        return ok;
    }
    std::string summary(std::size_t entries, int written) const override {
        summaries.emplace_back(entries, written);
        return "summary";
    }
    bool failure_stops_run() const override { return stops_; }

private:
    bool stops_;
};

struct run_case {
    const char* name;
    bool stops;
    std::vector<bool> results; // engine answer per file
    bool empty_second;         // the second entry holds no file
    std::vector<int> imposed;  // indices of the files handed to the engine
    std::vector<std::pair<std::size_t, int>> summaries;
    const char* file_field; // pdf_file after the run
    int opened;             // index of the output opened, -1 none
};

TEST(imposition_window_run, files_failures_summary_and_result) {
    const run_case cases[] = {
        {"all succeed", true, {true, true, true}, false, {0, 1, 2}, {{3, 3}}, "", 2},
        {"failure stops the run", true, {true, false, true}, false, {0, 1}, {}, "f1.pdf", -1},
        {"failure goes on", false, {true, false, true}, false, {0, 1, 2}, {{3, 2}}, "", 2},
        {"last fails, run goes on", false, {true, true, false}, false, {0, 1, 2}, {}, "", -1},
        {"empty entry ends the run", false, {true, true, true}, true, {0}, {}, "", -1},
    };
    for (const run_case& c : cases) {
        test_support::temp_folder dir;
        scripted_dialogs script;
        scoped_dialog_handler scope(script);
        const bool view = Module1::view_imposed;
        Module1::view_imposed = true;
        std::vector<std::string> files = {dir.file("f0.pdf"), dir.file("f1.pdf"), dir.file("f2.pdf")};
        if (c.empty_second) files[1].clear();
        Module1::files = files;

        scripted_window w(c.stops);
        w.results.assign(c.results.begin(), c.results.end());
        w.do_action();

        std::vector<std::string> expected;
        for (int i : c.imposed) expected.push_back(files[static_cast<std::size_t>(i)]);
        EXPECT_EQ(w.imposed, expected) << c.name;
        EXPECT_EQ(w.summaries, c.summaries) << c.name;
        EXPECT_EQ(script.messages,
                  c.summaries.empty() ? std::vector<std::string>{} : std::vector<std::string>{"summary"})
            << c.name;
        EXPECT_EQ(w.pdf_file->text().toStdString(), c.file_field) << c.name;
        EXPECT_EQ(w.action->text(), "Impose") << c.name;
        EXPECT_EQ(script.opened, c.opened < 0 ? std::vector<std::string>{}
                                              : std::vector<std::string>{files[c.opened] + ".out"})
            << c.name;
        for (std::size_t i = 0; i < w.names_while_imposing.size(); ++i)
            EXPECT_EQ(w.names_while_imposing[i].toStdString(), "f" + std::to_string(c.imposed[i]) + ".pdf")
                << c.name;
        EXPECT_FALSE(w.running()) << c.name;
        Module1::view_imposed = view;
        Module1::files.clear();
    }
}

// One run at a time in the whole program: another window's run does not
// start while one goes on, and starts again once it has ended.
TEST(imposition_window_run, one_run_at_a_time) {
    test_support::temp_folder dir;
    scripted_dialogs script;
    scoped_dialog_handler scope(script);
    Module1::files = {dir.file("a.pdf")};
    scripted_window first(true), second(true);
    first.results = {true};
    second.results = {true, true};
    bool busy_during = false;
    first.during = [&] {
        busy_during = imposition_window::job_busy();
        second.do_action();
    };
    first.do_action();
    EXPECT_TRUE(busy_during);
    EXPECT_EQ(first.imposed.size(), 1u);
    EXPECT_TRUE(second.imposed.empty());

    EXPECT_FALSE(imposition_window::job_busy());
    second.do_action();
    EXPECT_EQ(second.imposed.size(), 1u);
    Module1::files.clear();
}

} // namespace
