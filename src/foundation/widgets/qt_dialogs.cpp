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
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSpacerItem>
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

// A window manager draws the title in its own bold font between the frame's
// icon and buttons, and cuts it short when the box is narrower; Qt's own
// allowance is less than that. The common desktops' title fonts are at most
// 11 points by default (GNOME's Cantarell Bold 11; KDE 10, Xfce 9, openbox 8),
// so the title is measured bold in the program's font at no less than 11
// points. Beside it the frame gets ten lines of that font: a title bar is
// about two lines high and its icon and buttons about as wide as it is high,
// so four squares (the icon and up to three buttons) and a line of padding at
// each end: about 180 pixels at 96 dpi, where openbox takes 109 beside its
// 8-point title and 134 beside an 11-point one. A spanning spacer sets the
// width, as the box sizes itself to its layout.
constexpr double title_points = 11;
constexpr int frame_lines = 10;

int title_width(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    QFont floor = font;
    floor.setPointSizeF(title_points);
    if (QFontInfo(font).pixelSize() < QFontInfo(floor).pixelSize()) font = floor;
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + frame_lines * metrics.lineSpacing();
}

void fit_title(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(title_width(box.windowTitle()) - margins.left() - margins.right(), 0,
                                  QSizePolicy::Minimum, QSizePolicy::Minimum),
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
