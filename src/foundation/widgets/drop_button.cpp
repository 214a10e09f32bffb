/*
 * Turns a push button into a drop target for input files. The caption colour reflects whether the
 * first dragged file matches the filter and goes back to black when the drag leaves or drops. A
 * drop keeps only the local, non-directory files that match and emits them later from the event
 * loop. While busy reports true, every drag and drop is ignored.
 */
#include "foundation/widgets/drop_button.h"

#include "foundation/file_types.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

const QColor drop_button::idle_color(0, 0, 0);
const QColor drop_button::accept_color(0, 255, 0);
const QColor drop_button::refuse_color(255, 0, 0);

drop_button::drop_button(const QString& caption, const std::string& filter, QWidget* parent)
    : QPushButton(caption, parent), filter_(filter) {
    setAcceptDrops(true);
    set_caption_color(idle_color);
}

void drop_button::set_caption_color(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

QColor drop_button::caption_color() const { return palette().color(QPalette::ButtonText); }

void drop_button::dragEnterEvent(QDragEnterEvent* event) {
    // A busy button is ignored and keeps its caption colour.
    if (is_busy()) {
        event->ignore();
        return;
    }
    // The colour tells about the first item only; the drag itself is never
    // refused, the drop sorts the files.
    const QList<QUrl> urls = event->mimeData()->urls();
    // Non-local first items leave the colour unchanged.
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        const std::string path = urls.first().toLocalFile().toStdString();
        set_caption_color(FileTypes1::matches(filter_, path) ? accept_color : refuse_color);
    }
    event->acceptProposedAction();
}

void drop_button::dragMoveEvent(QDragMoveEvent* event) {
    if (is_busy())
        event->ignore();
    else
        event->acceptProposedAction();
}

void drop_button::dragLeaveEvent(QDragLeaveEvent* event) {
    set_caption_color(idle_color);
    QPushButton::dragLeaveEvent(event);
}

void drop_button::dropEvent(QDropEvent* event) {
    if (is_busy()) {
        event->ignore();
        return;
    }
    // The colour resets before any filtering, so a drop of only unmatched files still ends black.
    set_caption_color(idle_color);
    event->acceptProposedAction();
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        // A matching name that is a directory is skipped.
        if (FileTypes1::matches(filter_, path.toStdString()) && !QFileInfo(path).isDir()) files << path;
    }
    if (files.isEmpty()) return;
    // Queued, so the slot runs only after this drop handler has returned.
    QMetaObject::invokeMethod(
        this, [this, files] { emit files_dropped(files); }, Qt::QueuedConnection);
}
