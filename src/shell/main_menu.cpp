/*
 * Builds the main menu window at fixed positions; Event_Open then runs start-up. Start-up makes
 * the application-data folder and records the file paths in Module1. It creates the start PDF,
 * scans presets, reads preferences, fills the unit menu and the font defaults. Meanwhile a worker
 * thread makes the shared PDF document and opens the start PDF in it, and is joined before
 * Event_Open returns. Launcher buttons turn an index into a registry module name, and open_module
 * records that name in Module1::openwindows before building the window. Quitting goes through
 * closeEvent: close_app closes module windows last-first and can cancel the quit, then Event_Close
 * asks whether to save preferences, and `closed` is emitted once.
 */
#include "shell/main_menu.h"

#include "app_data/app_data_path.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "foundation/widgets/logo_canvas.h"
#include "foundation/widgets/menu_bar.h"
#include "imposition/module_window_ui.h"
#include "shell/module_windows.h"
#include "shell/preferences.h"
#include "shell/registry/module_registry.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace {

// One module button: the registry index it opens, its caption and its fixed place on the window.
struct launcher_button {
    int index;
    const char* caption;
    QRect geometry;
};

// The main menu's module buttons; which module each opens is the registry's.
// Listed as they stand on the window, which is the order Tab visits them.
const launcher_button launchers[] = {
    {1, "MULTIPLE COPIES", QRect(200, 200, 125, 125)}, {3, "SINGLE COPY", QRect(385, 200, 125, 125)},
    {2, "VEDUDA RID", QRect(570, 200, 125, 125)},      {101, "SET DEFAULTS", QRect(535, 480, 125, 40)},
    {100, "PDF INFO", QRect(685, 480, 125, 40)},
};

// Exact, case-sensitive match, whereas shown_module_window compares names without regard to case.
bool is_open(const std::string& name) {
    const auto& open = Module1::openwindows;
    return std::find(open.begin(), open.end(), name) != open.end();
}

void forget_window(const std::string& name) {
    auto& open = Module1::openwindows;
    // Removes only the first entry bearing the name.
    if (auto it = std::find(open.begin(), open.end(), name); it != open.end()) open.erase(it);
}

// The shown top-level window bearing a module's name.
QWidget* shown_module_window(const std::string& name) {
    const QString object_name = QString::fromStdString(name);
    // Hidden top-level windows are skipped, and the first visible match is returned.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().compare(object_name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// Lays out labels, menus and fields at their place, widening any that would
// cut its caption; `min_width` is the width the design gives.
void place(QWidget* w, int x, int y, int min_width, int height) {
    // The width never falls below the design width. For example, with min_width 39, a label
    // hinting 45 gets 45 and one hinting 30 keeps 39.
    w->setGeometry(x, y, std::max(min_width, w->sizeHint().width()), height);
}

} // namespace

