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
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QUrl>

namespace {

QWidget* dialog_parent() { return QApplication::activeWindow(); }

// Paths cross the seam as the file system's bytes.
QString to_qpath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string from_qpath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString desktop_folder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QFileDialog::Options chooser_options() { return QFileDialog::HideNameFilterDetails; }

// A window manager draws the title between the frame's icon and its buttons
// and cuts it when the box is narrower; Qt's own allowance is less than that.
// A spanning spacer sets the width, as the box sizes itself to its layout.
void fit_title(QMessageBox& box) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true); // many window managers draw titles bold
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int frame = box.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &box);
    // the icon and up to three buttons, each about as wide as the bar is high
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 4 * bar + 2 * frame;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QString chooser_folder(const std::string& wanted) {
    if (!wanted.empty() && QFileInfo(to_qpath(wanted)).isDir()) return to_qpath(wanted);
    const QString desktop = desktop_folder();
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString qt_name_filter(const std::string& filter) {
    const std::string patterns = FileTypes1::name_patterns(filter);
    if (patterns.empty()) return {};
    // Each type as the desktop names it ("PDF document"); our own types by their name.
    const QMimeDatabase mime_types;
    QStringList labels;
    for (const QString& name : QString::fromStdString(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (FileTypes1::extensions(name.toStdString() + ";").empty()) continue;
        const QMimeType type = mime_types.mimeTypeForName(name);
        labels << (type.isValid() && !type.comment().isEmpty() ? type.comment() : name);
    }
    return labels.join(QStringLiteral(", ")) + QStringLiteral(" (") + QString::fromStdString(patterns) +
           QLatin1Char(')');
}

void qt_dialogs::message(const std::string& text) {
    QMessageBox box(dialog_parent());
    box.setWindowTitle(QString::fromStdString(Module1::actual_product_name));
    // Plain text: a file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(Module1::linefeed(text)));
    box.setStandardButtons(QMessageBox::Ok);
    fit_title(box);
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
    fit_title(box);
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
    dialog.setDirectory(chooser_folder(start_folder));
    if (kind == chooser_kind::save_file) dialog.selectFile(to_qpath(suggested_name));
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
