// The base of the imposition windows (multiple copies, single copy, book):
// controls placed on a tab page in window coordinates, the unit labels, and
// the run: files dropped on or chosen through the action button are handed
// one after the other to the window's engine, with the file's name, the
// engine's caption and its progress on show, and a summary at the end.
#pragma once

#include "imposition/module_window_ui.h"
#include "imposition/opening_values.h"

#include <QStringList>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class drop_button;
class job_observer;
class measure;

namespace tessarin::imposition {

class imposition_window : public module_window {
    Q_OBJECT
public:
    // Working values of the last engine call, kept after the run.
    std::string pdf_in, pdf_out;

    // Runs the window's checks, then imposes every file of Module1::files in order.
    void do_action();

    // The unit label of an index, or nullptr.
    QLabel* unit_label(int index) const;

protected:
    // `idle_caption`: the action button's caption at rest; `chooser_title`:
    // the title of the open dialog its press shows.
    imposition_window(const char* name, const char* idle_caption, const char* chooser_title,
                      QWidget* parent = nullptr);

    // ---- the window's hooks ------------------------------------------------
    // Made at a drop and at a press before anything else; false after its message.
    virtual bool start_check() { return true; }
    // Made by do_action before the first file; false after its message.
    virtual bool run_check() = 0;
    // Runs the engine on pdf_in, sets pdf_out and the window's results.
    virtual bool impose(job_observer& observer) = 0;
    // The message after the last entry succeeded: `entries` in the list,
    // `written` of them imposed in this run.
    virtual std::string summary(std::size_t entries, int written) const = 0;
    // Whether a failed file ends the run, or the run goes on with the next.
    virtual bool failure_stops_run() const = 0;
    // For the checks above: shows what a check found; true when it found nothing.
    static bool passes(const std::string& problem);

    // ---- building ----------------------------------------------------------
    // The tab panel that holds the controls, with its one tab.
    QTabWidget* make_tab_panel(const QString& caption, const QRect& geometry);
    // The action button on the page: a drop target for PDF files whose large
    // caption is the window's action and, while a job runs, its status line.
    drop_button* make_action_button(const QString& caption, const QRect& geometry);
    // The HELP button, on the window itself over the panel's upper edge.
    QPushButton* make_help_button(const QRect& geometry);
    QWidget* page() const { return page_; }

    // Places a control of the page at window coordinates.
    template <class W>
    W* place(W* widget, const char* name, int x, int y, int w, int h) {
        place_widget(widget, name, QRect(x, y, w, h));
        return widget;
    }
    QLabel* label(const QString& text, int x, int y, int w, Qt::Alignment align);
    QLabel* hint(const QString& text, int x, int y, int w, Qt::Alignment align);
    measure* length_field(const char* name, int x, int y, int w, bool is_signed = false);
    // The width of a length field: `design`, or more when the page's font
    // needs more to show the widest length whole.
    int length_width(int design, bool is_signed = false) const;
    QLineEdit* text_field(const char* name, int x, int y, int w, Qt::Alignment align = Qt::AlignLeft);
    QCheckBox* check_box(const char* name, const QString& caption, int x, int y, int w);
    // "Caption" [field] unit
    std::pair<QLabel*, measure*> length_row(const QString& caption, int x, int y, int w, const char* name,
                                            int unit);
    // "Caption" [first] unit [second] "after"
    std::pair<measure*, measure*> length_pair(const QString& caption, int x, int y, int w, const char* first,
                                              int unit, const char* second, const QString& after = {},
                                              bool signed_second = false);
    // The Tab key's order: the controls of those names, blank-separated, in turn.
    void chain_tab_order(const char* names);
    void add_unit_label(int index, int x, int y, QSize size = QSize(24, 22),
                        Qt::Alignment align = Qt::AlignHCenter);
    // The opening texts of the mark fields: fold counts "0", corner dots 4 mm,
    // side inset 3 mm, top inset 12.5 mm, white margin 2 mm, in the unit in force.
    void open_mark_fields();
    // Gives the controls of those names their opening values: a field its
    // text in the window's unit, a box its tick.
    void type_opening_values(const opening_table& opening, std::initializer_list<const char*> names);
    // ---- option interlocks every imposition window shares, on its controls
    // found by name ------------------------------------------------------------
    // The unit the window's lengths are in: the one in force, unless the
    // window keeps its own.
    virtual std::string window_unit() const;
    // Spacing options: locked, xg, yg, left_margin and bottom_margin are
    // emptied and disabled and inner ticked; unlocked, the gutters are emptied,
    // all four enabled and inner unticked.
    void lock_spacing(bool locked);
    // rows and columns set auto_rotate: "Rotate" and unticked while either
    // holds text (a blank counts), else "Auto Rotate" and ticked.
    void counts_changed();
    // Switch: sh_wd/sh_ht and prt_wd/prt_ht exchange their texts as they stand;
    // the sheet width then has the focus.
    void switch_sizes();
    // sh_wd gets the keyboard focus with its whole text selected.
    void focus_sheet_width();
    // OPA and L Marks exclude each other; opalabel4 names what opa_dia
    // measures and w_margin, 2 mm again, goes with the corner dots.
    void opa_changed();
    void lmark_changed();

    // Every unit label shows the window's unit.
    void show_unit();

    // Hands the run its controls; `progress` may be nullptr. Connects the
    // drop, the press and the HELP button.
    void attach_run_controls(drop_button* action, QProgressBar* progress, QLineEdit* file_name,
                             QAbstractButton* help);

    // Hands the value of each control to `set` under the control's name: a
    // field's text, a box's "1" or "0", a menu's chosen row.
    static void read_settings(const std::vector<QWidget*>& controls,
                              const std::function<void(const std::string&, const std::string&)>& set);

    // The action button back at rest: idle caption in black, no progress.
    void set_idle();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_widget(QWidget* widget, const char* name, const QRect& rect);
    void move_to_window_coordinates();
    void action_button_DropObject(const QStringList& files);
    void action_button_Action();
    // Sets the file-name field and shows it at once.
    void show_file_name(const QString& text);
    void open_result();

    const char* idle_caption_;
    const char* chooser_title_;
    QWidget* page_ = nullptr;
    std::vector<std::pair<QWidget*, QRect>> placed_;
    std::vector<QLabel*> unit_labels_;
    drop_button* action_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* file_name_ = nullptr;
};

} // namespace tessarin::imposition
