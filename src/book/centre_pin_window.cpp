#include "book/centre_pin_window.h"

#include "book/book_engine.h"
#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/logo_canvas.h"
#include "foundation/widgets/measure.h"
#include "foundation/widgets/select_all_on_focus.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

namespace tessarin::book {

namespace {

constexpr int field_height = 22;
constexpr int box_height = 20;

} // namespace

centre_pin::centre_pin(QWidget* parent)
    : imposition_window("centre_pin", "Impose Pages", "Select PDF files to be modified", parent) {
    set_frame("Veduda Rid Books & Sections", 900, 600);
    build_controls();
    connect_handlers();
    Event_Open();
}

centre_pin::~centre_pin() = default;

// ---- building ------------------------------------------------------------------

// Window coordinates count points, so an n-point text is n pixels high.
QLabel* centre_pin::small_label(const QString& text, int x, int y, int w, int points, Qt::Alignment align) {
    QLabel* l = label(text, x, y, w, align);
    QFont f = l->font();
    f.setPixelSize(points);
    l->setFont(f);
    return l;
}

// Controls are made in the order they stand, top to bottom and left to
// right, which is also the order the Tab key walks them.
void centre_pin::build_controls() {
    TabPanel1 = make_tab_panel("VEDUDA RID BOOK && SECTIONS", QRect(50, 23, 800, 525));
    help_button = make_help_button(QRect(785, 19, 50, box_height));
    QWidget* page_ = page();
    const auto right = Qt::AlignRight, left = Qt::AlignLeft, centre = Qt::AlignHCenter;

    Canvas1 = place(new tessarin_logo(page_), "Canvas1", 785, 54, 50, 50);
    // Only groups the layout choices; made first so they stand above it.
    Canvas2 = place(new QWidget(page_), "Canvas2", 401, 86, 357, 58);

    Label13 = label("SADDLE STITCH", 284, 94, 113, centre);
    Label13->setObjectName("Label13");
    const std::vector<std::string>& layouts = *window_opening().rows("hor");
    hor[0] =
        place(new QRadioButton(QString::fromStdString(layouts[0]), page_), "hor", 408, 94, 58, box_height);
    hor[1] =
        place(new QRadioButton(QString::fromStdString(layouts[1]), page_), "hor", 470, 94, 51, box_height);
    hor[0]->setProperty("index", 0);
    hor[1]->setProperty("index", 1);
    last_rotate = check_box("last_rotate", "Rotate Last Page", 526, 94, 131);
    before_last = check_box("before_last", "Blanks before last page", 408, 120, 173);

    sec_pages = text_field("sec_pages", 297, 155, 40, right);
    label("Pages / section", 340, 155, 100, left)->setObjectName("Label12");
    label("Custom Sections", 465, 155, 113, left)->setObjectName("Label25");
    custom_sec = text_field("custom_sec", 576, 155, 198);
    small_label("e.g. 8x16,1x8,1x16", 619, 177, 110, 10, centre)->setObjectName("Label27");

    min_pages = text_field("min_pages", 297, 203, 40, right);
    label("Min. pages in the odd section", 340, 203, 187, left)->setObjectName("Label19");
    odd_sec_no = text_field("odd_sec_no", 576, 203, 34);
    Label23 = label("section before last", 617, 203, 129, left);
    Label23->setObjectName("Label23");
    small_label("Leave blank for middle section", 619, 220, 200, 10, left)->setObjectName("Label24");

    // Ends where the colour chooser begins rather than under its edge.
    sec_mark = check_box("sec_mark", "Section marker", 297, 241, 127);
    scut_color_picker = place(new color_picker(page_), "scut_color_picker", 424, 241, 97, box_height);
    Label17 = label("Width", 533, 241, 41, right);
    Label17->setObjectName("Label17");
    // Length fields are as wide as the widest length a sheet takes.
    const int mark_width = length_width(36);
    sm_width = length_field("sm_width", 576, 241, mark_width);
    add_unit_label(3, 576 + mark_width + 7, 241, QSize(28, 22));
    scut_color = place(new QLineEdit(page_), "scut_color", 659, 241, 60, field_height);

    label("Description", 252, 273, 79, right)->setObjectName("Label26");
    desc = text_field("desc", 347, 273, 260);
    small_label("[filename] for name of file, [date] for date.", 619, 273, 215, 10, left)
        ->setObjectName("Label28");

    label("Bleed", 236, 305, 34, right)->setObjectName("Label20");
    bleed = text_field("bleed", 275, 305, 40, right);
    add_unit_label(0, 318, 305, QSize(28, 22));
    centre_bleed = check_box("centre_bleed", "Centre", 346, 305, 70);
    // The rest of the row closes up as the extra space field grows.
    const int extra_width = length_width(40);
    const int grow = extra_width - 40;
    const int closer = std::min(grow, 9);
    label("Extra Space", 429 - closer, 305, 77, right)->setObjectName("Label22");
    extra = length_field("extra", 513 - closer, 305, extra_width);
    const int after_extra = 513 - closer + extra_width;
    add_unit_label(1, after_extra + 5, 305, QSize(28, 22));
    label("Creep Value", after_extra + 33, 305, 77, right)->setObjectName("Label30");
    thick = text_field("thick", after_extra + 111, 305, 50, right);
    add_unit_label(2, after_extra + 166, 305, QSize(28, 22));
    creep_scale = check_box("creep_scale", "Scale", after_extra + 196, 305, 67);

    cut_marks = check_box("cut_marks", "Cut Marks", 297, 338, 100);
    label("Color", 460, 338, 42, left)->setObjectName("Label14");
    cut_color_picker = place(new color_picker(page_), "cut_color_picker", 510, 338, 97, box_height);
    cut_color = place(new QLineEdit(page_), "cut_color", 638, 338, 60, field_height);

    ecut_marks = check_box("ecut_marks", "External Cut Marks", 297, 370, 158);
    label("Color", 460, 370, 42, left)->setObjectName("Label15");
    ecut_color_picker = place(new color_picker(page_), "ecut_color_picker", 510, 370, 97, box_height);
    ecut_color = place(new QLineEdit(page_), "ecut_color", 638, 370, 60, field_height);

    label("PDF Filename", 237, 399, 100, right)->setObjectName("Label1");
    pdf_file = text_field("pdf_file", 349, 399, 298);
    pdf_file->setEnabled(false);

    action_button = make_action_button("Impose Pages", QRect(252, 430, 396, 78));
    progress = place(new QProgressBar(page_), "progress", 263, 483, 374, box_height);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    // Centred under the button as laid out, a little wider so the line fits
    // in wider fonts.
    small_label("Drop pdf files into the above button or Click the button to select pdf files", 232, 511, 436,
                11, centre)
        ->setObjectName("Label11");

    // The colour holders are read by the engines, never shown.
    for (QLineEdit* holder : {scut_color, cut_color, ecut_color}) {
        holder->setReadOnly(true);
        holder->hide();
    }
    // The section-marker controls start hidden, the odd-section fields disabled.
    for (QWidget* w :
         std::initializer_list<QWidget*>{sec_mark, scut_color_picker, Label17, sm_width, unit_label(3)})
        w->hide();
    min_pages->setEnabled(false);
    odd_sec_no->setEnabled(false);
    type_opening_values(window_opening(), {"odd_sec_no", "extra"});
    select_all_on_focus(desc);

    // The progress bar is never shown here: a book run has no page count to show.
    attach_run_controls(action_button, nullptr, pdf_file, help_button);
}

void centre_pin::connect_handlers() {
    connect(sec_pages, &QLineEdit::textChanged, this, [this] { sec_pages_TextChange(); });
    connect(custom_sec, &QLineEdit::textChanged, this, [this] { custom_sec_TextChange(); });
    connect(min_pages, &QLineEdit::textChanged, this, [this] { min_pages_TextChange(); });
    connect(odd_sec_no, &QLineEdit::textChanged, this, [this] { odd_sec_no_TextChange(); });
    connect(bleed, &QLineEdit::textChanged, this, [this] { bleed_TextChange(); });
    connect(thick, &QLineEdit::textChanged, this, [this] { thick_TextChange(); });
    for (int i = 0; i < 2; ++i)
        connect(hor[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) hor_Action(i);
        });
    connect(cut_marks, &QCheckBox::toggled, this, [this] { cut_marks_Action(); });
    // Each picker selects "Black" as it is bound, which fills its holder.
    bind_color_field(cut_color_picker, cut_color);   // cut_color_picker_Change
    bind_color_field(ecut_color_picker, ecut_color); // ecut_color_picker_Change
    bind_color_field(scut_color_picker, scut_color); // scut_color_picker_Change
}