main_menu::main_menu(QWidget* parent) : QMainWindow(parent) {
    setObjectName("main_menu");
    setWindowTitle("TESSARIN Utilities");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setMenuBar(new MenuBar1(this));

    auto* central = new QWidget(this);
    central->setFixedSize(900, 600);
    setCentralWidget(central);
    // The window's size follows the fixed central widget plus the menu bar, so the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    menu_panel = new QTabWidget(central);
    menu_panel->setObjectName("menu_panel");
    // The single page only frames the window. Event_Open sets its caption to the window title.
    menu_panel->addTab(new QWidget, "TESSARIN Utilities");
    menu_panel->setGeometry(47, 46, 800, 508);

    Canvas1 = new tessarin_logo(central);
    Canvas1->setObjectName("Canvas1");
    Canvas1->setGeometry(425, 85, 50, 50);

    auto* Label1 = new QLabel("Units", central);
    Label1->setObjectName("Label1");
    unit_menu = new QComboBox(central);
    unit_menu->setObjectName("unit_menu");
    unit_menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const std::string& unit : Module1::unit_array)
        unit_menu->addItem(QString::fromStdString(unit)); // sized for its rows; refilled at start-up
    auto* Label2 = new QLabel("Size Tolerance", central);
    Label2->setObjectName("Label2");
    tolerance = new QLineEdit("0", central);
    tolerance->setObjectName("tolerance");
    tolerance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* Label3 = new QLabel("points", central);
    Label3->setObjectName("Label3");

    // One row; a control pushed right by a wider neighbour keeps its gap.
    place(Label1, 76, 105, 39, 20);
    // Each control starts at its design x or 8 past its left neighbour's right edge, whichever is
    // larger. Label1 at 76 with width 39 has right() 114, so the menu lands at 122, as designed. A
    // label hinting 50 would push the menu to 133.
    place(unit_menu, std::max(122, Label1->geometry().right() + 8), 104, 54, 22);
    place(Label2, std::max(179, unit_menu->geometry().right() + 8), 105, 96, 20);
    // Room for "0000.00" plus 12 for the frame, and never narrower than 36.
    const int tolerance_width = tolerance->fontMetrics().horizontalAdvance("0000.00") + 12;
    tolerance->setGeometry(std::max(278, Label2->geometry().right() + 6), 104, std::max(36, tolerance_width),
                           22);
    // This label has no design x of its own and always sits 6 past the field.
    place(Label3, tolerance->geometry().right() + 6, 105, 44, 20);

    for (const launcher_button& m : launchers) {
        auto* button = new QPushButton(m.caption, central);
        button->setObjectName("menu");
        // All launcher buttons share the objectName "menu". menu_button tells them apart by this
        // property.
        button->setProperty("index", m.index);
        // Reached by Tab, but a click leaves the focus where it was, so the
        // Edit menu still acts on the field the user was typing in.
        button->setFocusPolicy(Qt::TabFocus);
        button->setGeometry(m.geometry);
        connect(button, &QPushButton::clicked, this, [this, index = m.index] { menu_Action(index); });
    }

    view_imposed_pdf = new QCheckBox("View Imposed PDF", central);
    view_imposed_pdf->setObjectName("view_imposed_pdf");
    place(view_imposed_pdf, 47, 566, 147, 20);

    copyright_label = new QLabel(central);
    copyright_label->setObjectName("copyright_label");
    copyright_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    copyright_label->setGeometry(647, 566, 200, 20);

    PushButton1 = new QPushButton("QUIT", central);
    PushButton1->setObjectName("PushButton1");
    QFont bold = PushButton1->font();
    bold.setBold(true);
    PushButton1->setFont(bold);
    PushButton1->setGeometry(748, 18, 100, 26);

    // Connected only after every control is set, so the placeholder "0" given above runs no
    // handler.
    connect(unit_menu, &QComboBox::currentIndexChanged, this, &main_menu::unit_menu_Change);
    connect(tolerance, &QLineEdit::textChanged, this, &main_menu::tolerance_TextChange);
    connect(view_imposed_pdf, &QCheckBox::toggled, this, &main_menu::view_imposed_pdf_Action);
    connect(PushButton1, &QPushButton::clicked, this, &main_menu::PushButton1_Action);
}

main_menu::~main_menu() {
    // A std::thread destroyed while still joinable ends the program with std::terminate, so a
    // thread not yet joined is joined here.
    if (Thread1.joinable()) Thread1.join();
}

bool main_menu::Event_Open() {
    copyright_label->setText(QString::fromStdString(Module1::copyright));
    const std::string title = shell::window_title(Module1::actual_product_name, TESSARIN_RELEASE_STAGE,
                                                  Module1::actual_product_version);
    setWindowTitle(QString::fromStdString(title));
    menu_panel->setTabText(0, windowTitle());

    const std::string folder = app_data_path();
    // On failure, started stays false. closeEvent then skips close_app, and Event_Close writes
    // nothing.
    if (!shell::make_app_folder(folder)) {
        Module1::msg_box("Unable to install application.");
        return false;
    }
    started = true;

    const QDir dir(QString::fromStdString(folder));
    Module1::app_folder = folder;
    Module1::defaults_folder = dir.filePath("defaults.txt").toStdString();
    Module1::pref_folder = dir.filePath("pref.txt").toStdString();
    Module1::scripts_folder = dir.filePath("scripts").toStdString();
    Module1::start_pdf_folder = dir.filePath("start_pdfo.pdf").toStdString();

    // An existing start PDF is left as it is, whatever it holds.
    if (!QFileInfo::exists(QString::fromStdString(Module1::start_pdf_folder)) &&
        !shell::write_start_pdf(Module1::start_pdf_folder))
        Module1::msg_box("Unable to create the start PDF file.");
    // The result is not checked; an existing scripts folder is left as it is.
    dir.mkdir("scripts");

    Module1::openwindows.clear();

    // Cleared before the scan, so any value it leaves unset shows as empty or zero and gets its
    // fallback below.
    Module1::default_font.clear();
    Module1::default_style.clear();
    Module1::default_size = 0;
    Module1::scan_defaults();

    // Started after start_pdf_folder is set, which the thread reads. It runs alongside reading the
    // preferences, filling the unit menu and listing the fonts.
    Thread1 = std::thread([this] { Thread1_Run(); });

    read_preferences();
    fill_unit_menu();

    Module1::fonts = shell::installed_fonts();
    if (Module1::default_font.empty()) Module1::default_font = shell::fallback_font(Module1::fonts);
    if (Module1::default_style.empty()) Module1::default_style = Module1::font_types.front();
    if (Module1::default_size == 0) Module1::default_size = 10;

    // The first job must find the shared PDF document made.
    Thread1.join();
    return true;
}

