/*
 * Builds the program's data folder path from Qt's generic data location, empty when Qt reports
 * none.
 */
#include "app_data/app_data_path.h"

#include <QDir>
#include <QStandardPaths>

std::string app_data_path() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) return {};
    return QDir(base).filePath("TESSARIN").toStdString();
}
