// The main menu window: the start window of the program. It prepares the
// application-data folder and the settings at start-up, opens the module
// windows, holds the unit, page-size tolerance and "View Imposed PDF"
// settings, and runs the quit sequence.
#pragma once

#include <QMainWindow>

#include <string>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class main_menu : public QMainWindow {
    Q_OBJECT
public:
    explicit main_menu(QWidget* parent = nullptr);
    ~main_menu() override;

    // Start-up: folder, start PDF, presets, preferences, units and fonts, and
    // the shared PDF document. False when the application-data folder cannot be
    // made; the program must then end.
    bool Event_Open();

    // Opens a registered module's window by its name ("ups") unless it is
    // open already.
    void open_module(const std::string& name);
    // The press handler of the five module buttons, told apart by index; a
    // button without a registered module opens nothing.
    void menu_Action(int index);

    void unit_menu_Change();
    void tolerance_TextChange();
    void view_imposed_pdf_Action();
    void PushButton1_Action(); // QUIT

    // Closes the open module windows after asking; true when the quit is cancelled.
    bool close_app();
    // The preferences step of quitting: asks and writes pref.txt when they changed.
    void Event_Close();

    // The registered module's name for a button index; empty when none.
    static std::string module_name(int index);
    // The button of that index.
    QPushButton* menu_button(int index) const;

    // What the tolerance field becomes when its text ends in a unit: the value
    // in points with two decimals; the text itself otherwise.
    static QString tolerance_in_points(const QString& text);

signals:
    // The window has closed for good: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Thread1_Run();
    void read_preferences();
    void fill_unit_menu();

    QTabWidget* menu_panel;
    QWidget* Canvas1;
    QComboBox* unit_menu;
    QLineEdit* tolerance;
    QCheckBox* view_imposed_pdf;
    QPushButton* PushButton1;
    QLabel* copyright_label;

    std::thread Thread1;
    bool started = false;  // start-up got past the application-data folder
    bool finished = false; // the window has closed for good
};
