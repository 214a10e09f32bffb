// The menu bar of the main menu and of every module window: one Edit menu
// whose commands act on the text field or text area that has the focus in
// the bar's own window, never on a field of another window. The modal
// dialogs with fields (text entry, custom colour) and the help windows have
// no bar; their fields are edited with the keyboard and their context menus.
#pragma once

#include <QMenuBar>

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // `parent` is the window the bar belongs to.
    explicit MenuBar1(QWidget* parent = nullptr);

    enum class edit_command { undo, cut, copy, paste, clear, select_all };

private:
    // Applies the command to the enabled text control that has the focus in
    // this bar's window; false when there is none. On a read-only one only
    // copy and select-all act.
    bool apply(edit_command command) const;
};
