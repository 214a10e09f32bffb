#include "foundation/widgets/select_all_on_focus.h"

#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>

namespace {

class focus_selector : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* field = qobject_cast<QLineEdit*>(watched)) {
                field->selectAll();
                // A click that brought the focus places the cursor after this
                // event; select again once it has been handled.
                QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace

void select_all_on_focus(QLineEdit* field) { field->installEventFilter(new focus_selector(field)); }
