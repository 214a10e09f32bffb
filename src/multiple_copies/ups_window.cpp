/*
 * Builds the multiple-copies window: every control is placed at fixed window pixels, some
 * positions computed from the width a length field takes so that neighbours move with it. The
 * constructor runs frame, building, tab chain, handler wiring and opening in that order, because
 * each step needs the controls the one before made. Event_Open is also the reset point: it empties
 * the grid, gutter and margin fields, retypes the opening values, hides the options the mode does
 * not offer and selects a sheet set. Sheet sets come through imposition::fill_sheet_set_menu and
 * apply_sheet_set, and clicks on the "Job" caption reach Label38_MouseDown through eventFilter.
 */
#include "multiple_copies/ups_window.h"

#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/logo_canvas.h"
#include "foundation/widgets/measure.h"
#include "imposition/sheet_set_ui.h"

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

// One height for every single-line field, the sheet-set menu and the Switch button, so rows line
// up.
constexpr int field_height = 22;

} // namespace

ups::ups(QWidget* parent)
    : imposition_window("ups", "Impose Pages", "Select PDF files to be modified", parent) {
    // Event_Open runs after connect_handlers, so the menu selection it makes in init_defaults can
    // reach set_names_Change and apply that sheet set.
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

    help_button = make_help_button(QRect(800, 29, 50, 20));

    Canvas1 = place(new tessarin_logo(page_), "Canvas1", 790, 60, 50, 50);

    // Sheet and print size, marks (left part).
    label("Sheet Size", 52, 114, 90, right);
    set_names = place(new QComboBox(page_), "set_names", 146, 114, 220, field_height);

    // Lengths as wide as the widest a sheet takes; what follows a field on its row moves with it.
    const int w = length_width(65, true);
    std::tie(sh_wd, sh_ht) = length_pair("Sheet Size", 146, 147, w, "sh_wd", 0, "sh_ht");
    // The Switch button starts past both fields of the pair and their unit gap: with w = 80,
    // after_pair is 146 + 160 + 28 = 334 and the button sits at 342.
    const int after_pair = 146 + 2 * w + 28;
    BevelButton1 =
        place(new QPushButton("Switch", page_), "BevelButton1", after_pair + 8, 147, 60, field_height);
    std::tie(prt_wd, prt_ht) = length_pair("Print Size", 146, 178, w, "prt_wd", 1, "prt_ht");
    bleed = length_row("Bleed", 146, 210, w, "bleed", 2).second;
    // The fold fields follow the single bleed field: with w = 80, folds is 256, fold_h starts at
    // 315, "V" at 350 and fold_v at 366.
    const int folds = 146 + w + 30;
    label("Folds H", folds, 210, 55, right);
    fold_h = text_field("fold_h", folds + 59, 210, 33, right);
    label("V", folds + 94, 210, 14, centre);
    fold_v = text_field("fold_v", folds + 110, 210, 33, right);
    std::tie(bleed_length, bleed_offset) =
        length_pair("Cut Mark", 146, 245, w, "bleed_length", 3, "bleed_offset", "offset", true);

    label("Cut Mark Color", 54, 275, 90, right);
    cut_color_picker = place(new color_picker(page_), "cut_color_picker", 146, 275, 120, field_height);
    // This field, not the picker above it, is one of the setting controls, so it is what a run
    // reads as the cut-mark colour.
    cut_mark_color = place(new QLineEdit(page_), "cut_mark_color", 146, 300, 120, field_height);
    sheet_centre = check_box("sheet_centre", "Sheet Centre Mark", 276, 276, 150);

    // Counts, gutters, margins, spacing options and description (right part).
    hint("Leave blank to maximize", 470, 94, 180, centre);
    label("Rows", 450, 114, 40, right);
    rows = text_field("rows", 494, 114, 45, right);
    label("Cols", 545, 114, 35, right);
    columns = text_field("columns", 584, 114, 45, right);
    const int gw = length_width(60);
    std::tie(xg, yg) = length_pair("Gutter X", 514, 178, gw, "xg", 4, "yg", "Y");
    std::tie(left_margin, bottom_margin) =
        length_pair("Margin Left", 514, 210, gw, "left_margin", 5, "bottom_margin", "Bottom");
    hint("Leave blank to centre", 514, 233, 200, left);

    centre_page = check_box("centre_page", "Center Individual page", 462, 256, 180);
    equal_margins = check_box("equal_margins", "Equal Margins", 650, 256, 140);

    Label38 = label("Job", 436, 285, 34, right);
    Label38->setObjectName("Label38");
    Label38->setCursor(Qt::PointingHandCursor);
    // The filter routes this label's mouse presses to Label38_MouseDown through eventFilter below.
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
    const int cw = length_width(40);
    std::tie(opalabel4, opa_dia) = length_row("OPA Dia", 148, 416, cw, "opa_dia", 10);
    opalabel4->setObjectName("opalabel4");
    s_margin = length_row("Side Margin", 148, 442, cw, "s_margin", 7).second;
    t_margin = length_row("Top Margin", 148, 467, cw, "t_margin", 8).second;
    w_margin = length_row("White Margin", 148, 492, cw, "w_margin", 9).second;

    // Input files and the run stand right of the corner marks' unit labels;
    // the action button keeps its right edge, clear of the boxes beside it.
    const int corner_units_end = 148 + cw + 2 + 24;
    // Worked case with cw = 50: corner_units_end is 148 + 50 + 2 + 24 = 224, run_left is max(252,
    // 232) = 252 and file_left is max(216, 226) = 226, putting pdf_file at max(301, 311) = 311.
    const int run_left = std::max(252, corner_units_end + 8);
    const int file_left = std::max(216, corner_units_end + 2);
    label("PDF Filename", file_left, 420, 82, right);
    pdf_file = text_field("pdf_file", std::max(301, file_left + 85), 420, 299);
    // The field only shows the chosen file's name; it is not typed into.
    pdf_file->setEnabled(false);

    // Width 648 - run_left keeps the button's right edge at 648 whatever run_left becomes; the
    // progress bar below sits 11 px inside it on the left and ends at 637.
    action_button = make_action_button("Impose Pages", QRect(run_left, 452, 648 - run_left, 78));
    progress = place(new QProgressBar(page_), "progress", run_left + 11, 504, 637 - run_left - 11, 20);
    progress->setMaximum(100);
    progress->setTextVisible(false);
    // Centred under the button: with run_left 252 the centre is 450 and the 500 px hint starts at
    // 200.
    hint("Drop pdf files into the above button or Click the button to select pdf files",
         (run_left + 648) / 2 - 250, 533, 500, centre);

    // Design state: the boxes that open ticked.
    type_opening_values(window_opening(),
                        {"cut_marks", "duplex", "auto_rotate", "job_desc_size", "fold_h", "fold_v"});
}

