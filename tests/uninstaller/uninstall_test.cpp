// The uninstaller on a temporary data folder: what "YES" removes and leaves,
// the messages, and the window itself.
#include "app_data/app_data_path.h"
#include "uninstaller/uninstall_steps.h"
#include "uninstaller/uninstall_window.h"

#include "support/pdf_fixtures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using test_support::temp_folder;
using test_support::write_file;

namespace {

// Points XDG_DATA_HOME at a fresh temporary folder for each test, so the data folder the tests
// look for lies under it. The value is set in the constructor, before any test body or window
// reads it, and put back in the destructor, which runs before the temporary folders are removed.
class uninstall_test : public ::testing::Test {
protected:
    uninstall_test() {
        old_data_home = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data_home.path()));
    }
    ~uninstall_test() override { qputenv("XDG_DATA_HOME", old_data_home); }

    // The TESSARIN data folder under the temporary data home; it need not exist.
    std::string folder() const { return data_home.file("TESSARIN"); }
    std::string in_folder(const std::string& name) const { return folder() + "/" + name; }
    // Builds a full installation: the scripts folder first, then one file holding "x" for each
    // name in installation_files.
    void make_installation() const {
        fs::create_directories(in_folder("scripts"));
        for (const std::string& name : installation_files) write_file(in_folder(name), "x");
    }
    // symlink_status does not follow links, so a dangling link still counts as present. With the
    // error_code overload, a missing path gives a not-found status instead of throwing, and
    // exists() on that status is false.
    static bool present(const std::string& path) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(path, ec));
    }

    temp_folder data_home;
    // Link targets live here, so a test can see whether removal went through a link into what it
    // points to.
    temp_folder elsewhere; // outside the data folder: links point here

private:
    // The value XDG_DATA_HOME had before the test, written back by the destructor.
    QByteArray old_data_home;
};

} // namespace

TEST_F(uninstall_test, both_programs_name_the_same_folder) { EXPECT_EQ(app_data_path(), folder()); }

