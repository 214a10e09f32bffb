// The inspector window offscreen: its controls, drops and "Select", the
// report and table views, and the messages of a file it cannot read.
#include "pdf_info_window_fixture.h"

#include "foundation/widgets/product.h"
#include "support_ui/window_fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace test_support;
using pdf_info_test::pdf_info_window_test;
using tessarin::pdf_info::pdf_info;

// Drives the inspector window offscreen through the fixture: the layout and texts of its controls,
// drops and the Select chooser, switching between the text report and the box table, a file it
// cannot read and a job held by another window. The report and the table are rebuilt from the page
// data of the last analysis, so tests change the page field or the preferred unit and press a view
// button to see the result. Drops and chooser answers are scripted, and the recorded messages are
// checked after each scenario.
TEST_F(pdf_info_window_test, opens_with_its_controls_and_the_report_area_empty) {
    EXPECT_EQ(w->windowTitle(), "PDF Information");
    EXPECT_EQ(window_test::body_of(w)->size(), QSize(900, 600));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->objectName(), "pdf_info");
    struct control {
        const char* name;
        QRect place;
        QString text;
    };
    const control controls[] = {
        {"help_button", {785, 19, 50, 20}, "HELP"},
        {"TabPanel1", {50, 29, 800, 525}, ""},
        {"Label1", {231, 116, 100, 20}, "PDF Filename"},
        {"pdf_file", {349, 116, 203, 22}, ""},
        {"PushButton16", {568, 117, 80, 20}, "Select"},
        {"action_button", {252, 156, 396, 78}, "Analyze PDF"},
        {"Label11", {252, 237, 396, 20}, "Drop pdf files in the above box or Select pdf files"},
        {"Label14", {252, 341, 396, 20}, "PDF Properties"},
        {"content", {200, 373, 500, 165}, ""},
        {"property_list", {200, 373, 500, 165}, ""},
        {"view_page", {712, 373, 110, 20}, "View Page"},
        {"view_bbox", {712, 416, 110, 20}, "Bounding Box"},
        {"page_no", {736, 448, 60, 22}, "1"},
        {"image_count", {708, 482, 132, 20}, ""},
        {"Canvas1", {785, 60, 50, 50}, ""},
        {"copyright_label", {705, 560, 141, 20}, QString::fromStdString(Module1::copyright)},
    };
    for (const control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = w->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        // Positions are mapped into the window body, so nested widgets compare in the same
        // coordinates as the expected rectangles.
        EXPECT_EQ(QRect(widget->mapTo(window_test::body_of(w), QPoint(0, 0)), widget->size()), c.place);
        QString text;
        // Only buttons, labels and line edits have their text read; any other widget is expected
        // to give an empty string.
        if (auto* b = qobject_cast<QPushButton*>(widget)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(widget)) text = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(widget)) text = e->text();
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(w->TabPanel1->count(), 1);
    EXPECT_EQ(w->TabPanel1->tabText(0), "PDF INFO");
    EXPECT_FALSE(w->pdf_file->isEnabled());
    EXPECT_TRUE(w->content->isVisible());
    EXPECT_FALSE(w->property_list->isVisible());
    EXPECT_TRUE(w->content->isReadOnly());
    EXPECT_TRUE(centred());
    QStringList headings;
    for (int c = 0; c < 6; ++c) headings << w->property_list->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, QStringList({"Property", "Page", "Left", "Bottom", "Width", "Height"}));
    EXPECT_EQ(w->property_list->columnWidth(0), 100);

    // Nothing analysed yet: the table lists nothing, whatever the page field says.
    for (const char* page : {"1", ""}) {
        // With no data the table stays empty for a page number and for an empty field alike.
        w->page_no->setText(page);
        w->view_bbox->click();
        EXPECT_TRUE(w->property_list->isVisible());
        EXPECT_FALSE(w->content->isVisible());
        EXPECT_EQ(w->property_list->rowCount(), 0);
    }
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(pdf_info_window_test, a_drop_analyses_the_first_file_and_shows_its_report) {
    const std::string a4 = pdf("a4.pdf", {sized(595.28, 841.89), sized(595.28, 841.89)});
    const std::string mixed = pdf("mixed.pdf", {sized(595.28, 841.89), sized(595.28, 841.89, 90)});

    // Starts on the table view so the checks below show that a drop switches back to the report.
    w->view_bbox->click(); // a drop goes back to the report
    // Two files are dropped; only the first one is analysed.
    drop({a4, mixed});
    EXPECT_EQ(w->pdf_file->text(), "a4.pdf");
    EXPECT_TRUE(w->content->isVisible());
    EXPECT_FALSE(w->property_list->isVisible());
    EXPECT_EQ(report(), "Page Size : 595.280 x 841.890 pt     Rotation : 0\n\nPage Count : 2");
    EXPECT_TRUE(centred());
    // The caption colour is back at idle once the drop has been handled.
    EXPECT_EQ(w->action_button->caption_color(), drop_button::idle_color);

    drop({mixed});
    EXPECT_EQ(w->pdf_file->text(), "mixed.pdf");
    // The pages differ, so the report gives per-dimension minimum and maximum and a list of pages
    // with rotations; page 2 shows its width and height swapped.
    EXPECT_EQ(report(), "Page Size - Min : 595.280 x 595.280 pt     Max : 841.890 x 841.890 pt\n"
                        "Page Count : 2     Different Page Orientation\n\n"
                        "Page\tSize (pt) & Orientation\n"
                        "1\t\t595.280 x 841.890\t0\n"
                        "2\t\t841.890 x 595.280\t90\n");
    // A report of several sizes turns centring off, and the one-size report below keeps it off.
    EXPECT_FALSE(centred());

    // Left-aligned from now on, also for a one-size report.
    drop({a4});
    EXPECT_EQ(report(), "Page Size : 595.280 x 841.890 pt     Rotation : 0\n\nPage Count : 2");
    EXPECT_FALSE(centred());
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(pdf_info_window_test, bounding_box_and_view_page_switch_views_from_the_stored_data) {
    page_spec first = sized(595.28, 841.89);
    first.trim = box{10, 10, 585.28, 831.89};
    const std::string in = pdf("in.pdf", {first, sized(300, 400)});
    drop({in});
    const QString first_report = report();

    // An empty page field lists every page: each page's boxes, then an empty row. Page 1 has no
    // crop box, so it shows only its media and trim boxes; the trim width is 585.28 − 10 = 575.28.
    w->page_no->setText("");
    w->view_bbox->click();
    const std::vector<QStringList> all = {
        {"Media Box", "1", "0.00", "0.00", "595.28", "841.89"},
        {"Trim Box", "1", "10.00", "10.00", "575.28", "821.89"},
        {"", "", "", "", "", ""},
        {"Media Box", "2", "0.00", "0.00", "300.00", "400.00"},
        {"", "", "", "", "", ""},
    };
    EXPECT_EQ(rows(), all);
    w->view_bbox->click();
    EXPECT_EQ(rows(), all) << "a second press starts from an empty list";

    // 2.9 selects page 2 alone, so the page number is cut down to a whole number, not rounded up
    // to 3.
    w->page_no->setText("2.9");
    w->view_bbox->click();
    EXPECT_EQ(rows(), std::vector<QStringList>(all.begin() + 3, all.end()));
    // 0 and 3 fall outside the two pages, and "x" and a blank are not numbers; each lists nothing.
    for (const char* page : {"0", "3", "x", " "}) {
        w->page_no->setText(page);
        w->view_bbox->click();
        EXPECT_EQ(w->property_list->rowCount(), 0) << page;
    }

    // The boxes are kept in points: another unit lists them anew.
    Module1::pref_unit = "mm";
    w->page_no->setText("2");
    w->view_bbox->click();
    // 300 pt × 25.4 / 72 = 105.83 mm, and 400 pt gives 141.11 mm.
    EXPECT_EQ(rows()[0], QStringList({"Media Box", "2", "0.00", "0.00", "105.83", "141.11"}));

    // The report is also rebuilt in millimetres: 595.28 pt becomes 210.002 mm.
    w->view_page->click();
    EXPECT_TRUE(w->content->isVisible());
    EXPECT_FALSE(w->property_list->isVisible());
    EXPECT_NE(report(), first_report);
    EXPECT_TRUE(report().endsWith(
        " mm\nPage Count : 2\n\nPage\tSize (mm)\n1\t\t210.002 x 297.000\n2\t\t105.833 x 141.111\n"))
        << report().toStdString();
}

TEST_F(pdf_info_window_test, select_analyses_the_chosen_file_and_a_cancel_keeps_the_report) {
    const std::string in = pdf("chosen.pdf", {sized(200, 300)});
    answers.open_file_answers = {in};
    w->PushButton16->click();
    EXPECT_EQ(w->pdf_file->text(), "chosen.pdf");
    EXPECT_EQ(report(), "Page Size : 200.000 x 300.000 pt     Rotation : 0\n\nPage Count : 1");

    answers.open_file_answers = {""}; // cancelled
    w->PushButton16->click();
    // A cancel clears the file name but keeps the report of the last analysis.
    EXPECT_EQ(w->pdf_file->text(), "");
    EXPECT_EQ(report(), "Page Size : 200.000 x 300.000 pt     Rotation : 0\n\nPage Count : 1");

    // While the table shows, "Select" leaves it on screen; the table changes on the next press.
    w->page_no->setText("1");
    w->view_bbox->click();
    const std::string other = pdf("other.pdf", {sized(100, 100)});
    answers.open_file_answers = {other};
    // The new file is analysed, but the table on screen keeps the old 200 pt width until view_bbox
    // is pressed again.
    w->PushButton16->click();
    EXPECT_TRUE(w->property_list->isVisible());
    EXPECT_EQ(w->property_list->item(0, 4)->text(), "200.00");
    w->view_bbox->click();
    EXPECT_EQ(w->property_list->item(0, 4)->text(), "100.00");
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(pdf_info_window_test, a_file_it_cannot_read_gives_one_message_and_empties_the_page_data) {
    // A good file is analysed first, so the emptying after the failure can be seen.
    drop({pdf("good.pdf", {sized(200, 300)})});
    write_file(dir.file("broken.pdf"), "%PDF-1.4 and nothing more");
    answers.open_file_answers = {dir.file("broken.pdf")};
    w->PushButton16->click();
    EXPECT_EQ(answers.messages,
              std::vector<std::string>{"Unable to open broken.pdf as a PDF file.\n"
                                       "The PDF document is damaged and cannot be repaired."});
    // The name field still shows the unreadable file.
    EXPECT_EQ(w->pdf_file->text(), "broken.pdf");
    EXPECT_EQ(report(), "");
    EXPECT_EQ(w->data.pc, 0);
    w->page_no->setText("1");
    w->view_bbox->click();
    EXPECT_EQ(w->property_list->rowCount(), 0);
    w->view_page->click();
    EXPECT_EQ(report(), "");
}

TEST_F(pdf_info_window_test, closing_takes_the_name_out_of_the_open_windows) {
    // Closing removes the "pdf_info" entry that the fixture added.
    w->close();
    EXPECT_TRUE(Module1::openwindows.empty());
}

TEST_F(pdf_info_window_test, a_click_on_the_drop_target_does_nothing_and_a_running_job_blocks_new_files) {
    const std::string in = pdf("in.pdf", {sized(200, 300)});
    answers.open_file_answers = {in};
    // The action button is only a drop target: a click leaves the chooser answer unused.
    w->action_button->click();
    EXPECT_EQ(answers.open_file_answers.size(), 1u) << "no chooser";
    EXPECT_EQ(w->pdf_file->text(), "");
    EXPECT_EQ(report(), "");

    ASSERT_TRUE(Module1::claim_job()); // another window's job
    // Both Select and a drop are ignored while the job is claimed, and the chooser is not opened.
    w->PushButton16->click();
    drop({in});
    Module1::release_job();
    EXPECT_EQ(answers.open_file_answers.size(), 1u);
    EXPECT_EQ(w->pdf_file->text(), "");
    EXPECT_EQ(w->data.pc, 0);

    // Once the job is released, Select works and takes the chooser answer that is still queued.
    w->PushButton16->click();
    EXPECT_EQ(w->data.pc, 1);
    EXPECT_TRUE(answers.messages.empty());
}
