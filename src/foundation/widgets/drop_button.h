// The action button of a module window: a drop target for input files whose
// caption turns green while a matching file is dragged over it and red for
// any other file, and which serves as the status line while a job runs.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <functional>
#include <string>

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
    // not emitted when none does. Emitted from the event loop once the drop
    // has been accepted, so a run started here never holds the drag source.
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