void centre_pin::Event_Open() {
    unit_ = Module1::pref_unit;
    hor[0]->setChecked(true);
    last_rotate->setChecked(false);
    last_rotate->setEnabled(false);
    progress->hide();
    show_unit();
    type_opening_values(window_opening(), {"sm_width"});
    // The fields are new and empty, so emptying them changes nothing; their
    // handlers run as the change would, leaving "Centre" and "Scale" unticked
    // and disabled.
    bleed->setText("");
    bleed_TextChange();
    thick->setText("");
    thick_TextChange();
}

// ---- settings and run ------------------------------------------------------------

std::vector<QWidget*> centre_pin::setting_controls() const {
    return {sec_pages,  min_pages,    odd_sec_no, custom_sec, before_last, last_rotate, desc,
            bleed,      centre_bleed, extra,      thick,      creep_scale, cut_marks,   cut_color,
            ecut_marks, ecut_color,   sec_mark,   scut_color, sm_width};
}

// Every setting is the control of the same name; `hor` is the radio pair.
book_settings centre_pin::settings() const {
    book_settings s;
    s.unit = unit_;
    read_settings(setting_controls(), [&](const std::string& name, const std::string& value) {
        set_book_setting(s, name, value);
    });
    set_book_setting(s, "hor", hor[0]->isChecked() ? "Hor" : "Ver");
    return s;
}

bool centre_pin::run_check() { return passes(book_run_check(settings())); }

bool centre_pin::impose(job_observer& observer) {
    const book_settings s = settings();
    book_engine engine;
    const bool ok =
        s.hor ? engine.write_pdf_hor(s, pdf_in, observer) : engine.write_pdf_ver(s, pdf_in, observer);
    pdf_out = engine.pdf_out;
    sec_details = engine.sec_details;
    return ok;
}

std::string centre_pin::summary(std::size_t entries, int written) const {
    return book_summary(written, static_cast<int>(entries),
                        QFileInfo(QString::fromStdString(pdf_out)).fileName().toStdString(), sec_details);
}

} // namespace tessarin::book
