// Runs of the multiple-copies window on generated files: the checks, drops
// and the chooser, the engine per imposition mode, failures, the help window.
#include "ups_window_fixture.h"

#include "foundation/widgets/help_window.h"

#include <QTest>

namespace ups_window_test {
namespace {

// ---- closing and help --------------------------------------------------------------

TEST_F(UpsWindow, HelpIsModalAndClosesWithTheWindow) {
    Module1::openwindows = {"ups", "single_copy", "ups"};
    open();
    bool seen = false;
    bool was_modal = false;
    answer_modal("", seen, [&](QWidget* d) { was_modal = d == help_window::find("help_ups"); });
    act("press help_button");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(was_modal);
    flush_deletes();
    EXPECT_EQ(help_window::find("help_ups"), nullptr);

    help_window::show_help(*w->help());
    w->close();
    flush_deletes();
    EXPECT_EQ(ups::existing(), nullptr);
    EXPECT_EQ(help_window::find("help_ups"), nullptr);
    EXPECT_EQ(Module1::openwindows, (std::vector<std::string>{"single_copy", "ups"}));

    // A new opening starts afresh.
    open();
    EXPECT_EQ(text("sh_wd"), "320.00");
}

// ---- runs ------------------------------------------------------------------------

TEST_F(UpsWindowRun, SizeAndPrintAreaChecks) {
    struct row {
        const char* unit;
        const char *sw, *sh, *pw, *ph;
        const char* message; // empty: the checks pass
    };
    const std::string specify = "Please specify Sheet size and Print area";
    const row table[] = {
        {"mm", "320", "475", "310", "", "Please specify Sheet size and Print area"},
        {"mm", "320", "475", "310", "0", "Please specify Sheet size and Print area"},
        {"mm", "abc", "475", "310", "450", "Please specify Sheet size and Print area"},
        {"mm", "320", "475", "320", "450", ""},
        {"mm", "320", "449.99", "310", "450", "Improper Print area"},
        {"mm", "-320", "475", "310", "450", "Improper Print area"},
        {"mm", "320", "475", "-400", "450", "Improper Print area"},
        {"mm", "320", "475", "310", "-480", "Improper Print area"},
        {"mm", "320", "475", "-310", "-450", ""},
        {"pt", "320", "475", "315", "450", ""},
        {"in", "320.00", "475.00", "315.00", "450.00", ""},
    };
    for (const row& r : table) {
        Module1::pref_unit = r.unit;
        open();
        act(std::string("set sh_wd ") + r.sw);
        act(std::string("set sh_ht ") + r.sh);
        act(std::string("set prt_wd ") + r.pw);
        act(std::string("set prt_ht ") + r.ph);
        const std::string at = std::string(r.unit) + " " + r.sw + " " + r.sh + " " + r.pw + " " + r.ph;
        const bool size_refused = r.message == specify;

        // The press: the size check comes before the chooser; an entry
        // without a file ends a run that passed the checks, silently.
        Module1::files = {"earlier.pdf"};
        script.messages.clear();
        script.open_files_answers = {{""}};
        act("press action_button");
        EXPECT_EQ(script.messages,
                  r.message[0] ? std::vector<std::string>{r.message} : std::vector<std::string>{})
            << at;
        EXPECT_EQ(script.open_files_answers.size(), size_refused ? 1u : 0u) << at;
        EXPECT_EQ(placed(), size_refused ? "earlier.pdf" : "") << at;

        // The drop makes the same size check before it touches the list.
        if (size_refused) {
            script.messages.clear();
            drop_on(ctl("action_button"), {small_pdf("never.pdf")});
            EXPECT_EQ(script.messages, std::vector<std::string>{specify}) << at;
            EXPECT_EQ(placed(), "earlier.pdf") << at;
        }
        w->close();
        flush_deletes();
    }
}

TEST_F(UpsWindowRun, DragColoursAndCancelledChooser) {
    open();
    QWidget* button = ctl("action_button");
    const struct {
        const char* file;
        QColor colour;
    } drags[] = {{"/tmp/A.PDF", QColor(0, 255, 0)},
                 {"/tmp/notes.txt", QColor(255, 0, 0)},
                 {"/tmp/b.pdf", QColor(0, 255, 0)}};
    for (const auto& d : drags) {
        std::unique_ptr<QMimeData> data(file_data({d.file}));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &enter);
        EXPECT_TRUE(enter.isAccepted()) << d.file;
        EXPECT_EQ(caption_color(button), d.colour) << d.file;
        QDragLeaveEvent leave;
        QApplication::sendEvent(button, &leave);
        EXPECT_EQ(caption_color(button), QColor(0, 0, 0)) << d.file;
    }