void main_menu::Thread1_Run() {
    // Nothing may leave the thread: a failure here leaves the start PDF unopened.
    try {
        // The outer try covers making the shared document; the inner one covers opening the start
        // PDF, so a failed open still leaves the document made. An exception leaving a std::thread
        // function would call std::terminate.
        pdf_document& document = Module1::shared_pdf();
        try {
            document.open_import_file(Module1::start_pdf_folder);
        } catch (...) {}
    } catch (...) {}
}

void main_menu::read_preferences() {
    std::string content;
    const shell::pref_read result = shell::read_preferences_file(Module1::pref_folder, content);
    shell::preferences prefs;
    bool usable = false;
    // An unreadable or damaged file shows a message. Any other result that is not a read file
    // falls through to the defaults silently.
    if (result == shell::pref_read::unreadable) {
        Module1::msg_box("Unable to read the preferences file. Default settings are used.");
    } else if (result == shell::pref_read::read) {
        prefs = shell::parse_preferences(content);
        if (prefs.damaged)
            Module1::msg_box("The preferences file is damaged. Default settings are used.");
        else
            usable = true;
    }

    if (usable) {
        // Fields missing from the file keep "mm", tolerance 0 and the checkbox as it is.
        Module1::pref_unit = "mm";
        Module1::size_tol = 0;
        if (prefs.view_imposed) view_imposed_pdf->setChecked(*prefs.view_imposed);
        if (prefs.unit) Module1::pref_unit = *prefs.unit;
        if (prefs.tolerance) {
            Module1::size_tol = Module1::val(*prefs.tolerance);
            // setText runs tolerance_TextChange, which sets size_tol again from the field's text.
            tolerance->setText(QString::fromStdString(*prefs.tolerance));
        }
        // With start_units equal to pref_unit, the unit counts as changed at quit only if the user
        // changes it.
        Module1::start_units = Module1::pref_unit;
    } else {
        // Without preferences the first quit always offers to save them.
        view_imposed_pdf->setChecked(false);
        Module1::pref_unit = "mm";
        Module1::start_units.clear();
        // The field shows the tolerance in force, so what the user sees is
        // what is used and what a save writes.
        tolerance->setText("1");
        Module1::size_tol = 1.0;
    }
    // setChecked emits toggled only when the state changes, so this call brings
    // Module1::view_imposed in line in every case.
    view_imposed_pdf_Action();
    // These snapshots are what Event_Close compares against to decide whether to offer saving.
    Module1::start_view_imposed = Module1::view_imposed;
    Module1::start_size_tol = Module1::size_tol;
}

void main_menu::fill_unit_menu() {
    {
        // The blocker keeps clearing and refilling from running unit_menu_Change on each
        // intermediate row. MatchFixedString matches without regard to case. A pref_unit missing
        // from the list leaves index -1, which unit_menu_Change ignores.
        const QSignalBlocker blocker(unit_menu);
        unit_menu->clear();
        for (const std::string& unit : Module1::unit_array) unit_menu->addItem(QString::fromStdString(unit));
        unit_menu->setCurrentIndex(
            unit_menu->findText(QString::fromStdString(Module1::pref_unit), Qt::MatchFixedString));
    }
    // Takes the row's own spelling of the unit ("IN" becomes "in").
    unit_menu_Change();
}

std::string main_menu::module_name(int index) {
    const tessarin::shell::module_row* row = tessarin::shell::module_for_launcher(index);
    return row ? row->name : std::string();
}

QPushButton* main_menu::menu_button(int index) const {
    // Linear search over the launcher buttons; nullptr when no button carries that index.
    for (QPushButton* button : findChildren<QPushButton*>("menu"))
        if (button->property("index").toInt() == index) return button;
    return nullptr;
}

void main_menu::menu_Action(int index) { open_module(module_name(index)); }

