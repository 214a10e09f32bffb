// A help window: a fixed text in a read-only area, at most one window per page
// at a time. The pages themselves are the application's; a module window is
// handed its page when it is opened.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;

struct help_page {
    const char* name; // the window's name, also its objectName
    const char* title;
    int text_top;     // top of the text area
    const char* text; // lines joined by CR
};

class help_window : public QWidget {
    Q_OBJECT
public:
    // Shows the page's window, creating it when none is open. The window
    // deletes itself when it closes.
    static help_window* show_help(const help_page& page);
    // Shows it as show_help does and waits until the user has closed it.
    static void show_modal(const help_page& page);
    // The open help window of that name, or nullptr.
    static help_window* find(const std::string& name);
    // Closes the named help window when it is open (a module window closing).
    static void close_help(const std::string& name);

private:
    explicit help_window(const help_page& page);

    QPlainTextEdit* TextArea1;
    QLabel* copyright_label;
};