    // Nothing but non-PDF files: nothing runs, the list stays.
    Module1::files = {"earlier.pdf"};
    drop_on(button, {"/tmp/notes.txt"});
    EXPECT_EQ(placed(), "earlier.pdf");
    EXPECT_EQ(caption_color(button), QColor(0, 0, 0));

    script.open_files_answers = {{}};
    act("press action_button");
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(Module1::files, std::vector<std::string>{"earlier.pdf"});
}

TEST_F(UpsWindowRun, ThreeDroppedFilesAndOneChosenFile) {
    Module1::view_imposed = true;
    const QStringList inputs = {small_pdf("one.pdf"), small_pdf("two.PDF", 2), small_pdf("three.pdf")};
    test_support::write_file(dir.file("notes.txt"), "not a pdf");
    open();
    act("type rows 2");
    act("type columns 3");
    drop_on(ctl("action_button"),
            {inputs[0], QString::fromStdString(dir.file("notes.txt")), inputs[1], inputs[2]});

    EXPECT_EQ(Module1::files, (std::vector<std::string>{inputs[0].toStdString(), inputs[1].toStdString(),
                                                        inputs[2].toStdString()}));
    EXPECT_EQ(script.messages, std::vector<std::string>{"3 files imposed."});
    for (const char* name : {"one", "two", "three"})
        EXPECT_TRUE(test_support::file_exists(out(name))) << name;
    EXPECT_EQ(script.opened, std::vector<std::string>{out("three")});
    expect_state("pdf_file", "=", "after the run");
    expect_state("action_button", "~Impose Pages", "after the run");
    expect_state("progress", "hidden", "after the run");
    EXPECT_EQ(w->ocol, 3);
    EXPECT_EQ(w->orow, 2);

    // One chosen file: its summary, and nothing opened without the setting.
    Module1::view_imposed = false;
    script.messages.clear();
    script.opened.clear();
    script.open_files_answers = {{inputs[0].toStdString()}};
    act("press action_button");
    EXPECT_EQ(script.chooser,
              (std::vector<std::string>{
                  "Select PDF files to be modified", FileTypes1::Pdf().name + ";",
                  QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString()}));
    EXPECT_EQ(script.messages,
              std::vector<std::string>{"one_ups.pdf file created with 3 columns and 2 rows."});
    EXPECT_TRUE(script.opened.empty());
}

TEST_F(UpsWindowRun, ImpositionModePicksTheEngine) {
    // Two pages: the plain engine writes a sheet per page, work and turn or
    // tumble one sheet for the pair.
    const QString pair = small_pdf("pair.pdf", 2);
    // The summary shows while the caption still holds the engine's last
    // status text, which tells the engines apart too.
    const struct {
        const char* mode;
        int sheets;
        const char* last_caption;
    } table[] = {
        {"", 2, "Writing PDF."}, {"tick turn", 1, "Writing PDF."}, {"tick tumble", 1, "Writing PDF"}};
    std::vector<std::string> contents;
    for (const auto& r : table) {
        open();
        if (r.mode[0]) act(r.mode);
        script.messages.clear();
        script.captions.clear();
        script.caption = [this] { return ctl<QPushButton>("action_button")->text().toStdString(); };
        drop_on(ctl("action_button"), {pair});
        script.caption = nullptr;
        EXPECT_EQ(script.captions, std::vector<std::string>{r.last_caption}) << r.mode;
        expect_state("action_button", "~Impose Pages", r.mode);
        ASSERT_EQ(script.messages.size(), 1u) << r.mode;
        EXPECT_EQ(script.messages[0], "pair_ups.pdf file created with " + std::to_string(w->ocol) +
                                          " columns and " + std::to_string(w->orow) + " rows.")
            << r.mode;
        EXPECT_EQ(test_support::page_count(out("pair")), r.sheets) << r.mode;
        contents.push_back(test_support::page_content(out("pair"), 1));
        w->close();
        flush_deletes();
    }
    EXPECT_NE(contents[1], contents[2]);
}

TEST_F(UpsWindowRun, FailingFileStopsTheRun) {
    Module1::view_imposed = true;
    const QString first = small_pdf("first.pdf");
    test_support::write_file(dir.file("broken.pdf"), "%PDF-1.4 this is no PDF");
    const QString third = small_pdf("third.pdf");
    open();
    drop_on(ctl("action_button"), {first, QString::fromStdString(dir.file("broken.pdf")), third});

    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_NE(script.messages[0].find("broken.pdf"), std::string::npos) << script.messages[0];
    EXPECT_TRUE(test_support::file_exists(out("first")));
    EXPECT_FALSE(test_support::file_exists(out("broken")));
    EXPECT_FALSE(test_support::file_exists(out("third")));
    EXPECT_TRUE(script.opened.empty());
    expect_state("pdf_file", "=broken.pdf", "after the failure");
    expect_state("action_button", "~Impose Pages", "after the failure");
    expect_state("progress", "hidden", "after the failure");
    EXPECT_EQ(caption_color(ctl("action_button")), QColor(0, 0, 0));
}

TEST_F(UpsWindowRun, RunIgnoresDropsClicksAndClosing) {
    const QStringList inputs = {small_pdf("a.pdf", 3), small_pdf("b.pdf", 3)};
    const QString late = small_pdf("late.pdf");
    open();
    bool tried = false, was_running = false, late_drop_accepted = true;
    QString caption_seen;
    script.open_files_answers = {{late.toStdString()}};
    QTimer::singleShot(0, [&] {
        tried = true;
        was_running = w->running();
        caption_seen = ctl<QPushButton>("action_button")->text();
        w->close();
        act("press action_button");
        late_drop_accepted = drop_only(ctl("action_button"), {late});
        run_dropped(ctl("action_button"));
    });
    drop_on(ctl("action_button"), inputs);

    ASSERT_TRUE(tried);
    EXPECT_TRUE(was_running);
    EXPECT_FALSE(late_drop_accepted);
    EXPECT_NE(caption_seen, "Impose Pages");
    flush_deletes();
    EXPECT_EQ(ups::existing(), w);
    EXPECT_EQ(script.open_files_answers.size(), 1u);
    EXPECT_EQ(script.messages, std::vector<std::string>{"2 files imposed."});
    EXPECT_FALSE(test_support::file_exists(out("late")));
    EXPECT_EQ(Module1::files.size(), 2u);
}

// The drop is taken at once and the run starts from the event loop after it,
// so the program the files were dragged from is never held by a run.
TEST_F(UpsWindowRun, DropIsAcceptedBeforeTheRunStarts) {
    const QString input = small_pdf("quick.pdf");
    open();
    Module1::files = {"earlier.pdf"};
    EXPECT_TRUE(drop_only(ctl("action_button"), {input}));
    EXPECT_EQ(placed(), "earlier.pdf");
    EXPECT_TRUE(script.messages.empty());
    run_dropped(ctl("action_button"));
    EXPECT_EQ(placed(), input.toStdString());
    EXPECT_EQ(script.messages,
              std::vector<std::string>{"quick_ups.pdf file created with 8 columns and 12 rows."});
}

// Real mouse and key events reach the window while its run goes on: none may
// change a setting, so every file is imposed as the run started.
TEST_F(UpsWindowRun, UserInputDuringARunChangesNothing) {
    const QStringList inputs = {small_pdf("first.pdf", 2), small_pdf("second.pdf", 2)};
    open();
    show_active(w);
    int events_sent = 0;
    bool help_opened = false;
    QTimer::singleShot(0, [&] {
        if (!w->running()) return;
        QTest::mouseClick(ctl("turn"), Qt::LeftButton);
        QTest::mouseClick(ctl("rows"), Qt::LeftButton);
        QTest::keyClicks(ctl("rows"), "1");
        // A help window that opened anyway is closed, so the test goes on.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                help_opened = true;
                modal->close();
            }
        });
        QTest::mouseClick(ctl("help_button"), Qt::LeftButton);
        QTest::mouseClick(ctl("BevelButton1"), Qt::LeftButton);
        events_sent = 5;
    });
    drop_on(ctl("action_button"), inputs);

    ASSERT_EQ(events_sent, 5);
    EXPECT_FALSE(box("turn")->isChecked());
    EXPECT_EQ(text("rows"), "");
    EXPECT_EQ(text("sh_wd"), "320.00");
    EXPECT_FALSE(help_opened);
    EXPECT_EQ(script.messages, std::vector<std::string>{"2 files imposed."});
    // Plain imposition for both: a sheet per page, not one turned pair.
    EXPECT_EQ(test_support::page_count(out("first")), 2);
    EXPECT_EQ(test_support::page_count(out("second")), 2);

    // After the run the window takes input again.
    QTest::mouseClick(ctl("turn"), Qt::LeftButton);
    EXPECT_TRUE(box("turn")->isChecked());
}

