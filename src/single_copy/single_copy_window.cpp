/*
 * Builds the single-copy tab and opens it. The constructor takes the unit from the preference,
 * builds every control, connects the change handlers and then runs Event_Open. Values typed inside
 * build_controls are set before any handler is connected and fire none; a change made in
 * Event_Open runs its handler. Fixed captions come from the labels table and unit labels from
 * unit_places, and each moves right by as much as the length fields grow beyond their designed
 * widths. eventFilter turns a press on the Job caption into the description editor.
 */
#include "single_copy/single_copy_window.h"

#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/logo_canvas.h"
#include "foundation/widgets/measure.h"
#include "foundation/widgets/product.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace tessarin::single_copy {

namespace {

// Sets how a fixed caption is aligned; the two small looks also set a smaller pixel size.
enum class look { right, left, centre, small_centre, hint_centre };

// The fixed texts of the tab, in window coordinates.
struct label_row {
    const char* name;
    const char* text;
    int x, y, w, h;
    look how;
};

// The names here are object names, later found with findChild and matched by shift.
const label_row labels[] = {
    {"Label35", "Sheet Size", 66, 115, 88, 20, look::right},
    {"Label34", "Sheet Size", 86, 148, 68, 20, look::right},
    {"Label32", "Print Size", 86, 179, 68, 20, look::right},
    {"Label30", "Bleed", 52, 210, 100, 20, look::right},
    {"Label37", "Folds H", 272, 209, 54, 20, look::left},
    {"Label38", "V", 372, 209, 17, 20, look::left},
    {"Label28", "Cut Mark", 73, 245, 81, 20, look::right},
    {"Label24", "offset", 332, 243, 43, 20, look::left},
    {"Label23", "Cut Mark Color", 52, 271, 102, 20, look::right},
    {"Label20", "Rows", 505, 121, 68, 20, look::right},
    {"Label19", "Cols", 652, 121, 31, 20, look::left},
    {"Label21", "Leave blank to maximize", 588, 145, 157, 20, look::small_centre},
    {"Label18", "Gutter X", 505, 201, 68, 20, look::right},
    {"Label16", "Y", 751, 201, 31, 21, look::left},
    {"Label15", "Margin Left", 494, 229, 81, 20, look::right},
    {"Label13", "Bottom", 752, 229, 43, 20, look::left},
    {"Label12", "Leave blank to centre", 588, 248, 157, 20, look::small_centre},
    {"Label40", "Job", 446, 299, 37, 20, look::right},
    {"Label42", "[filename], [page], [pageof], [date] for substitution", 478, 326, 334, 20,
     look::small_centre},
    {"opalabel4", "OPA Dia", 69, 422, 78, 20, look::right},
    {"opalabel1", "Side Margin", 68, 448, 78, 20, look::right},
    {"opalabel2", "Top Margin", 68, 473, 78, 20, look::right},
    {"opalabel3", "White Margin", 66, 498, 80, 20, look::right},
    {"Label36", "Manual Layout", 723, 452, 97, 20, look::right},
    {"Label1", "PDF Filename", 233, 418, 100, 20, look::right},
    {"Label11", "Drop pdf files into the above button or Click the button to select pdf files", 248, 524, 396,
     20, look::hint_centre},
};

// Unit labels by index: left, top; the first six stand between two fields.
const struct {
    // Entries 0–3 move with the sheet fields' growth, 4–5 with the margin fields' and the rest
    // with the corner fields'. Entries 6 and 9 also set where the run controls and the file name
    // caption may start.
    int x, y;
} unit_places[] = {{230, 146}, {230, 177}, {230, 209}, {230, 243}, {649, 201},
                   {649, 229}, {200, 449}, {200, 473}, {200, 498}, {201, 423}};

// The system font differs from one desktop to the next: a caption wider
// than its place is set a little smaller rather than cut off.
void fit_captions(QWidget* page) {
    for (QWidget* c : page->findChildren<QWidget*>()) {
        QString caption;
        // Room for a check box's text is its width less the indicator and spacing, taken as the
        // size hint minus the text's advance. A doubled ampersand is measured as the single one it
        // shows.
        int room = c->width();
        if (auto* l = qobject_cast<QLabel*>(c)) {
            caption = l->text();
        } else if (auto* b = qobject_cast<QCheckBox*>(c)) {
            caption = b->text().replace("&&", "&");
            room -= b->sizeHint().width() - b->fontMetrics().horizontalAdvance(caption);
        }
        // Widgets other than labels and check boxes keep an empty caption and are skipped.
        if (caption.isEmpty()) continue;
        QFont f = c->font();
        int px = QFontInfo(f).pixelSize();
        // The size drops one pixel at a time and never below 8. For example, a caption 110 px wide
        // in 100 px of room steps down from 13 px until it fits or reaches 8.
        while (px > 8 && QFontMetrics(f).horizontalAdvance(caption) > room) {
            f.setPixelSize(--px);
        }
        // The font is set only when it changed, so captions that already fit keep the font they
        // inherit.
        if (f != c->font()) c->setFont(f);
    }
}

// Height of the combo boxes and the colour picker.
constexpr int box_h = 20;

} // namespace

