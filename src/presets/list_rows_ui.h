// Rows of the presets window's one-column lists, by index. Selecting a row
// runs the list's change handler; the quiet operations run none.
#pragma once

#include <QSignalBlocker>
#include <QTreeWidget>

#include <string>

namespace tessarin::presets {

// The selected row, or -1.
inline int selected_row(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.empty() ? -1 : list->indexOfTopLevelItem(items.front());
}

inline int row_count(const QTreeWidget* list) { return list->topLevelItemCount(); }

inline std::string row_text(const QTreeWidget* list, int row) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    return item ? item->text(0).toStdString() : std::string();
}

inline void select_row(QTreeWidget* list, int row) {
    if (QTreeWidgetItem* item = list->topLevelItem(row)) list->setCurrentItem(item);
}

// No row selected, and no handler run.
inline void deselect_quietly(QTreeWidget* list) {
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

inline void append_row(QTreeWidget* list, const std::string& text) {
    const QSignalBlocker quiet(list);
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(text)}));
}

} // namespace tessarin::presets
