// The book window "centre_pin": the settings of a saddle-stitched or
// section-sewn book, the handlers that keep them consistent, and the run that
// imposes the PDF files dropped on (or chosen through) the action button.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "book/book_settings.h"
#include "imposition/imposition_window_ui.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class color_picker;
class drop_button;
class measure;

namespace tessarin::book {

class centre_pin : public imposition::imposition_window, public imposition::one_window<centre_pin> {
    Q_OBJECT
    friend class imposition::one_window<centre_pin>;

public:
    ~centre_pin() override;

    // The section list of the last job; empty for a saddle-stitched book.
    std::string sec_details;

    // The job settings as the controls hold them now.
    book_settings settings() const;
    // The controls that hold the job settings, each named as its setting.
    std::vector<QWidget*> setting_controls() const;

protected:
    bool run_check() override;
    bool impose(job_observer& observer) override;
    std::string summary(std::size_t entries, int written) const override;
    bool failure_stops_run() const override { return false; }

private:
    explicit centre_pin(QWidget* parent = nullptr);

    // ---- building (centre_pin_window.cpp) --------------------------------------
    void build_controls();
    void connect_handlers();
    void Event_Open();
    QLabel* small_label(const QString& text, int x, int y, int w, int points, Qt::Alignment align);

    // ---- interlocks (centre_pin_interlocks_ui.cpp) -----------------------------
    void sec_pages_TextChange();
    void custom_sec_TextChange();
    void min_pages_TextChange();
    void odd_sec_no_TextChange();
    void hor_Action(int index);
    void cut_marks_Action();
    void bleed_TextChange();
    void thick_TextChange();
    void set_mode_label();
    // Shows (ticked) or hides (unticked) the section-marker controls, with
    // the marker colour back to "Black" and `width` in the width field.
    void show_section_marker(bool shown, const QString& width);
    void untick_last_rotate_if_ver();

    std::string unit_; // the unit the window opened with

public:
    // ---- controls, named as their objectName ------------------------------
    QTabWidget* TabPanel1 = nullptr;
    QPushButton* help_button = nullptr;
    QWidget *Canvas1 = nullptr, *Canvas2 = nullptr;
    QLabel *Label13 = nullptr, *Label23 = nullptr, *Label17 = nullptr;
    std::array<QRadioButton*, 2> hor{};
    QCheckBox *last_rotate = nullptr, *before_last = nullptr;
    QLineEdit *sec_pages = nullptr, *custom_sec = nullptr, *min_pages = nullptr, *odd_sec_no = nullptr;
    QCheckBox* sec_mark = nullptr;
    color_picker* scut_color_picker = nullptr;
    measure* sm_width = nullptr;
    QLineEdit* scut_color = nullptr;
    QLineEdit* desc = nullptr;
    QLineEdit* bleed = nullptr;
    QCheckBox* centre_bleed = nullptr;
    measure* extra = nullptr;
    QLineEdit* thick = nullptr;
    QCheckBox* creep_scale = nullptr;
    QCheckBox* cut_marks = nullptr;
    color_picker* cut_color_picker = nullptr;
    QLineEdit* cut_color = nullptr;
    QCheckBox* ecut_marks = nullptr;
    color_picker* ecut_color_picker = nullptr;
    QLineEdit* ecut_color = nullptr;
    QLineEdit* pdf_file = nullptr;
    drop_button* action_button = nullptr;
    QProgressBar* progress = nullptr;
};

} // namespace tessarin::book