// Each case starts from a removed folder, so nothing one case leaves reaches the next. The outcome
// is left exactly when some entry must survive.
TEST_F(uninstall_test, removes_the_installation_and_leaves_what_is_not_its_own) {
    struct case_ {
        const char* name;
        std::function<void()> arrange;
        uninstall_outcome outcome;
        // Fixed names listed here are exempt from the check that every installation file is gone.
        std::vector<std::string> left; // entries under the folder still there afterwards
    };
    const case_ cases[] = {
        {"every file and a full scripts folder",
         [&] {
             make_installation();
             write_file(in_folder("scripts/a.txt"), "a");
             write_file(in_folder("scripts/b.js"), "b");
             fs::create_directory(in_folder("scripts/empty"));
         },
         uninstall_outcome::removed,
         {}},
        {"an empty folder", [&] { fs::create_directories(folder()); }, uninstall_outcome::removed, {}},
        {"no scripts folder",
         [&] {
             fs::create_directories(folder());
             write_file(in_folder("pref.txt"), "p");
         },
         uninstall_outcome::removed,
         {}},
        {"a file of the user's",
         [&] {
             make_installation();
             write_file(in_folder("notes.txt"), "mine");
         },
         uninstall_outcome::left,
         {"notes.txt"}},
        {"another folder",
         [&] {
             make_installation();
             fs::create_directories(in_folder("archive"));
         },
         uninstall_outcome::left,
         {"archive"}},
        {"a full sub-folder of scripts",
         [&] {
             make_installation();
             write_file(in_folder("scripts/a.txt"), "a");
             fs::create_directories(in_folder("scripts/old"));
             write_file(in_folder("scripts/old/keep.txt"), "k");
         },
         uninstall_outcome::left,
         {"scripts", "scripts/old", "scripts/old/keep.txt"}},
        {"a fixed name that is a full folder",
         [&] {
             make_installation();
             // A fixed name replaced by a folder with content: an entry of the expected name but
             // the wrong kind is kept with what it holds.
             fs::remove(in_folder("crop.txt"));
             fs::create_directories(in_folder("crop.txt"));
             write_file(in_folder("crop.txt/inner"), "i");
         },
         uninstall_outcome::left,
         {"crop.txt", "crop.txt/inner"}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        c.arrange();
        EXPECT_EQ(remove_installation(folder()), c.outcome);
        for (const std::string& name : c.left) EXPECT_TRUE(present(in_folder(name))) << name;
        // For example, in the crop.txt case crop.txt is exempt, while every other fixed name must
        // be absent.
        for (const std::string& name : installation_files) {
            if (std::find(c.left.begin(), c.left.end(), name) == c.left.end()) {
                EXPECT_FALSE(present(in_folder(name))) << name;
            }
        }
        EXPECT_FALSE(present(in_folder("scripts/a.txt")));
        // The folder survives exactly when something is left. An empty left list means the folder
        // itself must be gone.
        EXPECT_EQ(present(folder()), !c.left.empty());
    }
}

TEST_F(uninstall_test, links_are_removed_as_links_and_what_they_point_to_survives) {
    fs::create_directories(elsewhere.file("scripts_target/sub"));
    write_file(elsewhere.file("scripts_target/precious.txt"), "p");
    write_file(elsewhere.file("defaults_target.txt"), "d");
    fs::create_directories(elsewhere.file("dir_target"));
    write_file(elsewhere.file("dir_target/inner.txt"), "i");

    make_installation();
    // The freshly made scripts folder is empty, so remove() deletes it, making room for a link of
    // the same name.
    fs::remove(in_folder("scripts"));
    fs::create_directory_symlink(elsewhere.file("scripts_target"), in_folder("scripts"));
    fs::remove(in_folder("defaults.txt"));
    fs::create_symlink(elsewhere.file("defaults_target.txt"), in_folder("defaults.txt"));
    // The link points at a path that never exists, so only symlink_status sees it. It is not an
    // installation entry, so the folder stays and the outcome is left.
    fs::create_symlink(elsewhere.file("gone"), in_folder("pref.txt.dangling"));
    EXPECT_EQ(remove_installation(folder()), uninstall_outcome::left); // the dangling link is not ours
    EXPECT_FALSE(present(in_folder("scripts")));
    EXPECT_FALSE(present(in_folder("defaults.txt")));
    EXPECT_TRUE(present(elsewhere.file("scripts_target/precious.txt")));
    EXPECT_TRUE(fs::is_directory(elsewhere.file("scripts_target/sub")));
    EXPECT_TRUE(present(elsewhere.file("defaults_target.txt")));

    // A link inside a real scripts folder, and the data folder itself a link.
    fs::remove_all(folder());
    make_installation();
    // A directory link nested in a real scripts folder: removed as a link, while the file behind
    // it stays.
    fs::create_directory_symlink(elsewhere.file("dir_target"), in_folder("scripts/linked"));
    EXPECT_EQ(remove_installation(folder()), uninstall_outcome::removed);
    EXPECT_TRUE(present(elsewhere.file("dir_target/inner.txt")));

    // The data folder is itself a link to dir_target, which holds a file that is no installation
    // file. The outcome is still removed, and the target's content is untouched.
    fs::create_directory_symlink(elsewhere.file("dir_target"), folder());
    EXPECT_EQ(remove_installation(folder()), uninstall_outcome::removed);
    EXPECT_FALSE(present(folder()));
    EXPECT_TRUE(present(elsewhere.file("dir_target/inner.txt")));
}

// Neither a missing folder nor an empty path creates anything. The data home stays empty.
TEST_F(uninstall_test, no_folder_is_not_found_and_nothing_is_created) {
    EXPECT_EQ(remove_installation(folder()), uninstall_outcome::not_found);
    EXPECT_EQ(remove_installation(""), uninstall_outcome::not_found);
    EXPECT_TRUE(data_home.entries().empty());
}

// ---- the window ----------------------------------------------------------------

namespace {

// Collects messages through show_message instead of letting the window show them. The window is
// shown and events are processed, so it is laid out and visible before the test acts.
struct window_run {
    uninstall window;
    std::vector<QString> messages;
    window_run() {
        window.show_message = [this](const QString& text) { messages.push_back(text); };
        window.show();
        QCoreApplication::processEvents();
    }
};

// Walks the focus chain from `from` until it returns to `from` or ends. It gives the first widget
// that accepts Tab focus and is visible within the window, or nullptr.
QWidget* next_tab_stop(QWidget* from) {
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(from->window())) return w;
    return nullptr;
}

// Sends the key straight to `target`, press then release, bypassing whatever has focus.
void press_key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST_F(uninstall_test, the_window_asks_its_question) {
    window_run run;
    uninstall& w = run.window;
    EXPECT_EQ(w.windowTitle(), "TESSARIN Uninstaller");
    EXPECT_EQ(w.actual_product_name, "TESSARIN");
    EXPECT_EQ(w.size(), QSize(600, 400));
    EXPECT_EQ(w.minimumSize(), QSize(64, 64));
    EXPECT_EQ(w.maximumSize(), QSize(32000, 32000));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    struct control {
        const char* name;
        QRect place;
        QString text;
    };
    // Places are in the parent's coordinates. Canvas1's empty text skips the label checks; only
    // its geometry and, below, its pixmap are tested.
    const control controls[] = {
        {"Canvas1", QRect(275, 22, 50, 50), ""},
        {"Label1", QRect(80, 119, 440, 33), "Are you sure you wish to delete"},
        {"Label2", QRect(80, 164, 440, 33), "TESSARIN installation files ?"},
        {"PushButton2", QRect(207, 221, 80, 44), "QUIT"},
        {"PushButton1", QRect(314, 221, 80, 44), "YES"},
    };
    for (const control& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = w.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.place);
        if (auto* label = qobject_cast<QLabel*>(widget); label && !c.text.isEmpty()) {
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->font().pointSize(), 20);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), c.text);
            EXPECT_TRUE(button->font().bold());
        }
    }
    EXPECT_FALSE(w.Canvas1->pixmap().isNull()) << "the logo resource";
    // Starting from the window, the tab order reaches YES first, then QUIT.
    EXPECT_EQ(next_tab_stop(&w), w.PushButton1) << "YES comes first";
    EXPECT_EQ(next_tab_stop(w.PushButton1), w.PushButton2);

    // Return and Escape press neither button.
    make_installation();
    // Each button in turn takes focus and gets Return, Enter and Escape.
    for (QPushButton* b : {w.PushButton1, w.PushButton2}) {
        b->setFocus();
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) press_key(b, key);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(run.messages.empty());
    EXPECT_TRUE(present(in_folder("defaults.txt")));
}

