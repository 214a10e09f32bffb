// Where the Qt handler's boxes and choosers open: a box sits over the window
// whose action asked for it, also after a chooser has come and gone, and a
// chooser is wide enough to show its detail columns whole.
#include "foundation/widgets/qt_dialogs.h"

#include "support/pdf_fixtures.h"
#include "widget_test_util.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <functional>
#include <string>

namespace {

// Runs `act` on the modal dialog once it is up, from the event loop.
void when_modal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr) << "no modal dialog shown";
        act(d);
    });
}

struct box_seen {
    QWindow* transient_parent = nullptr;
    QRect frame;
};

// Answers the next box, noting where it stood.
void note_box(box_seen& seen) {
    when_modal([&seen](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr) << "not a message box: " << d->metaObject()->className();
        seen.transient_parent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        seen.frame = box->frameGeometry();
        box->done(QMessageBox::Ok);
    });
}

// Chooses `path` in the chooser that comes up.
void choose(const std::string& path) {
    when_modal([path](QWidget* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(chooser, nullptr) << "not a chooser: " << d->metaObject()->className();
        chooser->selectFile(QString::fromStdString(path));
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

// A box asked for by a window's action sits over that window, whether a
// chooser came before it or not, and wherever another window of the program
// stands: it is transient for the window that asked and centred over it.
TEST(qt_dialogs_place, a_box_is_transient_for_the_window_that_asked_and_centred_over_it) {
    test_support::temp_folder folder;
    const std::string file = folder.file("plain.txt");
    test_support::write_file(file, "no presets\n");

    QWidget other;
    other.setWindowTitle("other");
    other.setGeometry(500, 350, 280, 200);
    other.show();

    const struct {
        const char* how;
        bool chooser_first;
        bool question;
    } cases[] = {
        {"message after a chooser", true, false},
        {"question after a chooser", true, true},
        {"message alone", false, false},
        {"question alone", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget asker;
        asker.setWindowTitle("asker");
        asker.setGeometry(30, 40, 420, 320);
        show_active(&asker);
        qt_dialogs handler;
        box_seen seen;
        // Run as a window's action runs: from its event handler, on the event loop.
        QTimer::singleShot(0, [&] {
            if (c.chooser_first) {
                choose(file);
                EXPECT_EQ(handler.choose_open_file("Import Defaults", "text/plain;"), file);
            }
            note_box(seen);
            if (c.question)
                handler.question("Replace the set?");
            else
                handler.message("Invalid Default File");
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.frame.isNull(); })) << "no box came up";
        EXPECT_EQ(seen.transient_parent, asker.windowHandle())
            << "transient for "
            << (seen.transient_parent ? seen.transient_parent->title().toStdString() : "none");
        const QPoint off = seen.frame.center() - asker.frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 4)
            << "box centred at " << seen.frame.center().x() << "," << seen.frame.center().y()
            << ", window at " << asker.frameGeometry().center().x() << ","
            << asker.frameGeometry().center().y();
    }
}

// The chooser opens with its name, size, type and date columns each as wide
// as what it shows, all within the view, for names and sizes as they come.
TEST(qt_dialogs_place, a_chooser_shows_its_detail_columns_whole) {
    test_support::temp_folder folder;
    test_support::write_file(folder.file("placement.pdf"), std::string(298, 'x'));
    test_support::write_file(folder.file("Spring catalogue 2027 cover.pdf"), std::string(1536, 'x'));
    test_support::write_file(folder.file("notes for the press.txt"), std::string(12, 'x'));
    const struct {
        chooser_kind kind;
        const char* filter;
    } kinds[] = {
        {chooser_kind::open_files, "application/pdf;"},
        {chooser_kind::open_file, "application/pdf;text/plain;"},
        {chooser_kind::save_file, "text/plain;"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.filter);
        QFileDialog dialog;
        configure_chooser(dialog, k.kind, "Select", k.filter, folder.path(), "notes for the press.txt");
        dialog.show();
        auto* view = dialog.findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }));
        QHeaderView* header = view->header();
        // The chooser widens itself through the window manager, which answers
        // in its own time: wait for the widths to settle before reading them.
        const auto fits = [&] {
            for (int column = 0; column < 4; ++column)
                if (header->sectionViewportPosition(column) + header->sectionSize(column) >
                    view->viewport()->width())
                    return false;
            return true;
        };
        QTest::qWaitFor(fits, 5000);
        QCoreApplication::processEvents();
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
            EXPECT_FALSE(header->isSectionHidden(column));
            const int shown = header->sectionSize(column);
            EXPECT_GE(shown, static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
            EXPECT_GE(shown, header->sectionSizeHint(column));
            EXPECT_LE(header->sectionViewportPosition(column) + shown, view->viewport()->width());
        }
        dialog.reject();
    }
}

} // namespace