single_copy::single_copy(QWidget* parent)
    : imposition_window("single_copy", "Impose Single Copy", "Select PDF files to be imposed for Single Copy",
                        parent),
      unit_(Module1::pref_unit) {
    set_frame("Impose Single Copy", 900, 600);
    build_controls();
    connect_handlers();
    Event_Open();
}

// ---- building ------------------------------------------------------------------

void single_copy::build_controls() {
    TabPanel1 = make_tab_panel("IMPOSE SINGLE COPY", QRect(46, 23, 800, 525));
    QWidget* page_ = page();

    help_button = make_help_button(QRect(785, 19, 50, 20));
    copyright_label = new QLabel(body());
    copyright_label->setObjectName("copyright_label");
    copyright_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    copyright_label->setGeometry(705, 560, 141, 20);

    // Length fields convert into the window's own unit.
    const auto length = [&](const char* name, int x, int y, int width, bool is_signed = false) {
        // Each length field takes the unit that the window took from the preference when it was
        // constructed.
        measure* m = length_field(name, x, y, width, is_signed);
        m->set_unit(unit_);
        return m;
    };

    // Length fields are as wide as the widest length a sheet takes; what
    // stands right of one on its row moves over by what it grew, and the run's
    // controls stand clear of the corner marks' unit labels.
    const int sheet_grow = length_width(65, true) - 65;
    const int margin_grow = length_width(60) - 60;
    const int corner_grow = length_width(40) - 40;
    // The run controls, designed at x 248, start 6 px past the right end of unit label 6, which is
    // 31 wide. With corner_grow 20 that gives 200 + 20 + 31 + 6 − 248 = 9; with no growth the
    // value is negative and clamps to 0.
    const int run_shift = std::max(0, unit_places[6].x + corner_grow + 31 + 6 - 248);
    const auto shift = [&](const QString& name) {
        static const struct {
            const char* names;
            int sheets, margins, run;
        } moves[] = {
            {"sh_ht prt_ht bleed_offset Label37 fold_h Label38 fold_v", 1, 0, 0},
            {"BevelButton1 Label24", 2, 0, 0},
            {"yg bottom_margin", 0, 1, 0},
            {"Label16 Label13", 0, 2, 0},
            {"Label1 pdf_file action_button Label11", 0, 0, 1},
        };
        // A control moves by one grow value for each grown field to its left on its row.
        // BevelButton1 follows two sheet fields, so with sheet_grow 10 it moves 20. Names not
        // listed do not move.
        for (const auto& m : moves)
            if (QString::fromLatin1(m.names).split(' ').contains(name))
                return m.sheets * sheet_grow + m.margins * margin_grow + m.run * run_shift;
        return 0;
    };

    // The file name's caption starts clear of the corner marks' unit labels.
    const int corner_units_end = unit_places[9].x + corner_grow + 31;
    for (const label_row& r : labels) {
        int x = r.x + shift(r.name), w = r.w;
        // When the file name's caption would overlap, its left edge moves to 2 px past that end
        // and its width shrinks by the same amount, so its right edge stays put. For example, with
        // corner_grow 10 the end is 242, so Label1 goes from x 233 and 100 wide to x 244 and 89
        // wide.
        if (qstrcmp(r.name, "Label1") == 0 && x <= corner_units_end) {
            w -= corner_units_end + 2 - x;
            x = corner_units_end + 2;
        }
        auto* l = place(new QLabel(r.text, page_), r.name, x, r.y, w, r.h);
        // The right and left looks align that way; every other look is centred.
        l->setAlignment(Qt::AlignVCenter | (r.how == look::right  ? Qt::AlignRight
                                            : r.how == look::left ? Qt::AlignLeft
                                                                  : Qt::AlignHCenter));
        if (r.how == look::small_centre || r.how == look::hint_centre) {
            // Sizes as the design gives them, one point to a pixel.
            QFont f = l->font();
            f.setPixelSize(r.how == look::small_centre ? 10 : 11);
            l->setFont(f);
        }
    }
    // Label40 is the "Job" caption. It is coloured green, shows a hand cursor and is watched, so
    // that a press opens the description editor.
    Label40 = page_->findChild<QLabel*>("Label40");
    QPalette green = Label40->palette();
    green.setColor(QPalette::WindowText, QColor(0, 138, 57));
    Label40->setPalette(green);
    Label40->setCursor(Qt::PointingHandCursor);
    Label40->installEventFilter(this);
    opalabel4 = page_->findChild<QLabel*>("opalabel4");

    // Unit labels are 31 × 20; the first six centre their text and the rest align left.
    for (int i = 0; i < static_cast<int>(std::size(unit_places)); ++i)
        add_unit_label(i,
                       unit_places[i].x + (i < 4   ? sheet_grow
                                           : i < 6 ? margin_grow
                                                   : corner_grow),
                       unit_places[i].y, QSize(31, 20), i < 6 ? Qt::AlignHCenter : Qt::AlignLeft);

    Canvas1 = place(new tessarin_logo(page_), "Canvas1", 781, 54, 50, 50);

    // Sheet, print area, bleed and cut marks.
    set_names = place(new QComboBox(page_), "set_names", 164, 115, 164, box_h);
    // The sheet fields share this width; the second field in each row moves right by sheet_grow.
    const int sw = 65 + sheet_grow;
    sh_wd = length("sh_wd", 164, 145, sw);
    sh_ht = length("sh_ht", 265 + shift("sh_ht"), 145, sw);
    BevelButton1 =
        place(new QPushButton("Switch", page_), "BevelButton1", 340 + shift("BevelButton1"), 145, 57, 22);
    prt_wd = length("prt_wd", 164, 176, sw);
    prt_ht = length("prt_ht", 265 + shift("prt_ht"), 176, sw);
    bleed = length("bleed", 164, 208, sw);
    fold_h = text_field("fold_h", 327 + shift("fold_h"), 209, 33, Qt::AlignRight);
    fold_v = text_field("fold_v", 390 + shift("fold_v"), 209, 33, Qt::AlignRight);
    bleed_length = length("bleed_length", 164, 242, sw);
    // Only the bleed offset is a signed length.
    bleed_offset = length("bleed_offset", 263 + shift("bleed_offset"), 242, sw, true);
    cut_color_picker = place(new color_picker(page_), "cut_color_picker", 164, 271, 97, box_h);
    // This field holds the colour text and is given no geometry; connect_handlers binds the picker
    // to it.
    cut_mark_color = new QLineEdit(page_);
    cut_mark_color->setObjectName("cut_mark_color");
    sheet_centre = check_box("sheet_centre", "Sheet Centre Mark", 273, 272, 169);

    // Grid, gutters, margins and spacing.
    rows = text_field("rows", 584, 121, 60, Qt::AlignRight);
    columns = text_field("columns", 684, 121, 60, Qt::AlignRight);
    // The gutters line up with the margins under them.
    const int mw = 60 + margin_grow;
    xg = text_field("xg", 585, 201, mw, Qt::AlignRight);
    yg = text_field("yg", 684 + shift("yg"), 200, mw, Qt::AlignRight);
    left_margin = length("left_margin", 585, 229, mw);
    bottom_margin = length("bottom_margin", 684 + shift("bottom_margin"), 229, mw);
    centre_page = check_box("centre_page", "Center Individual page", 486, 272, 169);
    equal_margins = check_box("equal_margins", "Equal Margins", 691, 272, 111);

    // Description.
    // The size and the place keep clear of the panel's right border.
    job_desc = text_field("job_desc", 487, 299, 305);
    job_desc_size = text_field("job_desc_size", 795, 299, 40, Qt::AlignRight);
    job_location = place(new QComboBox(page_), "job_location", 720, 348, 114, box_h);
    // The location choices are the opening's rows named "job_location".
    for (const std::string& row : *window_opening().rows("job_location"))
        job_location->addItem(QString::fromStdString(row));

    // Order, duplex, rotation and marks.
    duplex = check_box("duplex", "Duplex", 300, 370, 70);
    cut_stack = check_box("cut_stack", "Cut && Stack", 410, 370, 191);
    flip_back = check_box("flip_back", "Flip Back", 300, 395, 100);
    auto_rotate = check_box("auto_rotate", "Auto Rotate", 410, 395, 100);
    cut_marks = check_box("cut_marks", "Cut Marks", 517, 395, 92);
    inner = check_box("inner", "Inner", 611, 395, 62);

    // Corner marks.
    opa = check_box("opa", "OPA", 71, 399, 56);
    lmark = check_box("lmark", "L Marks", 139, 399, 76);
    const int cw = 40 + corner_grow;
    opa_dia = length("opa_dia", 155, 422, cw);
    s_margin = length("s_margin", 155, 448, cw);
    t_margin = length("t_margin", 155, 473, cw);
    w_margin = length("w_margin", 155, 498, cw);

    layout = text_field("layout", 723, 476, 109);
    pdf_file = text_field("pdf_file", 345 + run_shift, 417, 299);
    // The file field is disabled, so it cannot be typed into.
    pdf_file->setEnabled(false);

    // The action button moves right by run_shift, together with the file name field and its
    // caption.
    action_button = make_action_button("Impose Single Copy", QRect(248 + run_shift, 444, 396, 78));

    // The state the window is designed with; the opening sets the rest.
    type_opening_values(window_opening(), {"cut_stack", "cut_marks", "auto_rotate", "job_desc_size"});
    // Captions are fitted only after every label and box exists and the opening values are typed.
    fit_captions(page_);
    set_tab_order();
}

