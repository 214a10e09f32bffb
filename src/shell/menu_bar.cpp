#include "shell/menu_bar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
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

// Focus the user gives a field: a click, Tab or a shortcut into it, or the
// code putting it there in answer to the user (a sheet set chosen, the sizes
// switched). Focus handed back when a popup or the menu bar closes, or when a
// window comes to the front, is not: opening the Edit menu with the mouse
// hands it to the main menu's field twice.
bool given_by_user(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

// A key that types or moves in the field, not one that starts a shortcut or
// opens the menu bar.
bool types_in_field(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Escape:
        return false;
    default:
        return true;
    }
}

// Follows the text field the user is working in through every window: the
// one given the focus by the user, clicked into (it may already hold the
// focus) or typed in (it may have got the focus back with its window).
class focus_tracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !is_text_field(widget)) return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (given_by_user(static_cast<QFocusEvent*>(event)->reason())) last_text_field() = widget;
            break;
        case QEvent::MouseButtonPress:
            last_text_field() = widget;
            break;
        case QEvent::KeyPress:
            if (types_in_field(static_cast<QKeyEvent*>(event))) last_text_field() = widget;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {
    setObjectName("MenuBar1");
    qApp->installEventFilter(new focus_tracker(this));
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
