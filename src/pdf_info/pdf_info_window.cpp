/*
 * Builds and drives the PDF information window, of which at most one exists at a time. A file
 * chosen with "Select" or dropped on the action button goes through analyze, which reads it into
 * data under a job guard while a repaint observer keeps the window drawn. The result is shown in
 * one of two views sharing one rectangle: the text report from report_text, or the page-box table
 * from bbox_rows. show_report_area and view_bbox_Action swap which view is visible, and
 * display_pages refills the report from data.
 */
#include "pdf_info/pdf_info_window.h"

#include "foundation/dialogs.h"
#include "foundation/file_types.h"
#include "foundation/job_observer.h"
#include "foundation/module1.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/logo_canvas.h"
#include "foundation/widgets/product.h"
#include "pdf_info/pdf_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace tessarin::pdf_info {

namespace {

// A QPointer, so it becomes null when the window is destroyed and instance() then builds a new
// one.
QPointer<pdf_info> the_window;

// Lets the window repaint while a long file is read; the user's input waits.
class repaint_observer : public job_observer {
public:
    // Repaints and timers are processed while a file is read, but clicks and key presses wait
    // until it ends, so no second analysis can start midway.
    void yield() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
};

template <class W>
W* placed(W* widget, const char* name, int x, int y, int w, int h) {
    // Names and places a widget in one call and returns it with its own type for further setup.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* small_caption(QWidget* parent, const char* name, const QString& text, int y) {
    // Captions span x 252 to 648, the same span as the action button.
    auto* label = placed(new QLabel(text, parent), name, 252, y, 396, 20);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    return label;
}

} // namespace

pdf_info* pdf_info::instance() {
    if (!the_window) the_window = new pdf_info;
    return the_window;
}

pdf_info* pdf_info::existing() { return the_window; }

pdf_info::pdf_info(QWidget* parent) : module_window("pdf_info", parent) {
    set_frame("PDF Information", 900, 600);
    build_controls();
    Event_Open();
}

void pdf_info::build_controls() {
    // The tab panel comes first so that the controls, children of the window
    // at window coordinates, lie on top of it.
    TabPanel1 = placed(new QTabWidget(body()), "TabPanel1", 50, 29, 800, 525);
    // The tab page stays empty; every control is a child of body(), not of the tab.
    TabPanel1->addTab(new QWidget, "PDF INFO");

    help_button = placed(new QPushButton("HELP", body()), "help_button", 785, 19, 50, 20);
    copyright_label = placed(new QLabel(body()), "copyright_label", 705, 560, 141, 20);
    copyright_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* Label1 = placed(new QLabel("PDF Filename", body()), "Label1", 231, 116, 100, 20);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pdf_file = placed(new QLineEdit(body()), "pdf_file", 349, 116, 203, 22);
    pdf_file->setEnabled(false);
    PushButton16 = placed(new QPushButton("Select", body()), "PushButton16", 568, 117, 80, 20);

    action_button = placed(new drop_button("Analyze PDF", FileTypes1::Pdf().name + ";", body()),
                           "action_button", 252, 156, 396, 78);
    // The drop button reads this to know whether a job is running.
    action_button->busy = &module_window::job_busy;
    small_caption(body(), "Label11", "Drop pdf files in the above box or Select pdf files", 237);
    small_caption(body(), "Label14", "PDF Properties", 341);

    // The report and the table below share one rectangle; only one of them is visible at a time.
    content = placed(new QTextEdit(body()), "content", 200, 373, 500, 165);
    content->setReadOnly(true);
    content->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    property_list = placed(new QTableWidget(0, 6, body()), "property_list", 200, 373, 500, 165);
    property_list->setHorizontalHeaderLabels({"Property", "Page", "Left", "Bottom", "Width", "Height"});
    property_list->verticalHeader()->hide();
    property_list->setShowGrid(true);
    property_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    property_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows of one text line. The scroll bar is always there, as beside the
    // report, so the width left for the six columns never changes when a long
    // list makes it appear; the five number columns share that width.
    property_list->verticalHeader()->setDefaultSectionSize(property_list->fontMetrics().height() + 6);
    property_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    property_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Set after the stretch mode so the first column alone keeps a fixed 100 px.
    property_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    property_list->setColumnWidth(0, 100);

    view_page = placed(new QPushButton("View Page", body()), "view_page", 712, 373, 110, 20);
    view_bbox = placed(new QPushButton("Bounding Box", body()), "view_bbox", 712, 416, 110, 20);
    // Starts at "1"; bbox_rows reads an empty field as every page.
    page_no = placed(new QLineEdit("1", body()), "page_no", 736, 448, 60, 22);
    page_no->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    image_count = placed(new QLabel(body()), "image_count", 708, 482, 132, 20);
    image_count->setAlignment(Qt::AlignCenter);
    Canvas1 = placed(new tessarin_logo(body()), "Canvas1", 785, 60, 50, 50);

    connect(help_button, &QPushButton::clicked, this, &pdf_info::help_button_Action);
    connect(PushButton16, &QPushButton::clicked, this, &pdf_info::PushButton16_Action);
    connect(action_button, &drop_button::files_dropped, this, &pdf_info::action_button_DropObject);
    connect(view_page, &QPushButton::clicked, this, &pdf_info::view_page_Action);
    connect(view_bbox, &QPushButton::clicked, this, &pdf_info::view_bbox_Action);
}