// Records the text of the file-name field each time it is painted.
class paint_log : public QObject {
public:
    std::vector<QString> texts;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) texts.push_back(qobject_cast<QLineEdit*>(watched)->text());
        return false;
    }
};

// The file-name field shows each state of a run at once: emptied before each
// file, the file's name while it is imposed, emptied at the end before the
// result opens.
TEST_F(UpsWindowRun, FileNameFieldIsRepaintedAtOnce) {
    Module1::view_imposed = true;
    const QStringList inputs = {small_pdf("a.pdf"), small_pdf("b.pdf")};
    open();
    show_active(w);
    paint_log log;
    field("pdf_file")->installEventFilter(&log);
    std::vector<QString> at_open;
    script.on_open = [&] { at_open = log.texts; };
    drop_on(ctl("action_button"), inputs);

    ASSERT_EQ(script.opened, std::vector<std::string>{out("b")});
    // Paints of one state may repeat; the states must come in this order.
    std::vector<QString> states;
    for (const QString& t : at_open)
        if (states.empty() || states.back() != t) states.push_back(t);
    while (!states.empty() && states.front().isEmpty()) states.erase(states.begin());
    EXPECT_EQ(states, (std::vector<QString>{"a.pdf", "", "b.pdf", ""}));
}

// A desktop that cannot open the result is reported, not passed over.
TEST_F(UpsWindowRun, ResultTheDesktopCannotOpenIsReported) {
    Module1::view_imposed = true;
    const QString input = small_pdf("shown.pdf");
    open();
    script.open_succeeds = false;
    drop_on(ctl("action_button"), {input});
    EXPECT_EQ(script.opened, std::vector<std::string>{out("shown")});
    EXPECT_EQ(script.messages,
              (std::vector<std::string>{"shown_ups.pdf file created with 8 columns and 12 rows.",
                                        "Unable to open shown_ups.pdf in a viewer."}));
}

} // namespace
} // namespace ups_window_test
