#include "foundation/widgets/menu_bar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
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

} // namespace

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {
    setObjectName("MenuBar1");
    QMenu* edit_menu = addMenu("&Edit");
    edit_menu->setObjectName("EditMenu");

    auto item = [this, edit_menu](const char* name, const char* caption, QKeySequence shortcut,
                                  edit_command command) {
        QAction* action = edit_menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, command] { apply(command); });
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

bool MenuBar1::apply(edit_command command) const {
    // The application's focus when it is in this window; else the field that
    // gets it back when the window is active again. Qt moves the focus off a
    // field that is disabled, so a disabled one is there only by mistake.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window()) focus = window()->focusWidget();
    if (!focus || !focus->isEnabled()) return false;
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