// A fresh window per case. YES gives exactly one message and hides the window.
TEST_F(uninstall_test, yes_removes_and_reports_then_the_window_closes) {
    struct case_ {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    const case_ cases[] = {
        {"installed", [&] { make_installation(); }, "TESSARIN Uninstalled."},
        {"not installed", [] {}, "TESSARIN installation files not found."},
        {"a file of the user's left",
         [&] {
             make_installation();
             write_file(in_folder("mine.txt"), "m");
         },
         "Some files could not be removed: " + folder()},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        c.arrange();
        window_run run;
        run.window.PushButton1->click();
        EXPECT_EQ(run.messages, std::vector<QString>{QString::fromStdString(c.message)});
        EXPECT_FALSE(run.window.isVisible());
        // pref.txt is gone in every case, including the one where the user's file keeps the
        // folder.
        EXPECT_FALSE(present(in_folder("pref.txt")));
    }
    // After the last case the folder still holds mine.txt, so it is the only entry of the data
    // home.
    EXPECT_EQ(data_home.entries(), std::vector<std::string>{"TESSARIN"}); // the last case's folder
}

// show_message is left as it is here, so a real message box opens.
TEST_F(uninstall_test, its_message_box_is_titled_with_the_product_name_the_window_keeps_its_own) {
    make_installation();
    uninstall w;
    w.show();
    QString title, text;
    // Answers the box from the event loop it runs, as the user would.
    QTimer answer;
    // A zero-interval timer fires only once an event loop runs, here the box's modal loop. It
    // reads the box, accepts it, and stops so that no later dialog is touched.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
            answer.stop();
        }
    });
    answer.start(0);
    w.PushButton1->click();
    EXPECT_EQ(title.toStdString(), "TESSARIN");
    EXPECT_EQ(text.toStdString(), "TESSARIN Uninstalled.");
    // Titling the box with the product name leaves the window's own title unchanged.
    EXPECT_EQ(w.windowTitle(), "TESSARIN Uninstaller");
    EXPECT_FALSE(w.isVisible());
}

// Each window lives in its own scope, so it is destroyed before the next one opens.
TEST_F(uninstall_test, quit_and_the_close_box_delete_nothing) {
    make_installation();
    {
        window_run run;
        run.window.PushButton2->click();
        EXPECT_FALSE(run.window.isVisible());
        EXPECT_TRUE(run.messages.empty());
    }
    {
        window_run run;
        run.window.close();
        EXPECT_FALSE(run.window.isVisible());
        EXPECT_TRUE(run.messages.empty());
    }
    // After QUIT and the close box, every installation file is still in place.
    for (const std::string& name : installation_files) EXPECT_TRUE(present(in_folder(name))) << name;
}
