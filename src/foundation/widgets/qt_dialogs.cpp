#include "foundation/widgets/qt_dialogs.h"

#include "foundation/file_types.h"
#include "foundation/module1.h"
#include "foundation/widgets/product.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

QWidget* dialog_parent() { return QApplication::activeWindow(); }

// Paths cross the seam as the file system's bytes.
QString to_qpath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string from_qpath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString desktop_folder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QFileDialog::Options chooser_options() { return QFileDialog::HideNameFilterDetails; }

} // namespace

QString qt_name_filter(const std::string& filter) {
    const std::string patterns = FileTypes1::name_patterns(filter);
    if (patterns.empty()) return {};
    QStringList names = QString::fromStdString(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") + QString::fromStdString(patterns) +
           QLatin1Char(')');
}

void qt_dialogs::message(const std::string& text) {
    QMessageBox box(dialog_parent());
    box.setWindowTitle(QString::fromStdString(Module1::actual_product_name));
    // Plain text: a file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(Module1::linefeed(text)));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool qt_dialogs::question(const std::string& text) {
    QMessageBox box(dialog_parent());
    box.setWindowTitle(QString::fromStdString(Module1::actual_product_name));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(Module1::linefeed(text)));
    QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::vector<std::string> qt_dialogs::choose_open_files(const std::string& title, const std::string& filter,
                                                       const std::string& start_folder) {
    const QString start = start_folder.empty() ? desktop_folder() : to_qpath(start_folder);
    const QStringList chosen =
        QFileDialog::getOpenFileNames(dialog_parent(), QString::fromStdString(title), start,
                                      qt_name_filter(filter), nullptr, chooser_options());
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(from_qpath(path));
    return paths;
}

std::string qt_dialogs::choose_open_file(const std::string& title, const std::string& filter) {
    return from_qpath(QFileDialog::getOpenFileName(dialog_parent(), QString::fromStdString(title),
                                                   desktop_folder(), qt_name_filter(filter), nullptr,
                                                   chooser_options()));
}

std::string qt_dialogs::choose_save_file(const std::string& title, const std::string& filter,
                                         const std::string& suggested_name) {
    const QString suggested = QDir(desktop_folder()).filePath(to_qpath(suggested_name));
    return from_qpath(QFileDialog::getSaveFileName(dialog_parent(), QString::fromStdString(title), suggested,
                                                   qt_name_filter(filter), nullptr, chooser_options()));
}

bool qt_dialogs::open_in_default_app(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(to_qpath(path)));
}
