// The action button of an imposition window: a drop target for input files
// whose caption turns green while a matching file is dragged over it and red
// for any other file, and which serves as the status line while a job runs.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <functional>
#include <string>

#include "foundation/job_observer.h"

class QProgressBar;

class drop_button : public QPushButton {
    Q_OBJECT
public:
    // `filter` names the file types a drop takes (FileTypes1 names, each
    // followed by ";").
    drop_button(const QString& caption, const std::string& filter, QWidget* parent = nullptr);

    // While it returns true, drags and drops are refused (a job is running).
    std::function<bool()> busy;

    // Caption colour: black when idle, green or red while a file is dragged.
    void set_caption_color(const QColor& color);
    QColor caption_color() const;

    static const QColor idle_color, accept_color, refuse_color;

signals:
    // The dropped local files that match the filter, in the order of the drop;
    // not emitted when none does.
    void files_dropped(const QStringList& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::string filter_;
    bool is_busy() const { return busy && busy(); }
};

// Shows a job's caption on the action button and its page progress on the bar,
// repainting both at once, and lets the event loop run while the job works.
class button_observer : public job_observer {
public:
    button_observer(QPushButton* button, QProgressBar* bar) : button_(button), bar_(bar) {}

    void set_caption(const std::string& caption) override;
    void set_progress_maximum(int maximum) override;
    void set_progress(int value) override;
    void show_progress(bool visible) override;
    void yield() override;

private:
    QPushButton* button_;
    QProgressBar* bar_;
};
