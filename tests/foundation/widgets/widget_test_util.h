// Helpers for the control tests: typing as the keyboard does, moving the
// focus, and answering the custom-colour dialog while it runs modally.
#pragma once

#include "foundation/module1.h"
#include "foundation/widgets/cmyk_values.h"

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

inline void send_key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types `text` one character at a time into the focused-or-not widget.
inline void type_text(QWidget* target, const QString& text) {
    for (QChar ch : text) {
        int key = ch.toUpper().unicode();
        send_key(target, key, QString(ch));
    }
}

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }

// Shows the window and makes it active so that focus changes are real.
inline void show_active(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// Keeps Module1's unit and custom colour as they were before a test.
class module1_state_guard {
public:
    module1_state_guard() : unit(Module1::pref_unit), cmyk(Module1::cmyk) {}
    ~module1_state_guard() {
        Module1::pref_unit = unit;
        Module1::cmyk = cmyk;
    }

private:
    std::string unit, cmyk;
};

template <class T>
T* child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

// Answers a modal dialog of class Dialog each time one opens while this
// object lives: `act` is run on it and must close it.
template <class Dialog>
class modal_answerer {
public:
    int opened = 0;

    // Arms the answer for the next opening.
    void expect(std::function<void(Dialog*)> act) { poll(std::move(act), 20); }
    ~modal_answerer() { *alive = false; }

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void poll(std::function<void(Dialog*)> act, int tries) {
        QTimer::singleShot(0, [this, act, tries, alive = alive] {
            if (!*alive) return;
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (tries > 0)
                    poll(act, tries - 1);
                else
                    ADD_FAILURE() << "the dialog did not open";
                return;
            }
            ++opened;
            act(dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        });
    }
};

using cmyk_dialog_answerer = modal_answerer<cmyk_values>;
