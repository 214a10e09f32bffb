// The application's menu bar: one Edit menu whose commands act on the text
// field or text area that has the focus.
#pragma once

#include <QMenuBar>

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar1(QWidget* parent = nullptr);

    enum class edit_command { undo, cut, copy, paste, clear, select_all };
    // Applies the command to the focused text control; false when none has focus.
    static bool apply(edit_command command);
};