void pdf_info::Event_Open() {
    copyright_label->setText(QString::fromStdString(Module1::copyright));
    // The report starts centred; display_pages switches it to left alignment once a table has been
    // shown, and nothing here switches it back.
    content->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    content->setVisible(true);
    property_list->setVisible(false);
}

bool pdf_info::analyze() {
    // A second analysis is refused while one runs or another job holds the document.
    if (running() || job_busy()) return false;
    bool ok;
    {
        // The guard and observer last only for the read, so the job is over before the report is
        // drawn.
        job_guard guard(*this);
        repaint_observer observer;
        ok = analyze_pdf(pdf_in, data, &observer);
    }
    // Runs on failure too: a failed read empties data, which gives an empty report, but when the
    // job lock could not be claimed data is kept and the previous report is drawn again.
    display_pages();
    image_count->clear();
    return ok;
}

void pdf_info::display_pages() {
    // Once a per-page table has been shown the report stays left-aligned.
    if (report_has_table(data)) content->document()->setDefaultTextOption(QTextOption(Qt::AlignLeft));
    QString text = QString::fromStdString(report_text(data));
    // report_text breaks lines with '\r'; they are turned into '\n' for plain text.
    text.replace('\r', '\n');
    content->setPlainText(text);
}

void pdf_info::show_report_area() {
    property_list->setVisible(false);
    content->setVisible(true);
    content->clear();
    content->repaint();
}

void pdf_info::PushButton16_Action() {
    if (job_busy()) return;
    pdf_in = dialogs().choose_open_file("Select", FileTypes1::All());
    pdf_file->clear();
    // A cancelled dialog gives an empty path: the name field stays cleared and the previous data
    // is kept.
    if (pdf_in.empty()) return;
    pdf_file->setText(QFileInfo(QString::fromStdString(pdf_in)).fileName());
    analyze();
}

void pdf_info::action_button_DropObject(const QStringList& files) {
    // Reset at the start as well as the end, so early returns also leave the caption idle.
    action_button->set_caption_color(drop_button::idle_color);
    if (files.isEmpty() || job_busy()) return;
    show_report_area();
    pdf_in = files.first().toStdString(); // one file at a time: the rest of a drop is ignored
    pdf_file->clear();
    pdf_file->setText(QFileInfo(files.first()).fileName());
    analyze();
    action_button->set_caption_color(drop_button::idle_color);
}

void pdf_info::view_page_Action() {
    show_report_area();
    display_pages();
}

void pdf_info::view_bbox_Action() {
    property_list->setVisible(true);
    content->setVisible(false);
    // The table is emptied and rebuilt on each press: page_no "2" lists only page 2's boxes, an
    // out-of-range page gives an empty table, and the blank row that bbox_rows adds after each
    // page shows as an empty table row.
    property_list->setRowCount(0);
    for (const bbox_row& row : bbox_rows(data, page_no->text().toStdString())) {
        const int r = property_list->rowCount();
        property_list->insertRow(r);
        for (int c = 0; c < 6; ++c)
            property_list->setItem(r, c, new QTableWidgetItem(QString::fromStdString(row[c])));
    }
}

} // namespace tessarin::pdf_info