// Tab moves through the text fields in reading order of the form; the other
// controls follow them.
void single_copy::set_tab_order() {
    chain_tab_order(
        "sh_wd sh_ht prt_wd prt_ht bleed fold_h fold_v bleed_length bleed_offset rows columns xg yg "
        "left_margin bottom_margin layout job_desc job_desc_size s_margin t_margin w_margin opa_dia "
        "set_names BevelButton1 cut_color_picker sheet_centre centre_page equal_margins job_location "
        "duplex cut_stack flip_back auto_rotate cut_marks inner opa lmark action_button help_button");
}

bool single_copy::eventFilter(QObject* watched, QEvent* event) {
    // Label40_MouseDown returns false, so the press is not consumed and still reaches the label.
    if (watched == Label40 && event->type() == QEvent::MouseButtonPress) return Label40_MouseDown();
    return imposition_window::eventFilter(watched, event);
}

// ---- opening -------------------------------------------------------------------

void single_copy::Event_Open() {
    copyright_label->setText(QString::fromStdString(Module1::copyright));
    // Counts, gutters and margins open empty, which their captions describe as maximizing and
    // centring.
    for (QLineEdit* f : {rows, columns, xg, yg, static_cast<QLineEdit*>(left_margin),
                         static_cast<QLineEdit*>(bottom_margin)})
        f->setText("");
    // Duplex is typed after the handlers are connected, so if its value changes here,
    // duplex_Action sets Flip Back and Cut & Stack to match.
    type_opening_values(window_opening(), {"duplex"});
    open_mark_fields();
    // init_defaults fills the sheet-set menu, ticks Auto Rotate and selects the menu's second
    // entry when there is one.
    init_defaults();
    show_unit();
}

} // namespace tessarin::single_copy
