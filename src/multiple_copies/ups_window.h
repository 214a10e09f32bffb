// The multiple-copies window "ups": every setting of a run lives in its
// controls; the handlers keep dependent options consistent, sheet sets fill
// the size fields, and PDF files dropped on (or chosen through) the action
// button are imposed one after the other.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "multiple_copies/job_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class color_picker;
class drop_button;
class measure;

class ups : public QWidget {
    Q_OBJECT
public:
    // The one window of the class: the open one, or a new one whose opening
    // has run (not yet shown).
    static ups* instance();
    // The open window, or nullptr.
    static ups* existing();
    ~ups() override;

    // Working values of the last engine call, kept after the run.
    std::string pdf_in, pdf_out;
    int ocol = 0, orow = 0;

    // The unit label of an index (0-5, 7-10), or nullptr.
    QLabel* unit_label(int index) const;

    // The job settings as the controls hold them now.
    tessarin::multiple_copies::job_settings settings() const;

    // Checks the sizes and imposes every file of Module1::files in order.
    void do_action();
    // Fills the sheet-set menu and selects the first set (or "Custom").
    void init_defaults();
    // Applies the sheet set of that name, or the built-in "Custom" values.
    void load_defaults(const std::string& name);

    // True while a run of this window goes on.
    bool running() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ups(QWidget* parent = nullptr);

    // ---- building (ups_window.cpp) -----------------------------------------
    void build_controls();
    void connect_handlers();
    void set_tab_order();
    template <class W>
    W* place(W* widget, const char* name, int x, int y, int w, int h);
    QLabel* label(const QString& text, int x, int y, int w, Qt::Alignment align);
    QLabel* hint(const QString& text, int x, int y, int w, Qt::Alignment align);
    measure* length_field(const char* name, int x, int y, int w, bool is_signed = false);
    QLineEdit* text_field(const char* name, int x, int y, int w, Qt::Alignment align = Qt::AlignLeft);
    std::pair<QLabel*, measure*> length_row(const QString& caption, int x, int y, int w, const char* name,
                                            int unit);
    std::pair<measure*, measure*> length_pair(const QString& caption, int x, int y, int w, const char* first,
                                              int unit, const char* second, const QString& after = {},
                                              bool signed_second = false);
    QCheckBox* check_box(const char* name, const QString& caption, int x, int y, int w);
    void add_unit_label(int index, int x, int y);
    void move_to_window_coordinates();
    void Event_Open();
    void Event_Close();

    // ---- interlocks (ups_interlocks_ui.cpp) ----------------------------------
    void centre_page_Action();
    void equal_margins_Action();
    void rows_TextChange();
    void columns_TextChange();
    void BevelButton1_Action();
    void turn_Action();
    void tumble_Action();
    void head_Action();
    void duplex_Action();
    void cut_marks_Action();
    void opa_Action();
    void lmark_Action();
    bool Label38_MouseDown();
    void set_names_Change();
    void leave_mode();
    void lock_spacing(bool locked);
    void focus_sheet_width();

    // ---- run (ups_run_ui.cpp) --------------------------------------------------
    void action_button_DropObject(const QStringList& files);
    void action_button_Action();
    void help_button_Action();
    bool size_check();
    bool can_start() const;
    void set_idle();

    static QPointer<ups> the_window;
    bool running_ = false;

    // Controls are children of the tab page but placed in window coordinates.
    QWidget* page_ = nullptr;
    std::vector<std::pair<QWidget*, QRect>> placed_;
    std::vector<QLabel*> unit_labels_;

public:
    // ---- controls, named as their objectName ------------------------------
    QTabWidget* TabPanel1 = nullptr;
    QPushButton* help_button = nullptr;
    QWidget* Canvas1 = nullptr;
    QComboBox* set_names = nullptr;
    measure *sh_wd = nullptr, *sh_ht = nullptr, *prt_wd = nullptr, *prt_ht = nullptr;
    QPushButton* BevelButton1 = nullptr;
    measure *bleed = nullptr, *bleed_length = nullptr, *bleed_offset = nullptr;
    QLineEdit *fold_h = nullptr, *fold_v = nullptr, *rows = nullptr, *columns = nullptr;
    measure *xg = nullptr, *yg = nullptr, *left_margin = nullptr, *bottom_margin = nullptr;
    QCheckBox *centre_page = nullptr, *equal_margins = nullptr;
    color_picker* cut_color_picker = nullptr;
    QLineEdit* cut_mark_color = nullptr;
    QCheckBox* sheet_centre = nullptr;
    QLabel* Label38 = nullptr;
    QLineEdit *job_desc = nullptr, *job_desc_size = nullptr;
    QCheckBox *flip_back = nullptr, *head = nullptr, *duplex = nullptr, *auto_rotate = nullptr;
    QCheckBox *cut_marks = nullptr, *inner = nullptr, *turn = nullptr, *tumble = nullptr;
    QCheckBox *fill_blanks = nullptr, *opa = nullptr, *lmark = nullptr;
    QLabel* opalabel4 = nullptr;
    measure *opa_dia = nullptr, *s_margin = nullptr, *t_margin = nullptr, *w_margin = nullptr;
    QLineEdit* pdf_file = nullptr;
    drop_button* action_button = nullptr;
    QProgressBar* progress = nullptr;
};
