/*
 * Builds and runs the presets window: a single tab page whose controls are placed in fixed window
 * coordinates, together with the unit and font settings and the reading and saving of the presets
 * file. The constructor builds the visible controls, then the hidden plate controls, the tab order
 * and the signal connections, and ends with Event_Open, which reads the file, fills the lists and
 * selects the first set. Sets live in Module1's parallel name and record arrays, which the lists
 * mirror row for row. An enabled save_button marks unsaved changes, and closing asks about them.
 * window_unit_ is the unit the length fields and labels show, and Module1::pref_unit gets back its
 * opening value on close.
 */
#include "presets/defaults_window.h"

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/presets_file.h"
#include "foundation/text_file.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/length_width.h"
#include "foundation/widgets/logo_canvas.h"
#include "foundation/widgets/measure.h"
#include "foundation/widgets/product.h"
#include "presets/list_rows_ui.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tessarin::presets {

namespace {

// Height of the text fields.
constexpr int field_height = 22;
// Height of labels, menus and one-line buttons.
constexpr int line_height = 20;

// Where a control of the tab page lies in window coordinates.
constexpr const char* window_rect = "window_rect";

} // namespace

// Two small stacked buttons that emit up and down. They take no focus, so a click leaves the
// selected list row focused. With the Ignored size policy they split the 13x23 area they are
// placed in.
up_down_arrows::up_down_arrows(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    up_button = new QPushButton(QString::fromUtf8("\u25B4"), this);
    down_button = new QPushButton(QString::fromUtf8("\u25BE"), this);
    up_button->setObjectName("up");
    down_button->setObjectName("down");
    for (QPushButton* b : {up_button, down_button}) {
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        QFont f = b->font();
        f.setPixelSize(9);
        b->setFont(f);
        b->setStyleSheet("padding: 0; border: 1px solid gray;");
        column->addWidget(b);
    }
    connect(up_button, &QPushButton::clicked, this, &up_down_arrows::up);
    connect(down_button, &QPushButton::clicked, this, &up_down_arrows::down);
}

// A QPointer becomes null when the window is destroyed, so the next instance() call builds a new
// one.
QPointer<defaults> defaults::the_window;

// Creates the window on first use. existing() never creates one and may return null.
defaults* defaults::instance() {
    if (!the_window) the_window = new defaults;
    return the_window;
}

defaults* defaults::existing() { return the_window; }

// The order matters: build_plate_controls relies on build_controls having added exactly four unit
// labels, because the plate labels become unit_labels_[4] and [5]. Event_Open runs after
// connect_handlers, so its selections load sets through the handlers.
defaults::defaults(QWidget* parent) : module_window("defaults", parent) {
    set_frame("DEFAULTS", 900, 600);
    build_controls();
    build_plate_controls();
    set_tab_order();
    connect_handlers();
    Event_Open();
}

defaults::~defaults() = default;

// ---- building ------------------------------------------------------------------------

