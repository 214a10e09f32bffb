#include "foundation/widgets/menu_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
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
    if (edit->isReadOnly() && changes_text(command)) return;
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

// Whether each command can act on the control: what its own context menu
// enables.
bool can_act(const QLineEdit* edit, MenuBar1::edit_command command) {
    using c = MenuBar1::edit_command;
    const bool editable = !edit->isReadOnly();
    const bool selection = edit->hasSelectedText();
    const bool shown_as_typed = edit->echoMode() == QLineEdit::Normal;
    switch (command) {
    case c::undo:
        return editable && edit->isUndoAvailable();
    case c::cut:
        return editable && selection && shown_as_typed;
    case c::copy:
        return selection && shown_as_typed;
    case c::paste:
        return editable && !QApplication::clipboard()->text().isEmpty();
    case c::clear:
        return editable && selection;
    case c::select_all:
        return !edit->text().isEmpty() && edit->selectedText().size() != edit->text().size();
    }
    return false;
}

template <class Edit>
bool can_act(const Edit* edit, MenuBar1::edit_command command) {
    using c = MenuBar1::edit_command;
    const Qt::TextInteractionFlags flags = edit->textInteractionFlags();
    const bool editable = flags & Qt::TextEditable;
    const bool selectable =
        flags & (Qt::TextEditable | Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    const bool selection = edit->textCursor().hasSelection();
    switch (command) {
    case c::undo:
        return editable && edit->document()->isUndoAvailable();
    case c::cut:
    case c::clear:
        return editable && selection;
    case c::copy:
        return selectable && selection;
    case c::paste:
        return editable && edit->canPaste();
    case c::select_all:
        return selectable && !edit->document()->isEmpty();
    }
    return false;
}

// The Edit popup. Escape closes it and leaves the bar holding the keyboard,
// a state the style draws as a bar at rest, so keys typed then would vanish;
// the bar hands the keyboard straight back, to the control it took it from,
// with its cursor and selection, as a menu that closes gives the focus back.
class edit_popup : public QMenu {
public:
    edit_popup(const QString& title, QMenuBar* bar) : QMenu(title, bar), bar_(bar) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QMenu::keyPressEvent(event);
        if (event->key() != Qt::Key_Escape || isVisible() || !bar_->hasFocus()) return;
        // The bar's own Escape ends its keyboard mode and restores the focus.
        QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar_, &leave);
    }

private:
    QMenuBar* bar_;
};

} // namespace

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {
    setObjectName("MenuBar1");
    QMenu* edit_menu = new edit_popup("&Edit", this);
    addMenu(edit_menu);
    edit_menu->setObjectName("EditMenu");
    edit_menu_ = edit_menu;

    auto item = [this, edit_menu](const char* name, const char* caption, QKeySequence shortcut,
                                  edit_command command) {
        QAction* action = edit_menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setData(static_cast<int>(command));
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
    connect(edit_menu, &QMenu::aboutToShow, this, &MenuBar1::update_items);

    // The bar takes the keyboard focus when opened from the keyboard (Alt,
    // Alt+E). Like a menu opened with the mouse it takes it only for a
    // moment, so the control that had it is told so, and keeps its cursor
    // and selection for the Edit commands, where a control that is left
    // drops its selection and a length field tidies its text.
    qApp->installEventFilter(this);
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::MenuBarFocusReason) return false;
    auto* left = qobject_cast<QWidget*>(watched);
    if (!left || left == this || left->window() != window()) return false;
    left_for_bar_ = left;
    QFocusEvent for_a_moment(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(left, &for_a_moment);
    return true;
}

QWidget* MenuBar1::focused_text() const {
    // The application's focus when it is in this window; else the field that
    // gets it back when the window is active again; while the bar has the
    // keyboard, the field it gives it back to. Qt moves the focus off a
    // field that is disabled, so a disabled one is there only by mistake.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window()) focus = window()->focusWidget();
    if (focus == this) focus = left_for_bar_;
    if (!focus || !focus->isEnabled()) return nullptr;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QTextEdit*>(focus))
        return focus;
    return nullptr;
}

bool MenuBar1::apply(edit_command command) const {
    QWidget* focus = focused_text();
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

void MenuBar1::update_items() {
    QWidget* focus = focused_text();
    for (QAction* action : edit_menu_->actions()) {
        if (action->isSeparator()) continue;
        const auto command = static_cast<edit_command>(action->data().toInt());
        bool enabled = false;
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            enabled = can_act(line, command);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
            enabled = can_act(plain, command);
        else if (auto* rich = qobject_cast<QTextEdit*>(focus))
            enabled = can_act(rich, command);
        action->setEnabled(enabled);
    }
}
