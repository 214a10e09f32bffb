/*
 * Builds the controls an imposition window shares and runs its files through the window's engine.
 * Controls are given window coordinates, placed on the tab page and remembered, so they are placed
 * again whenever the page moves or resizes. A drop or a press passes start_check, fills
 * Module1::files and calls do_action. do_action holds a job_guard for the whole run, hands each
 * file to impose with a run_observer, returns the button to rest after each file and may then open
 * the result. make_tab_panel has to run before any control is placed, since placing reads page_.
 */
#include "imposition/imposition_window_ui.h"

#include "foundation/dialogs.h"
#include "foundation/file_types.h"
#include "foundation/job_observer.h"
#include "foundation/module1.h"
#include "foundation/widgets/drop_button.h"
#include "foundation/widgets/length_width.h"
#include "foundation/widgets/measure.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

#include <algorithm>

namespace tessarin::imposition {

namespace {

// The height of labels and text fields; check boxes use box_height.
constexpr int field_height = 22;
constexpr int box_height = 20;

// Shows a job's caption on the action button and its page progress on the
// bar, repainting both at once. While the engine works the event loop runs
// for repaints and timers only: user input waits until the job has ended.
class run_observer : public job_observer {
public:
    // `bar` may be nullptr, and each progress call then does nothing; `button` must not be.
    run_observer(QPushButton* button, QProgressBar* bar) : button_(button), bar_(bar) {}

