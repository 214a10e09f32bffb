// Runs of the single-copy window on generated files: the settings handed to
// the engine, the checks, drops and the chooser, the loop that goes on after
// a failed file, the summary and the result opened.
#include "single_copy_window_fixture.h"

#include "foundation/file_types.h"
#include "foundation/pdf/pdf_document.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <stdexcept>

namespace single_window_test {
namespace {

class SingleCopyRun : public SingleCopyWindow, public input_files {
protected:
    std::string out(const std::string& name) const { return dir.file(name + "_single.pdf"); }
    bool written(const std::string& name) const {
        return QFileInfo::exists(QString::fromStdString(out(name)));
    }

    // One page a sheet, one side: no padding question.
    void one_up() {
        act("type rows 1");
        act("type columns 1");
        act("untick duplex");
    }
    void drop(const QStringList& files) { drop_on(ctl("action_button"), files); }
};

TEST_F(SingleCopyRun, SettingsAreTakenFromTheControls) {
    Module1::pref_unit = "cm";
    open();
    Module1::pref_unit = "in"; // another window's unit does not reach the job
    for (const char* a :
         {"set xg 0.5,1", "set yg 2", "type rows 2", "set left_margin 1", "tick lmark", "untick cut_stack",
          "tick flip_back", "tick sheet_centre", "tick equal_margins", "set job_desc [stack] [date]",
          "set job_desc_size 12", "choose job_location Bottom Right", "choose cut_color_picker Red",
          "set bleed_offset -0.3", "set fold_h 2", "set fold_v 3", "type layout L", "set s_margin 1",
          "set bleed 0.2"})
        act(a);
    // Every control handed to the settings is a setting of the engine.
    for (const QWidget* c : w->setting_controls())
        EXPECT_TRUE(tessarin::single_copy::is_job_setting(c->objectName().toStdString()))
            << c->objectName().toStdString();
    const auto s = w->settings();
    EXPECT_EQ(s.unit, "cm");
    EXPECT_EQ(s.sh_wd, "32.00");
    EXPECT_EQ(s.sh_ht, "47.50");
    EXPECT_EQ(s.prt_wd, "31.50");
    EXPECT_EQ(s.prt_ht, "45.00");
    EXPECT_EQ(s.rows, "2");
    EXPECT_EQ(s.columns, "");
    EXPECT_EQ(s.xg, ""); // Equal Margins emptied the gutters and margins
    EXPECT_EQ(s.left_margin, "");
    EXPECT_EQ(s.bleed, "0.2");
    EXPECT_EQ(s.bleed_length, "0.10");
    EXPECT_EQ(s.bleed_offset, "-0.3");
    EXPECT_EQ(s.cut_mark_color, "0 1 1 0");
    EXPECT_EQ(s.fold_h, "2");
    EXPECT_EQ(s.fold_v, "3");
    EXPECT_EQ(s.job_desc, "[stack] [date]");
    EXPECT_EQ(s.job_desc_size, "12");
    EXPECT_EQ(s.job_location, "Bottom Right");
    EXPECT_EQ(s.layout, "L");
    EXPECT_EQ(s.s_margin, "1");
    EXPECT_EQ(s.t_margin, "1.25");
    EXPECT_EQ(s.opa_dia, "0.40");
    EXPECT_EQ(s.w_margin, "");
    EXPECT_EQ(s.auto_rotate_caption, "Rotate");
    EXPECT_TRUE(s.lmark && s.flip_back && s.duplex && s.cut_marks && s.sheet_centre && s.equal_margins &&
                s.inner);
    EXPECT_FALSE(s.opa || s.cut_stack || s.auto_rotate || s.centre_page);

    act("set xg 3");
    act("untick equal_margins");
    act("set xg 0.5,1");
    act("clear rows");
    EXPECT_EQ(w->settings().xg, "0.5,1");
    EXPECT_EQ(w->settings().auto_rotate_caption, "Auto Rotate");
    EXPECT_TRUE(w->settings().auto_rotate);
}

TEST_F(SingleCopyRun, SizeAndPrintAreaChecks) {
    const std::string specify = "Please specify Sheet size and Print area";
    const std::string improper = "Improper Print area";
    const struct {
        const char *sw, *sh, *pw, *ph;
        std::string message; // empty: the checks pass
    } table[] = {
        {"320", "475", "310", "", specify},
        {"320", "475", "0", "450", specify},
        {"abc", "475", "310", "450", specify},
        {"320", "475", "320", "475", ""},
        {"320", "475", "321", "450", improper},
        {"320", "449.99", "310", "450", improper},
        {"-320", "475", "310", "450", improper},
        // Negative sizes are compared by their size too.
        {"320", "475", "-400", "450", improper},
        {"320", "475", "310", "-480", improper},
        {"-320", "-475", "-310", "-450", improper},
        {"320", "475", "-310", "-450", ""},
    };
    for (const auto& r : table) {
        open();
        act(std::string("set sh_wd ") + r.sw);
        act(std::string("set sh_ht ") + r.sh);
        act(std::string("set prt_wd ") + r.pw);
        act(std::string("set prt_ht ") + r.ph);
        const std::string at = std::string(r.sw) + " " + r.sh + " " + r.pw + " " + r.ph;
        const bool size_refused = r.message == specify;

        // The press: the size check comes before the chooser; an entry
        // without a file ends a run that passed the checks, silently.
        Module1::files = {"earlier.pdf"};
        script.messages.clear();
        script.open_files_answers = {{""}};
        act("press action_button");
        EXPECT_EQ(script.messages,
                  r.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.message})
            << at;
        EXPECT_EQ(script.open_files_answers.size(), size_refused ? 1u : 0u) << at;
        EXPECT_EQ(Module1::files.front(), size_refused ? "earlier.pdf" : "") << at;
        expect_state("action_button", "~Impose Single Copy", at);

        // The drop makes the same size check before it touches the list.
        if (size_refused) {
            script.messages.clear();
            drop({small_pdf("never.pdf")});
            EXPECT_EQ(script.messages, std::vector<std::string>{specify}) << at;
            EXPECT_EQ(Module1::files.front(), "earlier.pdf") << at;
            EXPECT_FALSE(written("never")) << at;
        }
        close();
    }
}

TEST_F(SingleCopyRun, DragColoursAndWhatADropTakes) {
    open();
    QWidget* button = ctl("action_button");
    const struct {
        const char* file;
        QColor colour;
    } drags[] = {{"/tmp/A.PDF", QColor(0, 255, 0)},
                 {"/tmp/notes.txt", QColor(255, 0, 0)},
                 {"/tmp/plain", QColor(255, 0, 0)},
                 {"/tmp/b.Pdf", QColor(0, 255, 0)}};
    for (const auto& d : drags) {
        std::unique_ptr<QMimeData> data(file_data({d.file}));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(caption_color(button), d.colour) << d.file;
        QDragLeaveEvent leave;
        QApplication::sendEvent(button, &leave);
        EXPECT_EQ(caption_color(button), QColor(0, 0, 0)) << d.file;
    }

    // Nothing but other files: nothing runs, the list stays.
    Module1::files = {"earlier.pdf"};
    drop({"/tmp/notes.txt"});
    EXPECT_EQ(Module1::files, std::vector<std::string>{"earlier.pdf"});
    EXPECT_EQ(caption_color(button), QColor(0, 0, 0));

    // A cancelled chooser: no run, no message.
    script.open_files_answers = {{}};
    act("press action_button");
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(Module1::files, std::vector<std::string>{"earlier.pdf"});

    // The drop is taken at once; its run starts from the event loop, with
    // the PDF files of the drop in any letter case, in the drop's order.
    one_up();
    const QStringList inputs = {small_pdf("UPPER.PDF"), small_pdf("lower.pdf")};
    EXPECT_TRUE(drop_only(button, {inputs[0], "/tmp/notes.txt", inputs[1]}));
    EXPECT_FALSE(written("UPPER"));
    run_dropped(button);
    EXPECT_EQ(Module1::files, (std::vector<std::string>{inputs[0].toStdString(), inputs[1].toStdString()}));
    EXPECT_TRUE(written("UPPER"));
    EXPECT_TRUE(written("lower"));
    EXPECT_EQ(script.messages, std::vector<std::string>{"2 files imposed for single copy."});
}

TEST_F(SingleCopyRun, AFailedFileDoesNotStopTheRun) {
    Module1::view_imposed = true;
    const QStringList inputs = {small_pdf("one.pdf"), broken_pdf("two.pdf"), small_pdf("three.pdf", 2)};
    open();
    one_up();
    script.caption = [this] { return ctl<QPushButton>("action_button")->text().toStdString(); };
    drop(inputs);

    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_NE(script.messages[0].find("two.pdf"), std::string::npos) << script.messages[0];
    EXPECT_EQ(script.messages[1], "2 files imposed for single copy.");
    // The summary shows while the caption still holds the engine's last text.
    EXPECT_EQ(script.captions[1], "Writing Imposed PDF");
    EXPECT_TRUE(written("one"));
    EXPECT_FALSE(written("two"));
    EXPECT_TRUE(written("three"));
    EXPECT_EQ(test_support::page_count(out("three")), 2);
    EXPECT_EQ(script.opened, std::vector<std::string>{out("three")});
    EXPECT_EQ(w->pdf_out, out("three"));
    expect_state("pdf_file", "=", "after the run");
    expect_state("action_button", "~Impose Single Copy", "after the run");
    EXPECT_EQ(caption_color(ctl("action_button")), QColor(0, 0, 0));
}

TEST_F(SingleCopyRun, SummaryAfterTheLastFile) {
    const struct {
        std::vector<bool> good; // per input file, in order
        std::string summary;    // empty: none
    } table[] = {
        {{true}, "Imposed PDF f0_single.pdf created."},
        {{true, true, true}, "3 files imposed for single copy."},
        {{false, false, true}, "Imposed PDF f2_single.pdf created."},
        {{true, true, false}, ""},
        {{false}, ""},
    };
    for (const auto& r : table) {
        Module1::view_imposed = true;
        open();
        one_up();
        QStringList inputs;
        for (std::size_t i = 0; i < r.good.size(); ++i) {
            const std::string name = "f" + std::to_string(i) + ".pdf";
            inputs << (r.good[i] ? small_pdf(name) : broken_pdf(name));
        }
        script.messages.clear();
        script.opened.clear();
        drop(inputs);
        const std::string at = std::to_string(r.good.size()) + " files, summary " + r.summary;
        ASSERT_FALSE(script.messages.empty()) << at;
        EXPECT_EQ(script.messages.back() == r.summary, !r.summary.empty())
            << at << ": " << script.messages.back();
        // The last output is opened only when it exists.
        EXPECT_EQ(script.opened.size(), r.good.back() ? 1u : 0u) << at;
        expect_state("pdf_file", "=", at);
        close();
    }
}

TEST_F(SingleCopyRun, OneChosenFile) {
    const QString input = small_pdf("brochure.pdf", 3);
    open();
    one_up();
    script.open_files_answers = {{input.toStdString()}};
    act("press action_button");
    EXPECT_EQ(script.chooser,
              (std::vector<std::string>{
                  "Select PDF files to be imposed for Single Copy", FileTypes1::Pdf().name + ";",
                  QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString()}));
    EXPECT_EQ(script.messages, std::vector<std::string>{"Imposed PDF brochure_single.pdf created."});
    EXPECT_EQ(test_support::page_count(out("brochure")), 3);
    EXPECT_TRUE(script.opened.empty()); // "View Imposed PDF" is off
}

TEST_F(SingleCopyRun, PaddingQuestion) {
    const QString input = small_pdf("odd.pdf", 3);
    open();
    act("type rows 1");
    act("type columns 2");
    act("untick duplex");
    // Declined: no output, no message, no summary.
    script.answers = {false};
    drop({input});
    EXPECT_EQ(script.questions, std::vector<std::string>{"Add 1 pages at end and proceed ?"});
    EXPECT_TRUE(script.messages.empty());
    EXPECT_FALSE(written("odd"));
    expect_state("action_button", "~Impose Single Copy", "declined");

    // Accepted: the blank position is added.
    script.answers = {true};
    drop({input});
    EXPECT_EQ(script.messages, std::vector<std::string>{"Imposed PDF odd_single.pdf created."});
    EXPECT_EQ(test_support::page_count(out("odd")), 2);
}

// A dialog handler that fails while the engine asks its question.
struct failing_question : recording_dialogs {
    bool question(const std::string& text) override {
        scripted_dialogs::question(text);
        throw std::runtime_error("no answer");
    }
};

TEST_F(SingleCopyRun, AnExceptionInTheEngineEndsOnlyItsFile) {
    failing_question failing;
    scoped_dialog_handler use(failing);
    const QStringList inputs = {small_pdf("asks.pdf", 3), small_pdf("fits.pdf", 2)};
    open();
    act("type rows 1");
    act("type columns 2");
    act("untick duplex");
    // Alone: the document is freed and no output is left.
    drop({inputs[0]});
    EXPECT_EQ(failing.questions, std::vector<std::string>{"Add 1 pages at end and proceed ?"});
    EXPECT_EQ(failing.messages, std::vector<std::string>{"Unable to write asks_single.pdf."});
    ASSERT_TRUE(Module1::pdfo);
    EXPECT_FALSE(Module1::pdfo->has_output());
    EXPECT_FALSE(written("asks"));
    expect_state("action_button", "~Impose Single Copy", "after the exception");

    // First of two: the run goes on with the next file.
    failing.messages.clear();
    drop(inputs);
    ASSERT_EQ(failing.messages.size(), 2u);
    EXPECT_EQ(failing.messages[0], "Unable to write asks_single.pdf.");
    EXPECT_EQ(failing.messages[1], "Imposed PDF fits_single.pdf created.");
    EXPECT_FALSE(written("asks"));
    EXPECT_TRUE(written("fits"));
}


// A gutter typed key by key into the real field takes a unit, entry by entry,
// as a length field does, in the window's unit: the run places the columns
// that far apart. An entry that is not a length stops the run before any
// file with the message for it.
TEST_F(SingleCopyRun, GutterEntriesTypedWithAUnit) {
    const struct {
        const char* typed;
        double first, second; // the gaps between the three columns, in points
        std::string message;  // empty: the run goes on
    } cases[] = {
        {"8.5in", 612, 612, ""},
        {"3", 8.5, 8.5, ""},
        {"2cm, 5mm", 56.69, 14.17, ""},
        {"12pt", 11.99, 11.99, ""},
        {", 1in", 0, 72, ""},
        {"5,abc", 0, 0, "Gutter X: \"abc\" is not a length."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open();
        show_active(w);
        act("type rows 1");
        act("type columns 3");
        act("untick duplex");
        QLineEdit* xg = field("xg");
        QTest::mouseClick(xg, Qt::LeftButton);
        QTest::keyClicks(xg, c.typed);
        EXPECT_EQ(xg->text().toStdString(), c.typed);
        const std::string name = "in" + std::to_string(n++);
        script.messages.clear();
        drop({small_pdf(name + ".pdf", 3)});
        if (!c.message.empty()) {
            EXPECT_EQ(script.messages, std::vector<std::string>{c.message});
            EXPECT_FALSE(written(name));
        } else {
            const auto copies = test_support::placed_copies(
                test_support::parse_content(test_support::page_content(out(name), 1)), 100, 100);
            ASSERT_EQ(copies.size(), 3u);
            EXPECT_NEAR(copies[1].left - copies[0].left, 100 + c.first, 0.01);
            EXPECT_NEAR(copies[2].left - copies[1].left, 100 + c.second, 0.01);
        }
        close();
    }
}

} // namespace
} // namespace single_window_test
