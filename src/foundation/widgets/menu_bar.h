// The menu bar of the main menu and of every module window: one Edit menu
// whose commands act on the text field or text area that has the focus in
// the bar's own window, never on a field of another window. The modal
// dialogs with fields (text entry, custom colour) and the help windows have
// no bar; their fields are edited with the keyboard and their context menus.
#pragma once

#include <QMenuBar>
#include <QPointer>

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // `parent` is the window the bar belongs to.
    explicit MenuBar1(QWidget* parent = nullptr);

    enum class edit_command { undo, cut, copy, paste, clear, select_all };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The enabled text control that has the focus in this bar's window, or
    // that gets it back when the window is active again; nullptr when none.
    QWidget* focused_text() const;
    // Applies the command to the focused text control; false when there is
    // none. On a read-only one only copy and select-all act.
    bool apply(edit_command command) const;
    // Enables each item exactly when it can act on the focused text control,
    // as the control's own context menu shows it.
    void update_items();

    QMenu* edit_menu_ = nullptr;
    // The control that had the focus when the bar took the keyboard, and
    // gets it back.
    QPointer<QWidget> left_for_bar_;
};