    void set_caption(const std::string& caption) override {
        button_->setText(QString::fromStdString(caption));
        // repaint draws at once, because the event loop is not run between the engine's steps.
        button_->repaint();
    }
    void set_progress_maximum(int maximum) override {
        if (bar_) bar_->setMaximum(maximum);
    }
    void set_progress(int value) override {
        if (!bar_) return;
        bar_->setValue(value);
        bar_->repaint();
    }
    void show_progress(bool visible) override {
        if (bar_) bar_->setVisible(visible);
    }
    // Lets repaints and timers through while the engine works; clicks and keys wait until the job
    // has ended.
    void yield() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

private:
    QPushButton* button_;
    QProgressBar* bar_;
};

QString file_name_of(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

} // namespace

// An empty problem passes silently; any other text is shown as a message and fails the check.
bool imposition_window::passes(const std::string& problem) {
    if (!problem.empty()) dialogs().message(problem);
    return problem.empty();
}

imposition_window::imposition_window(const char* name, const char* idle_caption, const char* chooser_title,
                                     QWidget* parent)
    : module_window(name, parent), idle_caption_(idle_caption), chooser_title_(chooser_title) {}

// ---- building --------------------------------------------------------------------

drop_button* imposition_window::make_action_button(const QString& caption, const QRect& geometry) {
    // Parented to page_, so make_tab_panel must already have run.
    auto* button = new drop_button(caption, FileTypes1::Pdf().name + ";", page_);
    place_widget(button, "action_button", geometry);
    QFont big = button->font();
    big.setPixelSize(18);
    big.setBold(true);
    button->setFont(big);
    return button;
}

QPushButton* imposition_window::make_help_button(const QRect& geometry) {
    auto* button = new QPushButton("HELP", body());
    button->setObjectName("help_button");
    button->setGeometry(geometry);
    button->raise();
    return button;
}

QTabWidget* imposition_window::make_tab_panel(const QString& caption, const QRect& geometry) {
    auto* panel = new QTabWidget(body());
    panel->setObjectName("TabPanel1");
    panel->setGeometry(geometry);
    page_ = new QWidget;
    panel->addTab(page_, caption);
    // The page's Move and Resize events reach eventFilter, which places every control again.
    page_->installEventFilter(this);
    return panel;
}

void imposition_window::place_widget(QWidget* widget, const char* name, const QRect& rect) {
    if (name) widget->setObjectName(QString::fromLatin1(name));
    // The window rectangle is kept so move_to_window_coordinates can redo the shift. Example: page
    // origin at (10,30) in the body, rect at (100,50) gives page position (90,20).
    placed_.emplace_back(widget, rect);
    widget->setGeometry(rect.translated(-page_->mapTo(body(), QPoint(0, 0))));
}

QLabel* imposition_window::label(const QString& text, int x, int y, int w, Qt::Alignment align) {
    auto* l = place(new QLabel(text, page_), nullptr, x, y, w, field_height);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QLabel* imposition_window::hint(const QString& text, int x, int y, int w, Qt::Alignment align) {
    auto* l = place(new QLabel(text, page_), nullptr, x, y, w, 16);
    l->setAlignment(align | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPixelSize(11);
    l->setFont(f);
    return l;
}

measure* imposition_window::length_field(const char* name, int x, int y, int w, bool is_signed) {
    measure* m = is_signed ? new measure_n(page_) : new measure(page_);
    m->setAlignment(Qt::AlignRight);
    return place(m, name, x, y, w, field_height);
}

int imposition_window::length_width(int design, bool is_signed) const {
    // A throwaway field on the page, so the width is measured in the page's font.
    const QLineEdit probe(page_);
    return std::max(design, length_field_width(probe, is_signed));
}

QLineEdit* imposition_window::text_field(const char* name, int x, int y, int w, Qt::Alignment align) {
    QLineEdit* f = place(new QLineEdit(page_), name, x, y, w, field_height);
    f->setAlignment(align);
    return f;
}

QCheckBox* imposition_window::check_box(const char* name, const QString& caption, int x, int y, int w) {
    return place(new QCheckBox(caption, page_), name, x, y, w, box_height);
}

std::pair<QLabel*, measure*> imposition_window::length_row(const QString& caption, int x, int y, int w,
                                                           const char* name, int unit) {
    // Label 90 wide ending 4 px left of the field, unit label 2 px after it. Example: x 200, w 60
    // gives label 106–196, field 200–260, unit label from 262.
    QLabel* l = label(caption, x - 94, y, 90, Qt::AlignRight);
    measure* field = length_field(name, x, y, w);
    add_unit_label(unit, x + w + 2, y);
    return {l, field};
}

std::pair<measure*, measure*> imposition_window::length_pair(const QString& caption, int x, int y, int w,
                                                             const char* first, int unit, const char* second,
                                                             const QString& after, bool signed_second) {
    measure* a = length_row(caption, x, y, w, first, unit).second;
    // The second field starts past the unit label. Example: x 200, w 60 puts it at 288 and the
    // `after` label at 352, 4 px after the field's end.
    measure* b = length_field(second, x + w + 28, y, w, signed_second);
    if (!after.isEmpty()) label(after, x + 2 * w + 32, y, 60, Qt::AlignLeft);
    return {a, b};
}

void imposition_window::add_unit_label(int index, int x, int y, QSize size, Qt::Alignment align) {
    // Shows "mm" until show_unit sets the window's unit.
    auto* l = place(new QLabel("mm", page_), "unit_label", x, y, size.width(), size.height());
    l->setAlignment(align | Qt::AlignVCenter);
    l->setProperty("index", index);
    // Grows with nullptr slots so indices may come in any order; index 3 on an empty list gives
    // four slots, three of them null. A repeated index keeps only the newest label in the list.
    if (static_cast<int>(unit_labels_.size()) <= index) unit_labels_.resize(index + 1, nullptr);
    unit_labels_[index] = l;
}

void imposition_window::chain_tab_order(const char* names) {
    QWidget* previous = nullptr;
    for (const QString& name : QString::fromLatin1(names).split(' ', Qt::SkipEmptyParts)) {
        QWidget* next = findChild<QWidget*>(name);
        // A name with no control is skipped, and the chain goes on from the last control found.
        if (!next) continue;
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
}

QLabel* imposition_window::unit_label(int index) const {
    // Out-of-range indices and indices never given a label both yield nullptr.
    return index >= 0 && index < static_cast<int>(unit_labels_.size()) ? unit_labels_[index] : nullptr;
}

void imposition_window::open_mark_fields() {
    type_opening_values(frame_opening(), {"fold_h", "fold_v", "opa_dia", "s_margin", "t_margin", "w_margin"});
}

void imposition_window::type_opening_values(const opening_table& opening,
                                            std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string text = opening.text(name, window_unit());
        // A name is tried as a text field first, then as a check box ticked only by "1"; a name
        // matching neither is ignored.
        if (auto* field = findChild<QLineEdit*>(name))
            field->setText(QString::fromStdString(text));
        else if (auto* box = findChild<QCheckBox*>(name))
            box->setChecked(text == "1");
    }
}

// ---- shared option interlocks ------------------------------------------------------

std::string imposition_window::window_unit() const { return Module1::pref_unit; }

void imposition_window::lock_spacing(bool locked) {
    for (const char* name : {"xg", "yg", "left_margin", "bottom_margin"}) {
        auto* field = findChild<QLineEdit*>(name);
        // name[1] is 'g' only for "xg" and "yg", so the gutters are emptied either way and the
        // margins only when locking.
        if (locked || name[1] == 'g') field->setText("");
    }
    for (const char* name : {"xg", "yg", "left_margin", "bottom_margin"})
        findChild<QLineEdit*>(name)->setEnabled(!locked);
    findChild<QCheckBox*>("inner")->setChecked(locked);
}

void imposition_window::counts_changed() {
    // Any text, even a blank, counts as a count.
    const bool counted = !findChild<QLineEdit*>("rows")->text().isEmpty() ||
                         !findChild<QLineEdit*>("columns")->text().isEmpty();
    auto* box = findChild<QCheckBox*>("auto_rotate");
    box->setChecked(!counted);
    box->setText(counted ? "Rotate" : "Auto Rotate");
}

void imposition_window::switch_sizes() {
    // Each width/height pair swaps its texts as typed, with no conversion.
    for (const auto& [width, height] : {std::pair{"sh_wd", "sh_ht"}, std::pair{"prt_wd", "prt_ht"}}) {
        auto* a = findChild<QLineEdit*>(width);
        auto* b = findChild<QLineEdit*>(height);
        const QString first = a->text();
        a->setText(b->text());
        b->setText(first);
    }
    focus_sheet_width();
}

void imposition_window::focus_sheet_width() {
    auto* field = findChild<QLineEdit*>("sh_wd");
    field->setFocus();
    field->selectAll();
}

void imposition_window::opa_changed() {
    auto* opa = findChild<QCheckBox*>("opa");
    // Unticking leaves lmark and w_margin as they are; only the label goes back to "OPA Dia".
    if (opa->isChecked()) {
        findChild<QCheckBox*>("lmark")->setChecked(false);
        auto* white = findChild<QLineEdit*>("w_margin");
        white->setText(QString::fromStdString(Module1::convert_units("2mm", window_unit())));
        white->setEnabled(true);
    }
    findChild<QLabel*>("opalabel4")->setText("OPA Dia");
}

void imposition_window::lmark_changed() {
    const bool ticked = findChild<QCheckBox*>("lmark")->isChecked();
    if (ticked) findChild<QCheckBox*>("opa")->setChecked(false);
    findChild<QLabel*>("opalabel4")->setText(ticked ? "Mark Length" : "OPA Dia");
    auto* white = findChild<QLineEdit*>("w_margin");
    // Unticking L marks restores w_margin to 2 mm in the window's unit and enables it again.
    white->setText(ticked ? QString() : QString::fromStdString(Module1::convert_units("2mm", window_unit())));
    white->setEnabled(!ticked);
}

void imposition_window::show_unit() {
    for (QLabel* l : unit_labels_)
        if (l) l->setText(QString::fromStdString(window_unit()));
}

// The controls sit on the tab page, whose origin the tab panel decides; their
// places are given in window coordinates.
void imposition_window::move_to_window_coordinates() {
    // The page's offset inside the body; every remembered rectangle is shifted back by it.
    const QPoint origin = page_->mapTo(body(), QPoint(0, 0));
    for (auto& [widget, rect] : placed_) widget->setGeometry(rect.translated(-origin));
}

bool imposition_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        move_to_window_coordinates();
    // The event is always passed on, so moves and resizes still reach their usual handling.
    return module_window::eventFilter(watched, event);
}

void imposition_window::attach_run_controls(drop_button* action, QProgressBar* progress, QLineEdit* file_name,
                                            QAbstractButton* help) {
    action_ = action;
    progress_ = progress;
    file_name_ = file_name;
    connect(action_, &drop_button::files_dropped, this, &imposition_window::action_button_DropObject);
    connect(action_, &QPushButton::clicked, this, &imposition_window::action_button_Action);
    connect(help, &QAbstractButton::clicked, this, &imposition_window::help_button_Action);
    // The drop button asks job_busy before taking a drop.
    action_->busy = [] { return job_busy(); };
}

// ---- the run ---------------------------------------------------------------------

void imposition_window::action_button_DropObject(const QStringList& files) {
    // The caption colour returns to idle even when the drop is then refused.
    action_->set_caption_color(drop_button::idle_color);
    if (job_busy() || !start_check()) return;
    // The dropped files replace the whole shared list.
    Module1::files.clear();
    for (const QString& f : files) Module1::files.push_back(f.toStdString());
    do_action();
}

void imposition_window::action_button_Action() {
    if (job_busy() || !start_check()) return;
    const std::vector<std::string> chosen = dialogs().choose_open_files(
        chooser_title_, FileTypes1::Pdf().name + ";",
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString());
    // A cancelled dialog leaves Module1::files as it was.
    if (chosen.empty()) return;
    Module1::files = chosen;
    do_action();
}

void imposition_window::read_settings(
    const std::vector<QWidget*>& controls,
    const std::function<void(const std::string&, const std::string&)>& set) {
    for (const QWidget* c : controls) {
        const std::string name = c->objectName().toStdString();
        // Only fields, check boxes and combo boxes are read; other controls are skipped.
        if (const auto* field = qobject_cast<const QLineEdit*>(c))
            set(name, field->text().toStdString());
        else if (const auto* box = qobject_cast<const QCheckBox*>(c))
            set(name, Module1::one_zero(box->isChecked()));
        else if (const auto* menu = qobject_cast<const QComboBox*>(c))
            set(name, menu->currentText().toStdString());
    }
}

void imposition_window::set_idle() {
    action_->setText(QString::fromLatin1(idle_caption_));
    action_->set_caption_color(drop_button::idle_color);
    action_->repaint();
    if (progress_) {
        progress_->setValue(0);
        progress_->hide();
    }
}

void imposition_window::show_file_name(const QString& text) {
    // repaint shows the name at once, because no events are processed between files.
    file_name_->setText(text);
    file_name_->repaint();
}

void imposition_window::do_action() {
    // run_check comes first, so its message shows even while another job runs.
    if (!run_check() || job_busy()) return;
    // Marks this window and the whole run busy and blocks input until do_action returns; its
    // destructor runs on every return path, the early ones included.
    const job_guard guard(*this);

    // The list may be refilled by another window once this run has ended.
    const std::vector<std::string> list = Module1::files;
    run_observer observer(action_, progress_);
    int written = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        pdf_in = list[i];
        show_file_name({});
        // An empty entry ends the run here: the remaining files, the final clearing of the name
        // and open_result are all skipped.
        if (pdf_in.empty()) return;
        show_file_name(file_name_of(pdf_in));
        const bool ok = impose(observer);
        if (ok) {
            ++written;
            // The summary shows only when the last entry succeeds; earlier successes just add to
            // `written`.
            if (i + 1 == list.size()) dialogs().message(summary(list.size(), written));
        }
        set_idle();
        // The button is back at rest before the run ends or goes on to the next file.
        if (!ok && failure_stops_run()) return;
    }
    show_file_name({});
    open_result();
}

void imposition_window::open_result() {
    // Opens only when Module1::view_imposed is set and pdf_out, as the last impose call left it,
    // names an existing file.
    if (!Module1::view_imposed || pdf_out.empty() || !QFileInfo::exists(QString::fromStdString(pdf_out)))
        return;
    if (!dialogs().open_in_default_app(pdf_out))
        dialogs().message("Unable to open " + file_name_of(pdf_out).toStdString() + " in a viewer.");
}

} // namespace tessarin::imposition
