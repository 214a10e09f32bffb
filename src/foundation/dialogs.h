// The dialog seam: every message, question, file chooser and "open in the
// default application" of the program goes through one installable handler.
// The application installs the Qt handler; tests and the job runner install a
// scripted one.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

class dialog_handler {
public:
    virtual ~dialog_handler() = default;
    // A message box: one sentence and OK. A line break in the text shows as one.
    virtual void message(const std::string& text) = 0;
    // A modal question with the buttons "Yes" and "No"; true for "Yes".
    virtual bool question(const std::string& text) = 0;
    // Multi-select open chooser; empty when cancelled. `title` says what the
    // chooser is for (a window without one shows the program's name);
    // `filter` holds file-type names as FileTypes1 gives them; `start_folder`
    // may be empty.
    virtual std::vector<std::string> choose_open_files(const std::string& title, const std::string& filter,
                                                       const std::string& start_folder) = 0;
    // Single open chooser; empty when cancelled.
    virtual std::string choose_open_file(const std::string& title, const std::string& filter) = 0;
    // Save chooser with a suggested name; empty when cancelled.
    virtual std::string choose_save_file(const std::string& title, const std::string& filter,
                                         const std::string& suggested_name) = 0;
    // Opens a file in the desktop's default application for it; false when
    // the desktop cannot.
    virtual bool open_in_default_app(const std::string& path) = 0;
};

// The handler in force. Before any is installed a plain fallback is used that
// writes messages to standard error and answers every question "No".
dialog_handler& dialogs();
// Installs a handler (not owned); nullptr restores the fallback.
void install_dialog_handler(dialog_handler* handler);

// A handler that records everything and answers from queues; for tests and the
// job runner. Questions with an empty queue get `default_answer`.
class scripted_dialogs : public dialog_handler {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> opened;         // open_in_default_app calls
    std::vector<std::string> chooser_titles; // the title of every chooser shown
    bool open_succeeds = true;               // what open_in_default_app answers
    std::deque<bool> answers;
    bool default_answer = true;
    std::deque<std::vector<std::string>> open_files_answers;
    std::deque<std::string> open_file_answers;
    std::deque<std::string> save_file_answers;
    bool echo = false; // also print "message: …" / "question: …" on stderr

    void message(const std::string& text) override;
    bool question(const std::string& text) override;
    std::vector<std::string> choose_open_files(const std::string& title, const std::string& filter,
                                               const std::string& start_folder) override;
    std::string choose_open_file(const std::string& title, const std::string& filter) override;
    std::string choose_save_file(const std::string& title, const std::string& filter,
                                 const std::string& suggested_name) override;
    bool open_in_default_app(const std::string& path) override;
};

// Installs a handler for the lifetime of this object (tests).
class scoped_dialog_handler {
public:
    explicit scoped_dialog_handler(dialog_handler& h) { install_dialog_handler(&h); }
    ~scoped_dialog_handler() { install_dialog_handler(nullptr); }
    scoped_dialog_handler(const scoped_dialog_handler&) = delete;
    scoped_dialog_handler& operator=(const scoped_dialog_handler&) = delete;
};
