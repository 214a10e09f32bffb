#include "shell/menu_bar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

bool changes_text(MenuBar1::edit_command command) {
    using c = MenuBar1::edit_command;
    return command == c::undo || command == c::cut || command == c::paste || command == c::clear;
}

void remove_selection(QLineEdit* edit) {
    if (edit->hasSelectedText()) edit->del();
}

template <class Edit>
void remove_selection(Edit* edit) {
    edit->textCursor().removeSelectedText();
}

template <class Edit>
void apply_to_text(Edit* edit, MenuBar1::edit_command command) {
    using c = MenuBar1::edit_command;
    // Calls from code bypass the read-only guard that typing has.
    if (edit->isReadOnly() && changes_text(command)) {
        if (command == c::cut) edit->copy();
        return;
    }
    switch (command) {
    case c::undo:
        edit->undo();
        break;
    case c::cut:
        edit->cut();
        break;
    case c::copy:
        edit->copy();
        break;
    case c::paste:
        edit->paste();
        break;
    case c::clear:
        remove_selection(edit);
        break;
    case c::select_all:
        edit->selectAll();
        break;
    }
}

bool is_text_field(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

// The menu bar lives in the main menu window: opening it activates the main
// menu, and Qt hands the focus back to that window's own last text field. The
// Edit menu therefore acts on the text field the user last put the focus in,
// in whichever window that was.
QPointer<QWidget>& last_text_field() {
    static QPointer<QWidget> field;
    return field;
}

// Follows the focus through every window, leaving out the focus the main
// menu's own field gets back when the main menu is activated; a click into
// that field (which may already hold the focus) still counts.
class focus_tracker : public QObject {
public:
    focus_tracker(QWidget* menu_window, QObject* parent) : QObject(parent), menu_window_(menu_window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !is_text_field(widget)) return false;
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason || widget->window() != menu_window_)
                last_text_field() = widget;
        } else if (event->type() == QEvent::MouseButtonPress) {
            last_text_field() = widget;
        }
        return false;
    }

private:
    QPointer<QWidget> menu_window_;
};

} // namespace

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {
    setObjectName("MenuBar1");
    qApp->installEventFilter(new focus_tracker(parent ? parent->window() : nullptr, this));
    QMenu* edit_menu = addMenu("&Edit");
    edit_menu->setObjectName("EditMenu");

    auto item = [edit_menu](const char* name, const char* caption, QKeySequence shortcut,
                            edit_command command) {
        QAction* action = edit_menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, [command] { apply(command); });
    };
    auto separator = [edit_menu](const char* name) { edit_menu->addSeparator()->setObjectName(name); };

    item("EditUndo", "&Undo", QKeySequence("Ctrl+Z"), edit_command::undo);
    separator("UntitledMenu1");
    item("EditCut", "Cu&t", QKeySequence("Ctrl+X"), edit_command::cut);
    item("EditCopy", "&Copy", QKeySequence("Ctrl+C"), edit_command::copy);
    item("EditPaste", "&Paste", QKeySequence("Ctrl+V"), edit_command::paste);
    item("EditClear", "&Delete", QKeySequence(), edit_command::clear);
    separator("UntitledMenu0");
    item("EditSelectAll", "Select &All", QKeySequence("Ctrl+A"), edit_command::select_all);
}

bool MenuBar1::apply(edit_command command) {
    QWidget* focus = last_text_field();
    if (!focus || !focus->isVisible()) focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        apply_to_text(line, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        apply_to_text(plain, command);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        apply_to_text(rich, command);
    else
        return false;
    return true;
}
