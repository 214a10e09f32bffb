#include "foundation/widgets/select_all_on_focus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaObject>

namespace {

class focus_selector : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field) return false;
        if (event->type() == QEvent::FocusOut) {
            left_with_window_ = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        } else if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (!brought_by_user(reason)) return false;
            field->selectAll();
            // A click that brought the focus places the cursor after this
            // event; select again once it has been handled.
            if (reason == Qt::MouseFocusReason)
                QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The field lost the focus because its window went inactive.
    bool left_with_window_ = false;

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
