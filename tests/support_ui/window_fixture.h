// Shared set-up of the module window tests, offscreen: program-wide state
// saved and restored, a recording dialog handler, modal dialogs answered from
// the event loop, actions and expectations on controls found by objectName,
// and drops of files on a button.
#pragma once

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "shell/module_windows.h"
#include "support/pdf_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace window_test {

// Program-wide state the windows read or write, restored after each test.
struct saved_globals {
    std::string pref_unit = Module1::pref_unit;
    std::vector<std::string> names = Module1::default_group_name;
    std::vector<std::string> vals = Module1::default_group_val;
    std::vector<std::string> openwindows = Module1::openwindows;
    std::vector<std::string> files = Module1::files;
    bool view_imposed = Module1::view_imposed;
    std::string cmyk = Module1::cmyk;
    std::string get_input_text = Module1::get_input_text;
    ~saved_globals() {
        Module1::pref_unit = pref_unit;
        Module1::default_group_name = names;
        Module1::default_group_val = vals;
        Module1::openwindows = openwindows;
        Module1::files = files;
        Module1::view_imposed = view_imposed;
        Module1::cmyk = cmyk;
        Module1::get_input_text = get_input_text;
    }
};

// Also records what the file chooser was asked, and what `caption` tells
// (the action button's caption) at each message.
struct recording_dialogs : scripted_dialogs {
    std::vector<std::string> chooser; // title, filter, start folder
    std::function<std::string()> caption;
    std::vector<std::string> captions;

    void message(const std::string& text) override {
        if (caption) captions.push_back(caption());
        scripted_dialogs::message(text);
    }
    std::vector<std::string> choose_open_files(const std::string& title, const std::string& filter,
                                               const std::string& start_folder) override {
        chooser = {title, filter, start_folder};
        return scripted_dialogs::choose_open_files(title, filter, start_folder);
    }
    std::function<void()> on_open; // runs when a result is opened
    bool open_in_default_app(const std::string& path) override {
        if (on_open) on_open();
        return scripted_dialogs::open_in_default_app(path);
    }
};

inline void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Presses the button captioned `caption` of the modal dialog that the next
// step opens, after `prepare` has seen the dialog. Polls the event loop, so it
// works whatever opens the dialog; `seen` tells the test that it did.
inline void answer_modal(const QString& caption, bool& seen, std::function<void(QWidget*)> prepare = {}) {
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [=, &seen](int left) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            if (left > 0) QTimer::singleShot(0, [attempt, left] { (*attempt)(left - 1); });
            return;
        }
        seen = true;
        if (prepare) prepare(dialog);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == caption) {
                b->click();
                return;
            }
        dialog->close();
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(200); });
}

inline QMimeData* file_data(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

// Drags the files over `target` and drops them there; true when the drop was
// accepted. What the drop starts runs from the event loop (run_dropped).
inline bool drop_only(QWidget* target, const QStringList& paths) {
    std::unique_ptr<QMimeData> data(file_data(paths));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Runs what a drop on `target` left for the event loop.
inline void run_dropped(QWidget* target) { QCoreApplication::sendPostedEvents(target, QEvent::MetaCall); }

inline void drop_on(QWidget* target, const QStringList& paths) {
    drop_only(target, paths);
    run_dropped(target);
}

inline QColor caption_color(QWidget* button) { return button->palette().color(QPalette::ButtonText); }

// Input files for runs, in a temporary folder.
struct input_files {
    test_support::temp_folder dir;

    // A PDF of `pages` pages of 100 by 100 points.
    QString small_pdf(const std::string& name, int pages = 1) const {
        test_support::page_spec page;
        page.media = test_support::box{0, 0, 100, 100};
        test_support::make_pdf(dir.file(name), std::vector<test_support::page_spec>(pages, page));
        return QString::fromStdString(dir.file(name));
    }
    // A file named like a PDF that is none.
    QString broken_pdf(const std::string& name) const {
        test_support::write_file(dir.file(name), "%PDF-1.4 this is no PDF");
        return QString::fromStdString(dir.file(name));
    }
};

// What holds a module window's controls, under its menu bar: the window's
// design coordinates are this widget's.
inline QWidget* body_of(QWidget* window) {
    auto* body = window->findChild<QWidget*>("body");
    EXPECT_NE(body, nullptr) << window->objectName().toStdString();
    return body;
}

// Shows the window and makes it active, so that focus and input are real.
inline void show_active(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// Every control of the window's tab page lies inside the page and covers no
// other, except those named in `containers` (which hold others by design)
// and `never_shown`.
inline void expect_layout_sound(QWidget* window, const std::set<std::string>& containers,
                                const std::set<std::string>& never_shown) {
    QCoreApplication::processEvents();
    const auto window_rect = [&](QWidget* c) { return QRect(c->mapTo(window, QPoint(0, 0)), c->size()); };
    // A label covers only where its text stands, so a hint may sit close
    // under a caption as long as the two texts stay apart.
    const auto covered = [&](QWidget* c) {
        const auto* l = qobject_cast<QLabel*>(c);
        if (!l) return window_rect(c);
        const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                               l->fontMetrics().size(0, l->text()), l->contentsRect());
        return text.translated(c->mapTo(window, QPoint(0, 0)));
    };
    auto* panel = window->findChild<QTabWidget*>("TabPanel1");
    ASSERT_NE(panel, nullptr);
    QWidget* page = panel->widget(0);
    const QRect page_rect = window_rect(page);
    const auto id = [](const QWidget* c) {
        if (!c->objectName().isEmpty()) return c->objectName().toStdString();
        const auto* l = qobject_cast<const QLabel*>(c);
        return l ? "label " + l->text().toStdString() : std::string("?");
    };
    std::vector<QWidget*> controls;
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!never_shown.count(c->objectName().toStdString())) controls.push_back(c);
    for (std::size_t a = 0; a < controls.size(); ++a) {
        const QRect ra = covered(controls[a]);
        EXPECT_TRUE(page_rect.contains(window_rect(controls[a]))) << id(controls[a]);
        // No caption is cut off.
        if (const auto* l = qobject_cast<QLabel*>(controls[a]); l && !l->wordWrap()) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << id(l);
        }
        if (const auto* b = qobject_cast<QAbstractButton*>(controls[a]); b && !b->text().isEmpty()) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << id(b);
        }
        if (containers.count(controls[a]->objectName().toStdString())) continue;
        for (std::size_t b = a + 1; b < controls.size(); ++b) {
            if (containers.count(controls[b]->objectName().toStdString())) continue;
            EXPECT_FALSE(ra.intersects(covered(controls[b])))
                << id(controls[a]) << " overlaps " << id(controls[b]);
        }
    }
}

