// Shared set-up of the inspector window tests, offscreen: the window shown in
// points, a recording dialog handler, drops on the action button, and the
// report and table read back.
#pragma once

#include "pdf_info/pdf_info_window.h"

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/widgets/drop_button.h"
#include "support/pdf_fixtures.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pdf_info_test {

using namespace test_support;
using tessarin::pdf_info::pdf_info;

// Sets up the inspector window for each test: the preferred unit is set to points and "pdf_info"
// is put in Module1::openwindows before pdf_info::instance() creates the window and shows it. The
// destructor closes and deletes the window, then restores millimetres, clears the open windows and
// resets the shared document. The helpers write PDFs into the test folder, deliver file drops on
// the action button as the desktop does, and read back the report text, the table cells and
// whether the report is centred.
class pdf_info_window_test : public ::testing::Test {
protected:
    pdf_info_window_test() : handler(answers) {
        Module1::pref_unit = "pt";
        Module1::openwindows = {"pdf_info"};
        w = pdf_info::instance();
        w->show();
    }
    ~pdf_info_window_test() override {
        // A test may already have closed the window; only a window that still exists is closed and
        // deleted.
        if (pdf_info::existing()) {
            w->close();
            delete pdf_info::existing();
        }
        Module1::openwindows.clear();
        Module1::pref_unit = "mm";
        Module1::pdfo.reset();
    }

    std::string pdf(const std::string& name, const std::vector<page_spec>& pages) {
        make_pdf(dir.file(name), pages);
        return dir.file(name);
    }
    static page_spec sized(double w, double h, std::optional<double> rotate = {}) {
        page_spec p;
        p.media = box{0, 0, w, h};
        p.rotate = rotate;
        return p;
    }

    // Drops the files on the action button as the desktop does.
    void drop(const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        // The drag-enter event comes before the drop, as a real drag delivers them.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->action_button, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->action_button, &drop);
        // Delivers queued calls posted to the button now, so that the work a drop starts has
        // finished when drop() returns.
        QCoreApplication::sendPostedEvents(w->action_button, QEvent::MetaCall);
    }

    QString report() const { return w->content->toPlainText(); }
    std::vector<QStringList> rows() const {
        std::vector<QStringList> out;
        for (int r = 0; r < w->property_list->rowCount(); ++r) {
            QStringList cells;
            // Reads six columns from every row, which is the table's full width of headings.
            for (int c = 0; c < 6; ++c) cells << w->property_list->item(r, c)->text();
            out.push_back(cells);
        }
        return out;
    }
    bool centred() const {
        return w->content->document()->defaultTextOption().alignment() & Qt::AlignHCenter;
    }

    temp_folder dir;
    scripted_dialogs answers;
    scoped_dialog_handler handler;
    pdf_info* w = nullptr;
};

} // namespace pdf_info_test
