// The presets window "defaults": the named sheet sets (and the plate sets
// carried with them) and the default font for text on sheets. Sets are edited
// in memory (Module1's lists) and reach the presets file on "Save Defaults".
// Change handlers hang on signals that also fire when code sets a control, so
// they nest inside the code that sets controls, in the order given here.
#pragma once

#include "imposition/module_window_ui.h"

#include <QPointer>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class color_picker;
class measure;

namespace tessarin::presets {

// Two small arrow buttons stacked, for moving the selected row up or down.
class up_down_arrows : public QWidget {
    Q_OBJECT
public:
    explicit up_down_arrows(QWidget* parent = nullptr);
    QPushButton *up_button, *down_button;

signals:
    void up();
    void down();
};

class defaults : public imposition::module_window {
    Q_OBJECT
public:
    // The one window of the class: the open one, or a new one whose opening
    // has run (not yet shown).
    static defaults* instance();
    // The open window, or nullptr.
    static defaults* existing();
    ~defaults() override;

    // The unit in force when the window opened, and the unit the fields were
    // in before the latest unit change.
    std::string start_unit, last_units;

    // The unit the window's lengths are shown in and its sets are recorded in.
    // The unit in force for the other windows stays as it was.
    const std::string& window_unit() const { return window_unit_; }

    // ---- the window's operations ------------------------------------------
    void load_defaults(const std::string& name);
    // Writes the presets file; false (after a message) when it could not.
    bool save_defaults();
    void load_units();
    void read_defaults();
    void add_setting();
    void load_new();
    void clear_fields();
    void disable_sheet();
    void enable_sheet();

    QLabel* unit_label(int index) const;

    // ---- controls, named as their objectName --------------------------------
    QTabWidget* TabPanel1 = nullptr;
    QTreeWidget* paper_names = nullptr;
    up_down_arrows* UpDownArrows1 = nullptr;
    QPushButton *del_paper = nullptr, *clear_button = nullptr;
    QLineEdit* set_name = nullptr;
    measure *sh_wd = nullptr, *sh_ht = nullptr, *prt_wd = nullptr, *prt_ht = nullptr;
    measure *bleed = nullptr, *bleed_length = nullptr, *bleed_offset = nullptr;
    color_picker* cut_color_picker = nullptr;
    QLineEdit* cut_mark_color = nullptr;
    QComboBox *unit = nullptr, *standard_sizes = nullptr;
    QComboBox *font_menu = nullptr, *style_menu = nullptr;
    QLineEdit* font_size = nullptr;
    QPushButton *add_button = nullptr, *save_button = nullptr;
    QPushButton *export_button = nullptr, *import_button = nullptr, *help_button = nullptr;
    QWidget* Canvas1 = nullptr;
    QLabel* Label2 = nullptr;
    // Plate sets: never shown, filled and read by code only.
    QTreeWidget* plate_names = nullptr;
    up_down_arrows* UpDownArrows2 = nullptr;
    QPushButton* del_plate = nullptr;
    QLineEdit *pl_wd = nullptr, *pl_ht = nullptr, *pl_o = nullptr, *pl_g = nullptr;

protected:
    // Asks before unsaved changes are dropped (the window's close question).
    void closeEvent(QCloseEvent* event) override;
    void Event_Close() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit defaults(QWidget* parent = nullptr);

    // ---- building and opening (defaults_window.cpp) ---------------------------
    void build_controls();
    void build_plate_controls();
    void connect_handlers();
    void set_tab_order();
    template <class W>
    W* place(W* widget, const char* name, int x, int y, int w, int h);
    QLabel* label(const QString& text, int x, int y, int w, Qt::Alignment align = Qt::AlignRight);
    measure* length_field(const char* name, int x, int y, bool is_signed = false);
    int length_width() const;
    QLineEdit* plate_field(const char* name, int x, int y);
    void add_unit_label(int x, int y);
    void move_to_window_coordinates();
    void Event_Open();
    std::vector<measure*> length_fields() const;
    std::vector<QWidget*> sheet_controls() const;

    // ---- handlers of this window's frame ----------------------------------------
    void save_button_Action();
    void unit_Change(int index);
    void font_menu_Change();
    void style_menu_Change();
    void font_size_TextChange();

    // ---- sets (defaults_sets_ui.cpp) ----------------------------------------------
    void paper_names_Change();
    void plate_names_Change();
    void list_Change(QTreeWidget* list);
    void set_name_TextChange();
    void plate_field_TextChange();
    void add_button_Action();
    void del_paper_Action();
    void clear_button_Action();
    void standard_sizes_Change(int index);
    void UpDownArrows1_Up();
    void UpDownArrows1_Down();
    void move_row(int from, int to);
    void del_paper_enable();
    void export_button_Action();
    void import_button_Action();
    // Refills both lists from Module1's lists, with no row selected.
    void fill_lists();

    static QPointer<defaults> the_window;
    std::string window_unit_;
    QWidget* page_ = nullptr;
    std::vector<QLabel*> unit_labels_;
};

} // namespace tessarin::presets
