#include "foundation/widgets/qt_dialogs.h"

#include "foundation/file_types.h"
#include "foundation/module1.h"
#include "foundation/widgets/product.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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

void configure_chooser(QFileDialog& dialog, chooser_kind kind, const std::string& title,
                       const std::string& filter, const std::string& start_folder,
                       const std::string& suggested_name) {
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setOptions(chooser_options());
    dialog.setNameFilter(qt_name_filter(filter));
    switch (kind) {
    case chooser_kind::open_files:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case chooser_kind::open_file:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case chooser_kind::save_file:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    }
    QString start = start_folder.empty() ? desktop_folder() : to_qpath(start_folder);
    if (kind == chooser_kind::save_file) start = QDir(desktop_folder()).filePath(to_qpath(suggested_name));
    // As a chooser is given a path: a folder that is not there ends up as the name.
    const QFileInfo info(start);
    if (info.isDir()) {
        dialog.setDirectory(start);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

namespace {

std::vector<std::string> run_chooser(chooser_kind kind, const std::string& title, const std::string& filter,
                                     const std::string& start_folder,
                                     const std::string& suggested_name = {}) {
    QFileDialog dialog(dialog_parent());
    configure_chooser(dialog, kind, title, filter, start_folder, suggested_name);
    std::vector<std::string> paths;
    if (dialog.exec() != QDialog::Accepted) return paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(from_qpath(path));
    return paths;
}

} // namespace

std::vector<std::string> qt_dialogs::choose_open_files(const std::string& title, const std::string& filter,
                                                       const std::string& start_folder) {
    return run_chooser(chooser_kind::open_files, title, filter, start_folder);
}

std::string qt_dialogs::choose_open_file(const std::string& title, const std::string& filter) {
    const std::vector<std::string> paths = run_chooser(chooser_kind::open_file, title, filter, {});
    return paths.empty() ? std::string() : paths.front();
}

std::string qt_dialogs::choose_save_file(const std::string& title, const std::string& filter,
                                         const std::string& suggested_name) {
    const std::vector<std::string> paths =
        run_chooser(chooser_kind::save_file, title, filter, {}, suggested_name);
    return paths.empty() ? std::string() : paths.front();
}

bool qt_dialogs::open_in_default_app(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(to_qpath(path)));
}
