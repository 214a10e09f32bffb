#include "foundation/widgets/each_choice.h"

#include <QComboBox>
#include <memory>

void on_each_choice(QComboBox* menu, QObject* context, std::function<void(int)> handler) {
    // A user's pick that changed the row reports `activated` right after,
    // within the same event; that is not a second choice. The mark is
    // cleared once control is back in the event loop.
    auto just_changed = std::make_shared<bool>(false);
    QObject::connect(menu, &QComboBox::currentIndexChanged, context,
                     [menu, handler, just_changed](int index) {
                         handler(index);
                         *just_changed = true;
                         QMetaObject::invokeMethod(
                             menu, [just_changed] { *just_changed = false; }, Qt::QueuedConnection);
                     });
    QObject::connect(menu, &QComboBox::activated, context, [handler, just_changed](int index) {
        const bool repeated = !*just_changed;
        *just_changed = false;
        if (repeated) handler(index);
    });
}
