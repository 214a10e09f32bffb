// What every module window shares: its name, which it holds in
// Module1::openwindows while it is open, the menu bar over its controls, its
// help page, the bookkeeping when it closes, and the rule that while a job
// runs no window takes user input.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

struct help_page;

namespace tessarin::imposition {

class module_window : public QWidget {
    Q_OBJECT
public:
    ~module_window() override;

    // The window's name ("ups"): its objectName and its entry in Module1::openwindows.
    std::string name() const { return objectName().toStdString(); }

    // The page the HELP button shows; whoever opens the window hands it over.
    void set_help_page(const help_page* page) { help_page_ = page; }
    const help_page* help() const { return help_page_; }

    // True while a job of this window runs.
    bool running() const { return running_; }
    // True while a job runs anywhere in the program: only one at a time.
    static bool job_busy();

protected:
    module_window(const char* name, QWidget* parent = nullptr);

    // A document window with a close and a minimise box whose controls take
    // `width` by `height` under the menu bar, which adds its own height.
    void set_frame(const char* title, int width, int height);
    // What holds the window's controls, under the menu bar: the window's
    // design coordinates are this widget's.
    QWidget* body() const { return body_; }

    // Shows the help page; the window waits until it has been closed.
    void help_button_Action();
    // The name leaves the open windows and the help window closes with us.
    virtual void Event_Close();
    // A window whose job is running stays until the job ends.
    void closeEvent(QCloseEvent* event) override;
    // Buttons and check boxes take no focus from a mouse press, so a field
    // being typed in keeps its text exactly as typed when one is pressed.
    void showEvent(QShowEvent* event) override;

    // Held for the length of a job: marks this window running, holds the
    // program's one-job-at-a-time rule and keeps user input away from every
    // window (message boxes the job shows excepted) until it ends.
    class job_guard {
    public:
        explicit job_guard(module_window& window);
        ~job_guard();
        job_guard(const job_guard&) = delete;
        job_guard& operator=(const job_guard&) = delete;

    private:
        module_window& window_;
        std::unique_ptr<QObject> input_block_;
    };

private:
    QWidget* body_;
    const help_page* help_page_ = nullptr;
    bool running_ = false;
};

// The one window of class W at a time: `instance` gives the open one, or a new
// one whose opening has run (not yet shown); `existing` the open one or
// nullptr. W makes this class its friend when its constructor is private.
template <class W>
class one_window {
public:
    static W* instance() {
        if (!open_) open_ = new W;
        return open_;
    }
    static W* existing() { return open_; }

private:
    static inline QPointer<W> open_;
};

} // namespace tessarin::imposition
