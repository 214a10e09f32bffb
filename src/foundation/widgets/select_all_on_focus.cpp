#include "foundation/widgets/select_all_on_focus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>

namespace {

class focus_selector : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field) return false;
        switch (event->type()) {
        case QEvent::FocusOut:
            left_with_window_ = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
            press_brought_focus_ = false;
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (!brought_by_user(reason)) break;
            field->selectAll();
            // A click brings the focus just before its press is delivered;
            // the press places the cursor, and its release decides.
            if (reason == Qt::MouseFocusReason) {
                focus_by_mouse_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { focus_by_mouse_ = false; }, Qt::QueuedConnection);
            }
            break;
        }
        case QEvent::MouseButtonPress:
            press_brought_focus_ =
                focus_by_mouse_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            focus_by_mouse_ = false;
            break;
        case QEvent::MouseButtonRelease:
            // A press that dragged has selected what the drag covered; one
            // that did not selects the whole text.
            if (press_brought_focus_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                press_brought_focus_ = false;
                if (!field->hasSelectedText()) field->selectAll();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The field lost the focus because its window went inactive.
    bool left_with_window_ = false;
    // The focus came with a mouse press not yet delivered.
    bool focus_by_mouse_ = false;
    // The left button is down since the press that brought the focus.
    bool press_brought_focus_ = false;

    // A menu that closes gives the focus back to where the user left it, and
    // so does a window that is active again: the cursor and the selection
    // stay as the user left them, as a plain field keeps them. The focus a
    // window gives as it opens, a click, Tab and a shortcut bring it anew.
    bool brought_by_user(Qt::FocusReason reason) const {
        switch (reason) {
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return false;
        case Qt::ActiveWindowFocusReason:
            return !left_with_window_;
        default:
            return true;
        }
    }
};

} // namespace

void select_all_on_focus(QLineEdit* field) { field->installEventFilter(new focus_selector(field)); }
