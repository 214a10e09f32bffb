// The multiple-copies window "ups": every setting of a run lives in its
// controls; the handlers keep dependent options consistent, sheet sets fill
// the size fields, and PDF files dropped on (or chosen through) the action
// button are imposed one after the other.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "imposition/imposition_window_ui.h"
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

namespace tessarin::multiple_copies {

class ups : public imposition::imposition_window, public imposition::one_window<ups> {
    Q_OBJECT
    friend class imposition::one_window<ups>;

public:
    ~ups() override;

    // Grid of the last sheet of the last engine call, kept after the run.
    int ocol = 0, orow = 0;

    // The controls that hold the job settings, each named as its setting.
    std::vector<QWidget*> setting_controls() const;
    // The job settings as the controls hold them now.
    job_settings settings() const;
    // Fills the sheet-set menu and selects the first set (or "Custom").
    void init_defaults();
    // Applies the sheet set of that name, or the built-in "Custom" values.
    void load_defaults(const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- run hooks (ups_run_ui.cpp) ---------------------------------------------
    bool start_check() override;
    bool run_check() override;
    bool impose(job_observer& observer) override;
    std::string summary(std::size_t entries, int written) const override;
    bool failure_stops_run() const override { return true; }

private:
    explicit ups(QWidget* parent = nullptr);

    // ---- building (ups_window.cpp) -----------------------------------------
    void build_controls();
    void connect_handlers();
    void set_tab_order();
    void Event_Open();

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
    bool size_check();

    // ---- run (ups_run_ui.cpp) --------------------------------------------------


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

} // namespace tessarin::multiple_copies
