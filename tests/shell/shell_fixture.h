// Common ground of the shell tests: a temporary application-data location,
// a scripted dialog handler and the shared settings put back to a known state.
#pragma once

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "shell/main_menu.h"
#include "shell/shell_globals.h"
#include "support/pdf_fixtures.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class shell_test : public ::testing::Test {
protected:
    shell_test() : handler(dialogs_) {
        old_data_home = qgetenv("XDG_DATA_HOME");
        // The generic data location follows XDG_DATA_HOME.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data_home.path()));
        Module1::openwindows.clear();
        Module1::pref_unit = "mm";
        Module1::size_tol = 1.0;
        Module1::view_imposed = false;
    }
    ~shell_test() override {
        menu.reset();
        Module1::openwindows.clear();
        // Freed here: at program exit the PDF library's own statics may be gone.
        Module1::pdfo.reset();
        qputenv("XDG_DATA_HOME", old_data_home);
    }

    std::string app_folder() const { return data_home.file("TESSARIN"); }
    std::string app_file(const std::string& name) const { return app_folder() + "/" + name; }

    // A main menu that has run its start-up.
    main_menu& start() {
        menu = std::make_unique<main_menu>();
        started = menu->Event_Open();
        return *menu;
    }

    template <class T>
    T* control(const char* name) const {
        return menu->findChild<T*>(name);
    }
    QComboBox* unit_menu() const { return control<QComboBox>("unit_menu"); }
    QLineEdit* tolerance() const { return control<QLineEdit>("tolerance"); }
    QCheckBox* view_imposed_pdf() const { return control<QCheckBox>("view_imposed_pdf"); }

    test_support::temp_folder data_home;
    scripted_dialogs dialogs_;
    scoped_dialog_handler handler;
    std::unique_ptr<main_menu> menu;
    bool started = false;

private:
    QByteArray old_data_home;
};
