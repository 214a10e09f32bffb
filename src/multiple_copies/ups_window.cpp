#include "multiple_copies/ups_window.h"

#include "foundation/file_types.h"
#include "foundation/module1.h"
#include "foundation/sheet_record.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/logo_canvas.h"
#include "foundation/widgets/measure.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <tuple>

namespace tessarin::multiple_copies {

namespace {

constexpr int field_height = 22;

} // namespace

QPointer<ups> ups::the_window;

ups* ups::instance() {
    if (!the_window) the_window = new ups;
    return the_window;
}

ups* ups::existing() { return the_window; }

ups::ups(QWidget* parent)
    : imposition_window("ups", "Impose Pages", "Select PDF files to be modified", parent) {
    set_frame("MULTIPLE COPIES", 900, 600);
    build_controls();
    set_tab_order();
    connect_handlers();
    Event_Open();
}

ups::~ups() = default;

// ---- building ------------------------------------------------------------------

void ups::build_controls() {
    const auto right = Qt::AlignRight;
    const auto left = Qt::AlignLeft;
    const auto centre = Qt::AlignHCenter;

    TabPanel1 = make_tab_panel("MULTIPLE COPIES", QRect(50, 29, 800, 525));
    QWidget* page_ = page();

    help_button = new QPushButton("HELP", this);
    help_button->setObjectName("help_button");
    help_button->setGeometry(800, 29, 50, 20);
    help_button->raise();

    Canvas1 = place(new tessarin_logo(page_), "Canvas1", 790, 60, 50, 50);

    // Sheet and print size, marks (left part).
    label("Sheet Size", 52, 114, 90, right);
    set_names = place(new QComboBox(page_), "set_names", 146, 114, 220, field_height);

    std::tie(sh_wd, sh_ht) = length_pair("Sheet Size", 146, 147, 65, "sh_wd", 0, "sh_ht");
    BevelButton1 = place(new QPushButton("Switch", page_), "BevelButton1", 312, 147, 60, field_height);
    std::tie(prt_wd, prt_ht) = length_pair("Print Size", 146, 178, 65, "prt_wd", 1, "prt_ht");
    bleed = length_row("Bleed", 146, 210, 65, "bleed", 2).second;
    label("Folds H", 240, 210, 55, right);
    fold_h = text_field("fold_h", 299, 210, 33, right);
    label("V", 334, 210, 14, centre);
    fold_v = text_field("fold_v", 350, 210, 33, right);
    std::tie(bleed_length, bleed_offset) =
        length_pair("Cut Mark", 146, 245, 65, "bleed_length", 3, "bleed_offset", "offset", true);

    label("Cut Mark Color", 54, 275, 90, right);
    cut_color_picker = place(new color_picker(page_), "cut_color_picker", 146, 275, 120, field_height);
    cut_mark_color = place(new QLineEdit(page_), "cut_mark_color", 146, 300, 120, field_height);
    sheet_centre = check_box("sheet_centre", "Sheet Centre Mark", 276, 276, 150);

    // Counts, gutters, margins, spacing options and description (right part).
    hint("Leave blank to maximize", 470, 94, 180, centre);
    label("Rows", 450, 114, 40, right);
    rows = text_field("rows", 494, 114, 45, right);
    label("Cols", 545, 114, 35, right);
    columns = text_field("columns", 584, 114, 45, right);
    std::tie(xg, yg) = length_pair("Gutter X", 514, 178, 60, "xg", 4, "yg", "Y");
    std::tie(left_margin, bottom_margin) =
        length_pair("Margin Left", 514, 210, 60, "left_margin", 5, "bottom_margin", "Bottom");
    hint("Leave blank to centre", 514, 233, 200, left);

    centre_page = check_box("centre_page", "Center Individual page", 462, 256, 180);
    equal_margins = check_box("equal_margins", "Equal Margins", 650, 256, 140);

    Label38 = label("Job", 436, 285, 34, right);
    Label38->setObjectName("Label38");
    Label38->setCursor(Qt::PointingHandCursor);
    Label38->installEventFilter(this);
    job_desc = text_field("job_desc", 474, 285, 315);
    job_desc_size = text_field("job_desc_size", 793, 285, 40, right);
    hint("[filename], [page], [pageof], [date] for substitution", 474, 310, 360, left);

    // Options.
    flip_back = check_box("flip_back", "Flip Back Side", 262, 361, 130);
    head = check_box("head", "Head-Head", 650, 361, 130);
    duplex = check_box("duplex", "Duplex", 262, 385, 75);
    auto_rotate = check_box("auto_rotate", "Auto Rotate", 340, 385, 100);
    cut_marks = check_box("cut_marks", "Cut Marks", 462, 385, 95);
    inner = check_box("inner", "Inner", 560, 385, 70);
    turn = check_box("turn", "Work && Turn", 650, 385, 130);
    tumble = check_box("tumble", "Work && Tumble", 650, 410, 130);
    fill_blanks = check_box("fill_blanks", "Fill Blanks", 650, 435, 130);

    // Corner marks.
    opa = check_box("opa", "OPA", 60, 393, 60);
    lmark = check_box("lmark", "L Marks", 122, 393, 85);
    // Their captions start inside the panel.
    std::tie(opalabel4, opa_dia) = length_row("OPA Dia", 148, 416, 40, "opa_dia", 10);
    opalabel4->setObjectName("opalabel4");
    s_margin = length_row("Side Margin", 148, 442, 40, "s_margin", 7).second;
    t_margin = length_row("Top Margin", 148, 467, 40, "t_margin", 8).second;
    w_margin = length_row("White Margin", 148, 492, 40, "w_margin", 9).second;

    // Input files and the run.
    label("PDF Filename", 216, 420, 82, right);
    pdf_file = text_field("pdf_file", 301, 420, 299);
    pdf_file->setEnabled(false);

    action_button = place(new drop_button("Impose Pages", FileTypes1::Pdf().name + ";", page_),
                          "action_button", 252, 452, 396, 78);
    QFont big = action_button->font();
    big.setPixelSize(18);
    big.setBold(true);
    action_button->setFont(big);
    progress = place(new QProgressBar(page_), "progress", 263, 504, 374, 20);
    progress->setMaximum(100);
    progress->setTextVisible(false);
    hint("Drop pdf files into the above button or Click the button to select pdf files", 200, 533, 500,
         centre);

    // Design state: the boxes that open ticked.
    cut_marks->setChecked(true);
    duplex->setChecked(true);
    auto_rotate->setChecked(true);
    job_desc_size->setText("10");
    fold_h->setText("0");
    fold_v->setText("0");
}

void ups::set_tab_order() {
    QWidget* chain[] = {sh_wd,
                        sh_ht,
                        prt_wd,
                        prt_ht,
                        bleed,
                        fold_h,
                        fold_v,
                        bleed_length,
                        bleed_offset,
                        rows,
                        columns,
                        xg,
                        yg,
                        left_margin,
                        bottom_margin,
                        centre_page,
                        equal_margins,
                        job_desc,
                        job_desc_size,
                        set_names,
                        BevelButton1,
                        cut_color_picker,
                        sheet_centre,
                        flip_back,
                        head,
                        duplex,
                        auto_rotate,
                        cut_marks,
                        inner,
                        turn,
                        tumble,
                        fill_blanks,
                        opa,
                        lmark,
                        opa_dia,
                        s_margin,
                        t_margin,
                        w_margin,
                        action_button,
                        help_button};
    for (std::size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool ups::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label38 && event->type() == QEvent::MouseButtonPress) return Label38_MouseDown();
    return imposition_window::eventFilter(watched, event);
}

// ---- opening and closing -----------------------------------------------------

void ups::Event_Open() {
    // The action button takes its drops by itself. Opening values are set
    // here even where the controls were built holding them, so every opening
    // starts from the same state whatever building left behind.
    for (QLineEdit* f : {static_cast<QLineEdit*>(rows), static_cast<QLineEdit*>(columns),
                         static_cast<QLineEdit*>(xg), static_cast<QLineEdit*>(yg),
                         static_cast<QLineEdit*>(left_margin), static_cast<QLineEdit*>(bottom_margin)})
        f->setText("");
    fold_h->setText("0");
    fold_v->setText("0");
    opa_dia->setText("4mm");
    s_margin->setText("3mm");
    t_margin->setText("12.5mm");
    w_margin->setText("2mm");
    init_defaults();
    duplex->setChecked(true);
    auto_rotate->setChecked(true);
    sheet_centre->hide();
    fill_blanks->setChecked(false);
    fill_blanks->hide();
    progress->hide();
    show_unit();
}

// ---- sheet sets ----------------------------------------------------------------

void ups::init_defaults() {
    {
        const QSignalBlocker block(set_names);
        set_names->clear();
        set_names->addItem("Custom");
        for (const std::string& name : Module1::default_group_name)
            set_names->addItem(QString::fromStdString(name));
    }
    // Filled without its handler; the selection below applies the row.
    set_names->setCurrentIndex(-1);
    set_names->setCurrentIndex(set_names->count() > 1 ? 1 : 0);
}

void ups::set_names_Change() {
    if (set_names->currentIndex() < 0) return;
    load_defaults(set_names->currentText().toStdString());
}

void ups::load_defaults(const std::string& name) {
    if (Module1::equals_ci(name, "Custom")) {
        sh_wd->setText("320.00mm");
        sh_ht->setText("475.00mm");
        prt_wd->setText("310.00mm");
        prt_ht->setText("450.00mm");
        left_margin->setText("");
        bottom_margin->setText("");
        bleed->setText("0.00");
        bleed_length->setText("1.00mm");
        bleed_offset->setText("1.00mm");
        cut_color_picker->set_color("Black");
    } else {
        const auto at = sheet_record::find(Module1::default_group_name, name);
        // A set deleted or renamed since the menu was filled changes nothing.
        if (!at || *at >= Module1::default_group_val.size()) return;
        const std::pair<const char*, measure*> lengths[] = {{"sh_wd", sh_wd},
                                                            {"sh_ht", sh_ht},
                                                            {"prt_wd", prt_wd},
                                                            {"prt_ht", prt_ht},
                                                            {"bleed", bleed},
                                                            {"bleed_length", bleed_length},
                                                            {"bleed_offset", bleed_offset}};
        std::string unit;
        for (const auto& [key, value] : sheet_record::read(Module1::default_group_val[*at], name)) {
            const auto as_length = [&] {
                return QString::fromStdString(Module1::convert_units(value + unit));
            };
            if (Module1::equals_ci(key, "pref_unit")) {
                unit = value;
            } else if (Module1::equals_ci(key, "left_margin") || Module1::equals_ci(key, "bottom_margin")) {
                measure* field = Module1::equals_ci(key, "left_margin") ? left_margin : bottom_margin;
                field->setText(value.empty() ? QString() : as_length());
            } else if (Module1::equals_ci(key, "cut_mark_color")) {
                cut_color_picker->set_color(value);
            } else {
                for (const auto& [k, field] : lengths)
                    if (Module1::equals_ci(key, k)) field->setText(as_length());
            }
        }
    }
    columns->setText("");
    rows->setText("");
    focus_sheet_width();
}

void ups::focus_sheet_width() {
    sh_wd->setFocus();
    sh_wd->selectAll();
}

} // namespace tessarin::multiple_copies