void ups::set_tab_order() {
    // Fields first in reading order (sizes, bleed and folds, grid, gutters, margins, description),
    // then the menu, options and corner marks, ending at the action and help buttons.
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
    // Linking each widget to the one before it chains them all; a chain of n widgets makes n - 1
    // links.
    for (std::size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool ups::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse presses on the "Job" caption are taken here, and Label38_MouseDown's result
    // decides whether the press is consumed; every other event goes to the base window.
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
    // Each opening resets the mark fields and reselects a sheet set before retyping the opening
    // boxes.
    open_mark_fields();
    init_defaults();
    type_opening_values(window_opening(), {"duplex", "auto_rotate"});
    sheet_centre->hide();
    // fill_blanks is among the setting controls, so it is unticked before being hidden: a hidden
    // box must not carry a tick into settings().
    fill_blanks->setChecked(false);
    fill_blanks->hide();
    // The bar stays hidden until a run shows it.
    progress->hide();
    show_unit();
}

// ---- sheet sets ----------------------------------------------------------------

void ups::init_defaults() {
    // Filled without its handler; the selection below applies the row.
    imposition::fill_sheet_set_menu(set_names);
    // Index 1 when the menu holds at least two entries, otherwise 0: a menu of "Custom", "A4",
    // "A3" opens on "A4", a menu of one entry on that entry.
    set_names->setCurrentIndex(set_names->count() > 1 ? 1 : 0);
}

void ups::set_names_Change() {
    // The index is -1 while the menu is empty or has no selection, and then nothing is applied.
    if (set_names->currentIndex() < 0) return;
    load_defaults(set_names->currentText().toStdString());
}

void ups::load_defaults(const std::string& name) {
    // A set deleted or renamed since the menu was filled changes nothing.
    if (!imposition::apply_sheet_set(this, name, Module1::pref_unit, window_opening())) return;
    // A new sheet size makes any typed grid stale; blank rows and columns mean maximize, as the
    // hint over them says.
    columns->setText("");
    rows->setText("");
    focus_sheet_width();
}

} // namespace tessarin::multiple_copies
