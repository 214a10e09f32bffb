// The single-copy window "single_copy": every setting of a run lives in its
// controls; the handlers keep dependent options consistent, sheet sets fill
// the size fields, and PDF files dropped on (or chosen through) the action
// button are imposed one after the other, a failed file not stopping the rest.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <string>

#include "imposition/imposition_window_ui.h"
#include "single_copy/job_settings.h"

class color_picker;
class drop_button;
class measure;

namespace tessarin::single_copy {

class single_copy : public imposition::imposition_window, public imposition::one_window<single_copy> {
    Q_OBJECT
    friend class imposition::one_window<single_copy>;

public:
    // The unit the window opened with: its labels show it and its lengths
    // are read and converted in it, whatever another window does meanwhile.
    const std::string& unit() const { return unit_; }
    std::string window_unit() const override { return unit_; }

    // Fills the sheet-set menu and selects the first set (or "Custom").
    void init_defaults();
    // Applies the sheet set of that name, or the built-in "Custom" values.
    void load_defaults(const std::string& name);

    // The job settings as the controls hold them now, and those controls,
    // each named as its setting.
    job_settings settings() const;
    std::vector<QWidget*> setting_controls() const;

private:
    explicit single_copy(QWidget* parent = nullptr);

    // ---- building (single_copy_window.cpp) ---------------------------------
    void build_controls();
    void set_tab_order();
    void Event_Open();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- run hooks (single_copy_run_ui.cpp): a failed file does not stop the run
    bool failure_stops_run() const override { return false; }
    bool start_check() override;
    bool run_check() override;
    bool impose(job_observer& observer) override;
    std::string summary(std::size_t entries, int written) const override;

    // ---- interlocks (single_copy_interlocks_ui.cpp) --------------------------
    void connect_handlers();
    void centre_page_Action();
    void equal_margins_Action();
    void rows_TextChange();
    void columns_TextChange();
    void BevelButton1_Action();
    void duplex_Action();
    void cut_stack_Action();
    void cut_marks_Action();
    void layout_TextChange();
    void opa_Action();
    void lmark_Action();
    bool Label40_MouseDown();
    void set_names_Change();
    void inner_lock();

    std::string unit_;

public:
    // ---- controls by kind, each named as its objectName ---------------------
    measure *sh_wd{}, *sh_ht{}, *prt_wd{}, *prt_ht{}, *bleed{}, *bleed_length{}, *bleed_offset{};
    measure *left_margin{}, *bottom_margin{}, *opa_dia{}, *s_margin{}, *t_margin{}, *w_margin{};
    QLineEdit *fold_h{}, *fold_v{}, *rows{}, *columns{}, *xg{}, *yg{}, *layout{};
    QLineEdit *job_desc{}, *job_desc_size{}, *pdf_file{}, *cut_mark_color{}; // the last one hidden
    QCheckBox *sheet_centre{}, *centre_page{}, *equal_margins{}, *duplex{}, *cut_stack{}, *flip_back{};
    QCheckBox *auto_rotate{}, *cut_marks{}, *inner{}, *opa{}, *lmark{};
    QComboBox *set_names{}, *job_location{};
    color_picker* cut_color_picker{};
    QPushButton *BevelButton1{}, *help_button{};
    drop_button* action_button{};
    QLabel *Label40{}, *opalabel4{}, *copyright_label{};
    QTabWidget* TabPanel1{};
    QWidget* Canvas1{};
};

} // namespace tessarin::single_copy