void main_menu::open_module(const std::string& name) {
    // An empty name comes from a button with no registered module.
    if (name.empty() || is_open(name)) return;
    // The entry goes in first: the window's own start-up already finds it.
    Module1::openwindows.push_back(name);
    QWidget* window = tessarin::shell::module_window_for(name);
    if (!window) {
        // Removing the name when no window is made lets the same module be tried again.
        forget_window(name);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void main_menu::unit_menu_Change() {
    const int row = unit_menu->currentIndex();
    // -1 occurs when the menu is empty or nothing matched.
    if (row < 0) return;
    const std::string unit = unit_menu->itemText(row).toStdString();
    // A different unit (compared without regard to case) is refused while any module window is
    // open, and the menu is put back without re-running this handler. A change only of case, such
    // as "IN" to "in", is accepted.
    if (!Module1::equals_ci(unit, Module1::pref_unit) && !Module1::openwindows.empty()) {
        Module1::msg_box("Please close all open windows before changing units.");
        const QSignalBlocker blocker(unit_menu);
        unit_menu->setCurrentIndex(
            unit_menu->findText(QString::fromStdString(Module1::pref_unit), Qt::MatchFixedString));
        return;
    }
    Module1::pref_unit = unit;
}

QString main_menu::tolerance_in_points(const QString& text) {
    // Texts shorter than two characters, or not ending in mm, cm or in (in any case), come back
    // unchanged. For example, "10mm" gives 10 / 25.4 × 72 ≈ 28.35, and "1in" gives 72.00.
    if (text.size() < 2) return text;
    const QString unit = text.right(2).toLower();
    const double value = Module1::val(text.left(text.size() - 2).toStdString());
    double points;
    if (unit == "mm")
        points = value / 25.4 * 72;
    else if (unit == "cm")
        points = value / 2.54 * 72;
    else if (unit == "in")
        points = value * 72;
    else
        return text;
    return QString::fromStdString(Module1::format(points, "-0.00"));
}

void main_menu::tolerance_TextChange() {
    const QString text = tolerance->text();
    const QString converted = tolerance_in_points(text);
    // setText re-enters this handler once with the converted text. That text ends in digits, not a
    // unit, so it is left alone.
    if (converted != text) tolerance->setText(converted);
    Module1::size_tol = Module1::val(tolerance->text().toStdString());
}

void main_menu::view_imposed_pdf_Action() { Module1::view_imposed = view_imposed_pdf->isChecked(); }

void main_menu::PushButton1_Action() {
    // When close_app allows the quit, close() reaches closeEvent. There close_app runs again, but
    // with no open windows it returns false at once.
    if (!close_app()) close();
}

bool main_menu::close_app() {
    auto& open = Module1::openwindows;
    // False means nothing is open and the quit may go on; a declined question returns true, which
    // cancels it.
    if (open.empty()) return false;
    if (!Module1::clarification("There are Open Windows. Do you wish to close them and logout?")) return true;
    // Last opened first; a closing window takes its own entry out, which never
    // moves an entry still to be visited.
    for (std::size_t i = open.size(); i-- > 0;) {
        // Skips an index the list has already shrunk past.
        if (i >= open.size()) continue;
        const std::string name = open[i];
        if (QWidget* window = shown_module_window(name))
            window->close();
        else
            forget_window(name); // nothing left to close
    }
    // A window that refused to close (a job still running) keeps the program up.
    return !open.empty();
}

void main_menu::Event_Close() {
    // Reset each time, so only this quit's answer decides whether the file is written.
    Module1::pref_change = false;
    // A failed start-up never saves preferences.
    if (!started) return;
    const bool changed = !Module1::equals_ci(Module1::pref_unit, Module1::start_units) ||
                         view_imposed_pdf->isChecked() != Module1::start_view_imposed ||
                         Module1::size_tol != Module1::start_size_tol;
    if (changed && Module1::confirm("Save Preferences ?")) Module1::pref_change = true;
    if (!Module1::pref_change) return;
    // Writes the field's text as shown, not size_tol.
    const std::string line = shell::preferences_line(Module1::pref_unit, tolerance->text().toStdString(),
                                                     view_imposed_pdf->isChecked());
    if (!shell::write_preferences_file(Module1::pref_folder, line))
        Module1::msg_box("Unable to save the preferences file.");
}

void main_menu::closeEvent(QCloseEvent* event) {
    // finished keeps a later close from repeating the quit sequence or emitting closed again.
    // Ignoring the event when close_app returns true keeps the window open.
    if (!finished) {
        if (started && close_app()) {
            event->ignore();
            return;
        }
        Event_Close();
        finished = true;
        emit closed();
    }
    event->accept();
}
