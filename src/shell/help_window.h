// The help windows of the module windows: "help_ups", "help_centre_pin",
// "help_single", "help_pdf_info" and "help_defaults". Each shows a fixed text
// and exists at most once at a time.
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

// The five pages; `help_page_for` gives nullptr for an unknown name.
extern const help_page help_pages[5];
const help_page* help_page_for(const std::string& name);

class help_window : public QWidget {
    Q_OBJECT
public:
    // Shows the named help window, creating it when none is open; nullptr for
    // an unknown name. The window deletes itself when it closes.
    static help_window* show_help(const std::string& name);
    // The open help window of that name, or nullptr.
    static help_window* find(const std::string& name);
    // Closes the named help window when it is open (a module window closing).
    static void close_help(const std::string& name);

private:
    explicit help_window(const help_page& page);

    QPlainTextEdit* TextArea1;
    QLabel* copyright_label;
};
