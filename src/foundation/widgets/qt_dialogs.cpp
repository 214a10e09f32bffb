#include "foundation/widgets/qt_dialogs.h"

#include "foundation/file_types.h"
#include "foundation/module1.h"
#include "foundation/widgets/product.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace {

// The window that opened the last chooser. Once a chooser has closed the
// window manager gives the focus back to that window in its own time, so a
// box shown at once finds no active window, or the chooser.
QPointer<QWidget> chooser_asker;

// The window a box or a chooser belongs to: the program's active window, else
// the modal dialog in front, else the window that asked for the last chooser.
// Without one the toolkit makes the box transient for a hidden window and
// centres it on the screen.
QWidget* dialog_parent() {
    const auto usable = [](QWidget* w) { return w && w->isVisible() && !qobject_cast<QFileDialog*>(w); };
    if (QWidget* active = QApplication::activeWindow(); usable(active)) return active;
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal)) return modal;
    if (usable(chooser_asker)) return chooser_asker;
    return nullptr;
}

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

// Qt's own chooser opens at a fixed size whose detail columns cut names,
// sizes and dates short. Each column is made as wide as the widest text it
// can show in the chooser's font: the names in the start folder (up to a
// limit), sizes of every magnitude, the filter's type names and a date with
// wide digits, each as the file model writes it; the chooser then opens wide
// enough to show them side by side. A folder opened later widens a column
// whose entries need more.
constexpr int name_chars_limit = 60;
constexpr int listed_limit = 2000;

int shown_width(const QTreeView& view, const QString& text, bool with_icon) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.features = QStyleOptionViewItem::HasDisplay;
    if (with_icon) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        const int icon = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
    }
    option.text = text;
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

QStringList sample_names(const QString& folder, const QStringList& patterns) {
    QStringList names;
    QDirIterator it(folder, patterns, QDir::AllEntries | QDir::NoDotAndDotDot);
    while (it.hasNext() && names.size() < listed_limit) names << it.next().section(QLatin1Char('/'), -1);
    return names;
}

QStringList sample_sizes() {
    QStringList sizes;
    const QLocale locale = QLocale::system();
    qint64 bytes = 999;
    for (int step = 0; step < 6; ++step, bytes = bytes * 1024 + 1023)
        sizes << locale.formattedDataSize(bytes);
    return sizes;
}

QStringList sample_types(const std::string& filter) {
    const QMimeDatabase mime_types;
    QStringList types{QStringLiteral("Folder")};
    for (const QString& name : QString::fromStdString(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (const QMimeType type = mime_types.mimeTypeForName(name); type.isValid()) types << type.comment();
    return types;
}

QStringList sample_dates() {
    const QLocale locale = QLocale::system();
    QStringList dates;
    for (const QDate day : {QDate(2028, 12, 28), QDate(2000, 10, 30)})
        dates << locale.toString(QDateTime(day, QTime(23, 58, 58)), QLocale::ShortFormat);
    return dates;
}

int widest(const QTreeView& view, const QStringList& texts, bool with_icon) {
    int most = 0;
    for (const QString& t : texts) most = std::max(most, shown_width(view, t, with_icon));
    return most;
}

// Widens the sections that need it, and the chooser to show them all.
void fit_columns(QFileDialog& dialog, QTreeView& view, const int (&need)[4]) {
    QHeaderView* header = view.header();
    int total = 0;
    for (int column = 0; column < 4; ++column) {
        header->resizeSection(column, std::max(header->sectionSize(column), need[column]));
        total += header->sectionSize(column);
    }
    dialog.ensurePolished();
    if (QLayout* layout = dialog.layout()) layout->activate();
    const int missing = total - view.viewport()->width();
    if (missing <= 0) return;
    int width = dialog.width() + missing;
    if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width());
    dialog.resize(width, dialog.height());
}

void size_columns(QFileDialog& dialog, const std::string& filter, const QString& folder) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    const QStringList patterns =
        QString::fromStdString(FileTypes1::name_patterns(filter)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int name_limit = shown_width(*view, QString(name_chars_limit, QLatin1Char('n')), true);
    const int need[4] = {std::min(widest(*view, sample_names(folder, patterns), true), name_limit),
                         widest(*view, sample_sizes(), false), widest(*view, sample_types(filter), false),
                         widest(*view, sample_dates(), false)};
    // A header's sections are also as wide as their titles.
    int need_all[4];
    for (int column = 0; column < 4; ++column)
        need_all[column] = std::max(need[column], view->header()->sectionSizeHint(column));
    fit_columns(dialog, *view, need_all);
    if (auto* model = qobject_cast<QFileSystemModel*>(view->model())) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, view, name_limit] {
            int loaded[4];
            for (int column = 0; column < 4; ++column)
                loaded[column] =
                    std::min(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column),
                             column == 0 ? name_limit : INT_MAX);
            fit_columns(dialog, *view, loaded);
        });
    }
}

// A box centred over its window. Qt centres a box by guessing the frame the
// window manager will give it (40 pixels of title bar), and a box not yet
// framed is placed by its inside, so it lands off centre. Placed here once it
// has its size: its inside centred on its window's inside, its frame, taken
// as its window's, kept on the screen.
class centred_box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        if (!over || !over->isVisible()) return;
        const QRect outer = over->frameGeometry(), inner = over->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        QRect inside(QPoint(), size());
        inside.moveCenter(inner.center());
        if (const QScreen* screen = over->screen()) {
            const QRect room = screen->availableGeometry().marginsRemoved(frame);
            inside.moveLeft(
                std::clamp(inside.left(), room.left(), std::max(room.left(), room.right() - width() + 1)));
            inside.moveTop(
                std::clamp(inside.top(), room.top(), std::max(room.top(), room.bottom() - height() + 1)));
        }
        // What the toolkit knows of the box's own frame: none until it is framed.
        move(inside.topLeft() - (geometry().topLeft() - pos()));
    }
};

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
    centred_box box(dialog_parent());
    box.setWindowTitle(QString::fromStdString(Module1::actual_product_name));
    // Plain text: a file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(Module1::linefeed(text)));
    box.setStandardButtons(QMessageBox::Ok);
    fit_title(box);
    box.exec();
}

bool qt_dialogs::question(const std::string& text) {
    centred_box box(dialog_parent());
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
    const QString folder = chooser_folder(start_folder);
    dialog.setDirectory(folder);
    if (kind == chooser_kind::save_file) dialog.selectFile(to_qpath(suggested_name));
    size_columns(dialog, filter, folder);
}

namespace {

std::vector<std::string> run_chooser(chooser_kind kind, const std::string& title, const std::string& filter,
                                     const std::string& start_folder,
                                     const std::string& suggested_name = {}) {
    QWidget* asker = dialog_parent();
    chooser_asker = asker;
    QFileDialog dialog(asker);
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
