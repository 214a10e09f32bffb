// The PDF inspector window "pdf_info": takes one PDF file, dropped on
// "Analyze PDF" or chosen with "Select", and shows its report (page count,
// sizes, rotations) or, on "Bounding Box", the table of its page boxes.
#pragma once

#include "imposition/module_window_ui.h"
#include "pdf_info/pdf_analysis.h"

#include <QStringList>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class drop_button;

namespace tessarin::pdf_info {

class pdf_info : public imposition::module_window {
    Q_OBJECT
public:
    // The one window of the class: the open one, or a new one whose opening
    // has run (not yet shown).
    static pdf_info* instance();
    // The open window, or nullptr.
    static pdf_info* existing();

    // The file under inspection and what its last analysis found.
    std::string pdf_in;
    page_data data;

    // Reads pdf_in into the page data and writes the report.
    bool analyze();
    // The report of the page data, in the unit in force.
    void display_pages();

    void PushButton16_Action(); // "Select"
    void action_button_DropObject(const QStringList& files);
    void view_page_Action();
    void view_bbox_Action();

    // ---- controls, named as their objectName ------------------------------
    QPushButton* help_button = nullptr;
    QLabel* copyright_label = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QLineEdit* pdf_file = nullptr;
    QPushButton* PushButton16 = nullptr;
    drop_button* action_button = nullptr;
    QTextEdit* content = nullptr;
    QTableWidget* property_list = nullptr;
    QPushButton* view_page = nullptr;
    QPushButton* view_bbox = nullptr;
    QLineEdit* page_no = nullptr;
    QLabel* image_count = nullptr;
    QWidget* Canvas1 = nullptr;

private:
    explicit pdf_info(QWidget* parent = nullptr);
    void build_controls();
    void Event_Open();
    // Shows the report area in place of the table, emptied and repainted.
    void show_report_area();
};

} // namespace tessarin::pdf_info