template <class W>
W* defaults::place(W* widget, const char* name, int x, int y, int w, int h) {
    // The rectangle is kept as a property so that move_to_window_coordinates can place the widget
    // again after the page moves.
    if (name) widget->setObjectName(QString::fromLatin1(name));
    widget->setProperty(window_rect, QRect(x, y, w, h));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Labels have the line height and are centred vertically.
QLabel* defaults::label(const QString& text, int x, int y, int w, Qt::Alignment align) {
    auto* l = place(new QLabel(text, page_), nullptr, x, y, w, line_height);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// The signed variant takes the cut mark offset, the only length that keeps a minus.
measure* defaults::length_field(const char* name, int x, int y, bool is_signed) {
    measure* m = is_signed ? new measure_n(page_) : new measure(page_);
    m->setAlignment(Qt::AlignRight);
    return place(m, name, x, y, length_width(), field_height);
}

// As wide as the widest length a sheet takes, signed or not, so the columns line up.
int defaults::length_width() const {
    // A temporary line edit serves as the measuring probe. The width never drops below 65.
    const QLineEdit probe(page_);
    return std::max(65, length_field_width(probe, true));
}

// Plate fields are fixed at 65 wide and start hidden.
QLineEdit* defaults::plate_field(const char* name, int x, int y) {
    auto* f = place(new QLineEdit(page_), name, x, y, 65, field_height);
    f->setAlignment(Qt::AlignRight);
    f->hide();
    return f;
}

// The position in unit_labels_ is also stored as the "index" property: 0 and 1 are the sheet and
// print rows, 2 is bleed, 3 is cut mark, and 4 and 5 are the plate rows. unit_Change reads label 0
// as the previous unit.
void defaults::add_unit_label(int x, int y) {
    auto* l = place(new QLabel("mm", page_), "unit_label", x, y, 31, line_height);
    l->setProperty("index", static_cast<int>(unit_labels_.size()));
    unit_labels_.push_back(l);
}

// Returns null for an index outside the labels built.
QLabel* defaults::unit_label(int index) const {
    return index >= 0 && index < static_cast<int>(unit_labels_.size()) ? unit_labels_[index] : nullptr;
}

void defaults::build_controls() {
    TabPanel1 = new QTabWidget(body());
    TabPanel1->setObjectName("TabPanel1");
    TabPanel1->setGeometry(50, 29, 800, 525);
    // The page has no parent until addTab takes it.
    page_ = new QWidget;
    TabPanel1->addTab(page_, "DEFAULTS");
    // The filter re-places the page's controls whenever the page moves or resizes.
    page_->installEventFilter(this);

    paper_names = place(new QTreeWidget(page_), "paper_names", 202, 140, 140, 263);
    UpDownArrows1 = place(new up_down_arrows(page_), "UpDownArrows1", 345, 172, 13, 23);
    del_paper = place(new QPushButton("Delete Paper Size", page_), "del_paper", 202, 415, 140, 20);
    clear_button = place(new QPushButton("Clear Defaults", page_), "clear_button", 202, 462, 140, 30);

    label("Name", 440, 179, 100);
    set_name = place(new QLineEdit(page_), "set_name", 550, 178, 150, field_height);

    // What stands right of a length field moves over by what the field grew.
    const int grow = length_width() - 65;
    label("Sheet Size", 472, 251, 68);
    sh_wd = length_field("sh_wd", 550, 248);
    label("x", 616 + grow, 249, 20, Qt::AlignHCenter)->setObjectName("xlabel");
    sh_ht = length_field("sh_ht", 635 + grow, 248);
    label("Print Size", 472, 282, 68);
    prt_wd = length_field("prt_wd", 550, 279);
    label("x", 615 + grow, 280, 20, Qt::AlignHCenter)->setObjectName("xlabel2");
    prt_ht = length_field("prt_ht", 635 + grow, 279);
    label("Bleed", 438, 331, 100);
    bleed = length_field("bleed", 550, 329);
    label("Cut Mark Length", 422, 366, 118);
    bleed_length = length_field("bleed_length", 550, 363);
    bleed_offset = length_field("bleed_offset", 649 + grow, 363, true);
    label("offset", 718 + 2 * grow, 364, 43, Qt::AlignLeft);
    add_unit_label(702 + 2 * grow, 249);
    add_unit_label(702 + 2 * grow, 280);
    add_unit_label(619 + grow, 330);
    add_unit_label(619 + grow, 364);
    // The same starting numbers enable_sheet restores.
    sh_wd->setText("320.00");
    sh_ht->setText("475.00");
    prt_wd->setText("315.00");
    prt_ht->setText("450.00");
    bleed->setText("0.00");
    bleed_length->setText("1.00");
    bleed_offset->setText("1.00");

    label("Cut Mark Color", 429, 400, 111);
    cut_color_picker = place(new color_picker(page_), "cut_color_picker", 550, 397, 97, line_height);
    cut_mark_color = place(new QLineEdit(page_), "cut_mark_color", 654, 397, 60, field_height);
    bind_color_field(cut_color_picker, cut_mark_color);

    label("Units", 501, 213, 39);
    unit = place(new QComboBox(page_), "unit", 550, 212, 150, line_height);
    // These rows are replaced by Module1::unit_array in Event_Open.
    unit->addItems({"mm", "in", "cm"});
    standard_sizes = place(new QComboBox(page_), "standard_sizes", 550, 144, 150, 23);
    // The row order must match standard_sizes_table: row n adds table entry n-1.
    standard_sizes->addItems({"Add Standard Sizes", "A5", "A4", "A3", "19x26"});

    label("Default Font", 440, 83, 100);
    font_menu = place(new QComboBox(page_), "font_menu", 550, 82, 194, line_height);
    label("Default Style & Size", 410, 115, 130);
    style_menu = place(new QComboBox(page_), "style_menu", 552, 114, 116, line_height);
    font_size = place(new QLineEdit(page_), "font_size", 680, 114, 43, field_height);
    font_size->setAlignment(Qt::AlignRight);

    add_button =
        place(new QPushButton("Add/Update Setting", page_), "add_button", 501, 450, 250, line_height);
    save_button = place(new QPushButton("Save Defaults", page_), "save_button", 552, 491, 145, 50);
    export_button = place(new QPushButton("Export Defaults", page_), "export_button", 119, 504, 140, 30);
    import_button = place(new QPushButton("Import Defaults", page_), "import_button", 274, 504, 140, 30);
    Canvas1 = place(new tessarin_logo(page_), "Canvas1", 785, 60, 50, 50);

    help_button = new QPushButton("HELP", body());
    help_button->setObjectName("help_button");
    help_button->setGeometry(785, 19, 50, line_height);
    Label2 = new QLabel(QString::fromStdString(Module1::copyright), body());
    Label2->setObjectName("Label2");
    Label2->setGeometry(705, 560, 141, line_height);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = Label2->font();
    small.setPixelSize(10);
    Label2->setFont(small);

    for (QTreeWidget* list : {paper_names}) {
        list->setHeaderLabel("Paper Size");
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

// Plate sets are listed and loaded by code only; none of this is ever shown.
void defaults::build_plate_controls() {
    // These must come after the four sheet unit labels, so that the two added here are
    // unit_labels_[4] and [5], which are hidden below.
    plate_names = place(new QTreeWidget(page_), "plate_names", 30, 140, 140, 263);
    plate_names->setHeaderLabel("Plate Size");
    plate_names->setSelectionMode(QAbstractItemView::SingleSelection);
    UpDownArrows2 = place(new up_down_arrows(page_), "UpDownArrows2", 173, 172, 13, 23);
    del_plate = place(new QPushButton("Delete Plate Size", page_), "del_plate", 30, 415, 140, 20);
    const std::vector<QWidget*> plate_labels = {label("Plate Size", 30, 20, 68), label("x", 160, 20, 20),
                                                label("Offset / Gripper", 30, 50, 100)};
    pl_wd = plate_field("pl_wd", 100, 20);
    pl_ht = plate_field("pl_ht", 180, 20);
    pl_o = plate_field("pl_o", 100, 50);
    pl_g = plate_field("pl_g", 180, 50);
    add_unit_label(250, 20);
    add_unit_label(250, 50);
    for (QWidget* w : plate_labels) w->hide();
    for (QWidget* w : {static_cast<QWidget*>(plate_names), static_cast<QWidget*>(UpDownArrows2),
                       static_cast<QWidget*>(del_plate), static_cast<QWidget*>(unit_labels_[4]),
                       static_cast<QWidget*>(unit_labels_[5])})
        w->hide();
}

// Each widget is chained to the next. The hidden plate controls are left out.
void defaults::set_tab_order() {
    const std::vector<QWidget*> order = {
        sh_wd,      sh_ht,       prt_wd,         prt_ht,    bleed,        bleed_length,  bleed_offset,
        set_name,   unit,        standard_sizes, font_menu, style_menu,   font_size,     cut_color_picker,
        add_button, save_button, paper_names,    del_paper, clear_button, export_button, import_button,
        help_button};
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Every handler is connected to this window, so connections end with it.
void defaults::connect_handlers() {
    connect(help_button, &QPushButton::clicked, this, [this] { help_button_Action(); });
    connect(save_button, &QPushButton::clicked, this, [this] { save_button_Action(); });
    connect(unit, &QComboBox::currentIndexChanged, this, [this](int index) { unit_Change(index); });
    connect(font_menu, &QComboBox::currentIndexChanged, this, [this] { font_menu_Change(); });
    connect(style_menu, &QComboBox::currentIndexChanged, this, [this] { style_menu_Change(); });
    connect(font_size, &QLineEdit::textChanged, this, [this] { font_size_TextChange(); });

    // The Delete button is updated before the selected set loads.
    connect(paper_names, &QTreeWidget::itemSelectionChanged, this, [this] {
        del_paper_enable();
        paper_names_Change();
    });
    connect(plate_names, &QTreeWidget::itemSelectionChanged, this, [this] { plate_names_Change(); });
    connect(set_name, &QLineEdit::textChanged, this, [this] { set_name_TextChange(); });
    // All four plate fields share one handler, which checks them together.
    for (QLineEdit* f : {pl_wd, pl_ht, pl_o, pl_g})
        connect(f, &QLineEdit::textChanged, this, [this] { plate_field_TextChange(); });
    connect(add_button, &QPushButton::clicked, this, [this] { add_button_Action(); });
    connect(del_paper, &QPushButton::clicked, this, [this] { del_paper_Action(); });
    connect(clear_button, &QPushButton::clicked, this, [this] { clear_button_Action(); });
    connect(standard_sizes, &QComboBox::currentIndexChanged, this,
            [this](int index) { standard_sizes_Change(index); });
    connect(UpDownArrows1, &up_down_arrows::up, this, [this] { UpDownArrows1_Up(); });
    connect(UpDownArrows1, &up_down_arrows::down, this, [this] { UpDownArrows1_Down(); });
    connect(export_button, &QPushButton::clicked, this, [this] { export_button_Action(); });
    connect(import_button, &QPushButton::clicked, this, [this] { import_button_Action(); });
}

// The tab page starts below the tab bar; its controls keep their places in
// window coordinates.
void defaults::move_to_window_coordinates() {
    // Where the page lies within the body, for example below the tab bar. Subtracting it keeps
    // each control at its recorded window position. Only widgets that went through place() carry
    // the property, so only they are moved.
    const QPoint offset = page_->mapTo(body(), QPoint(0, 0));
    for (QWidget* w : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant rect = w->property(window_rect);
        if (rect.isValid()) w->setGeometry(rect.toRect().translated(-offset));
    }
}

bool defaults::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        move_to_window_coordinates();
    // The event is always passed on.
    return module_window::eventFilter(watched, event);
}

// The order matters: standard sizes fill these fields by position.
std::vector<measure*> defaults::length_fields() const {
    return {sh_wd, sh_ht, prt_wd, prt_ht, bleed, bleed_length, bleed_offset};
}

// The length fields plus the colour picker, locked and unlocked together in plate mode.
std::vector<QWidget*> defaults::sheet_controls() const {
    return {sh_wd, sh_ht, prt_wd, prt_ht, bleed, bleed_length, bleed_offset, cut_color_picker};
}

// ---- opening and closing --------------------------------------------------------------

void defaults::Event_Open() {
    // Kept so that Event_Close can restore the preferred unit.
    start_unit = Module1::pref_unit;
    // The unit menu holds the four units from the start, so that a first set
    // recorded in any of them finds its row and the blank set's lengths are
    // made in the unit the labels show.
    {
        // Blocking signals keeps refilling the menu from running unit_Change, which would convert
        // the field texts.
        const QSignalBlocker quiet(unit);
        unit->clear();
        for (const std::string& u : Module1::unit_array) unit->addItem(QString::fromStdString(u));
        unit->setCurrentIndex(
            unit->findText(QString::fromStdString(Module1::pref_unit), Qt::MatchFixedString));
    }
    // Labels and fields start in the preferred unit even when the menu found no row for it.
    window_unit_ = Module1::pref_unit;
    for (QLabel* l : unit_labels_) l->setText(QString::fromStdString(window_unit_));
    for (measure* m : length_fields()) m->set_unit(window_unit_);

    read_defaults();
    // Selecting a row runs paper_names_Change and loads the set. With no paper sets the blank set
    // is loaded, and the first plate set, if any, then replaces it.
    if (row_count(paper_names) > 0) {
        select_row(paper_names, 0);
    } else {
        set_name->setText("");
        load_defaults("");
    }
    if (row_count(paper_names) == 0) {
        if (row_count(plate_names) > 0) {
            select_row(plate_names, 0);
        } else {
            set_name->setText("");
            load_defaults("");
        }
    }

    // Filling a menu runs no handler; each selection then runs its handler
    // once, whether or not the row was already selected.
    const auto fill = [](QComboBox* menu, const std::vector<std::string>& rows, const std::string& wanted) {
        const QSignalBlocker quiet(menu);
        menu->clear();
        int chosen = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            menu->addItem(QString::fromStdString(rows[i]));
            if (Module1::equals_ci(rows[i], wanted)) chosen = static_cast<int>(i);
        }
        menu->setCurrentIndex(rows.empty() ? -1 : chosen);
    };
    fill(font_menu, Module1::fonts, Module1::default_font);
    // These handlers also mark the presets as unsaved; the save button is disabled again at the
    // end of opening.
    font_menu_Change();
    fill(style_menu, Module1::font_types, Module1::default_style);
    style_menu_Change();
    // A zero size is shown as 10. Setting the text runs font_size_TextChange, which stores it
    // back.
    if (Module1::default_size == 0) Module1::default_size = 10;
    font_size->setText(QString::number(Module1::default_size));

    // Selecting the row that is already current emits nothing, so no conversion runs.
    unit->setCurrentIndex(unit->findText(QString::fromStdString(window_unit_), Qt::MatchFixedString));
    save_button->setEnabled(false);
    del_paper_enable();
}

void defaults::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open. The question is asked only with unsaved changes
    // and while running() is false.
    if (!running() && save_button->isEnabled() && !Module1::confirm("Quit without saving changes ?")) {
        event->ignore();
        return;
    }
    module_window::closeEvent(event);
}

void defaults::Event_Close() {
    module_window::Event_Close();
    // Any unit chosen in this window is dropped on close.
    Module1::pref_unit = start_unit;
}

// ---- the presets file ---------------------------------------------------------------

void defaults::read_defaults() {
    // Sets and lists are emptied first, so a missing or unreadable file leaves the window empty. A
    // missing file shows no message.
    Module1::clear_sets();
    fill_lists();
    if (Module1::defaults_folder.empty()) return;
    std::string content;
    const text_read result = read_text_file(Module1::defaults_folder, content);
    if (result == text_read::missing) return;
    if (result == text_read::unreadable) {
        Module1::msg_box("Unable to open defaults folder");
        return;
    }
    presets_file::parse_text(content).install();
    // The lists are rebuilt from the installed sets.
    fill_lists();
}

// An empty file path counts as a failure. The whole file is rewritten from the sets in memory.
bool defaults::save_defaults() {
    if (Module1::defaults_folder.empty() ||
        !write_text_file(Module1::defaults_folder, presets_file::current_text())) {
        Module1::msg_box("Unable to save the presets file.");
        return false;
    }
    return true;
}

void defaults::save_button_Action() {
    if (!save_defaults()) return;
    save_button->setEnabled(false);
    // Moving sets is allowed again once the order is saved.
    UpDownArrows1->setEnabled(true);
}

// ---- unit and font --------------------------------------------------------------------

void defaults::load_units() {
    // The menu's text becomes the window unit for labels and fields alike.
    window_unit_ = unit->currentText().toStdString();
    for (QLabel* l : unit_labels_) l->setText(unit->currentText());
    for (measure* m : length_fields()) m->set_unit(window_unit_);
}

// A menu without a selected row (a set recorded in a unit the menu lacks)
// changes nothing: the fields stay in the unit their labels show.
void defaults::unit_Change(int index) {
    // An index of -1 means the menu has no selected row. The previous unit is read from label 0
    // before load_units relabels it. Each field's text then gets that unit appended and is
    // converted: switching from mm to in converts "320.00mm" into inches.
    if (index < 0) return;
    last_units = unit_labels_[0]->text().toStdString();
    load_units();
    for (measure* m : length_fields())
        m->setText(QString::fromStdString(
            Module1::convert_units(m->text().toStdString() + last_units, window_unit_)));
}

void defaults::font_menu_Change() {
    if (font_menu->currentIndex() < 0) return;
    // The defaults change in memory at once; only writing them to the file waits for Save.
    Module1::default_font = font_menu->currentText().toStdString();
    save_button->setEnabled(true);
}

void defaults::style_menu_Change() {
    if (style_menu->currentIndex() < 0) return;
    Module1::default_style = style_menu->currentText().toStdString();
    save_button->setEnabled(true);
}

void defaults::font_size_TextChange() {
    // The text is parsed as a number, then made an integer by Module1::to_int.
    Module1::default_size = Module1::to_int(Module1::val(font_size->text().toStdString()));
    save_button->setEnabled(true);
}

} // namespace tessarin::presets