// Drives the controls of one window `w` of class W, found by objectName.
//   act: "tick X", "untick X" (clicks the box when its state differs),
//        "type X abc" (one keystroke per character), "set X abc", "clear X",
//        "press X", "choose X row".
//   expect_state: tokens joined by "|": on, off, enabled, disabled, shown,
//        hidden, "=text" (field text), "~caption" (button or label caption).
template <class W>
class window_driver {
public:
    W* w = nullptr;

    virtual ~window_driver() = default;
    // Opens the window as the main menu does and sets `w`.
    virtual W* open() = 0;

    template <class T = QWidget>
    T* ctl(const char* name) const {
        T* found = w->template findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* field(const char* name) const { return ctl<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return ctl<QCheckBox>(name); }
    std::string text(const char* name) const { return field(name)->text().toStdString(); }

    void act(const std::string& action) {
        std::istringstream in(action);
        std::string verb, name, arg;
        in >> verb >> name;
        std::getline(in, arg);
        if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
        if (verb == "tick" || verb == "untick") {
            QCheckBox* b = box(name.c_str());
            if (b->isChecked() != (verb == "tick")) b->click();
        } else if (verb == "type") {
            QLineEdit* f = field(name.c_str());
            for (char c : arg) {
                f->end(false);
                f->insert(QString(QChar(c)));
            }
        } else if (verb == "set") {
            field(name.c_str())->setText(QString::fromStdString(arg));
        } else if (verb == "clear") {
            field(name.c_str())->clear();
        } else if (verb == "press") {
            ctl<QPushButton>(name.c_str())->click();
        } else if (verb == "choose") {
            auto* menu = ctl<QComboBox>(name.c_str());
            menu->setCurrentIndex(menu->findText(QString::fromStdString(arg)));
        } else {
            ADD_FAILURE() << "unknown action " << action;
        }
    }

    void expect_state(const std::string& name, const std::string& tokens, const std::string& where) {
        QWidget* c = ctl(name.c_str());
        if (!c) return;
        std::istringstream in(tokens);
        std::string t;
        while (std::getline(in, t, '|')) {
            const std::string at = where + ": " + name + " " + t;
            if (t == "on" || t == "off")
                EXPECT_EQ(qobject_cast<QCheckBox*>(c)->isChecked(), t == "on") << at;
            else if (t == "enabled" || t == "disabled")
                EXPECT_EQ(c->isEnabled(), t == "enabled") << at;
            else if (t == "shown" || t == "hidden")
                EXPECT_EQ(c->isHidden(), t == "hidden") << at;
            else if (t[0] == '=')
                EXPECT_EQ(qobject_cast<QLineEdit*>(c)->text().toStdString(), t.substr(1)) << at;
            else if (t[0] == '~') {
                QString caption = qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text()
                                                           : qobject_cast<QAbstractButton*>(c)->text();
                EXPECT_EQ(caption.toStdString(), t.substr(1)) << at;
            } else
                ADD_FAILURE() << "unknown token " << at;
        }
    }

    struct sequence {
        std::vector<std::string> actions;
        std::vector<std::pair<std::string, std::string>> expected;
    };

    // Each case on a freshly opened window.
    void run_sequences(const std::vector<sequence>& table) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            open();
            std::string where = "case " + std::to_string(i) + " [";
            for (const std::string& a : table[i].actions) {
                act(a);
                where += a + "; ";
            }
            where += "]";
            for (const auto& [name, tokens] : table[i].expected) expect_state(name, tokens, where);
            w->close();
            flush_deletes();
        }
    }
};

// A test of the module window W of that name: program-wide state saved and
// set to a known start, dialogs answered by the script, the window opened as
// the main menu opens it and closed after the test.
template <class W>
class module_window_fixture : public ::testing::Test, public window_driver<W> {
protected:
    saved_globals saved;
    recording_dialogs script;
    scoped_dialog_handler scope{script};

    explicit module_window_fixture(const char* name) : name_(name) {}

    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::default_group_name.clear();
        Module1::default_group_val.clear();
        Module1::files.clear();
        Module1::openwindows.clear();
        Module1::view_imposed = false;
        Module1::cmyk.clear();
    }

    void TearDown() override {
        if (W::existing()) W::existing()->close();
        flush_deletes();
    }

    W* open() override {
        this->w = qobject_cast<W*>(tessarin::shell::module_window_for(name_));
        EXPECT_NE(this->w, nullptr);
        return this->w;
    }

private:
    const char* name_;
};

} // namespace window_test
