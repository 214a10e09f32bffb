/*
 * Starts the program: it guards output files, creates the Qt application, applies the environment
 * locale and installs the Qt dialog handler. It then runs the main menu only when its start-up
 * succeeds, and tears down in a fixed order.
 */
#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "foundation/pdf/temp_file_guard.h"
#include "foundation/program_locale.h"
#include "foundation/widgets/qt_dialogs.h"
#include "shell/main_menu.h"

#include <QApplication>

int main(int argc, char** argv) {
    guard_output_files();
    QApplication app(argc, argv);
    use_environment_locale();
    qt_dialogs windows_dialogs;
    install_dialog_handler(&windows_dialogs);

    // Stays 1 when Event_Open fails, so the program ends with failure without ever entering the
    // event loop.
    int status = 1;
    {
        main_menu menu;
        if (menu.Event_Open()) {
            // Queued, so the quit runs only after the menu's closeEvent has returned.
            QObject::connect(&menu, &main_menu::closed, &app, &QApplication::quit, Qt::QueuedConnection);
            menu.show();
            status = app.exec();
        }
    }
    // Removed while windows_dialogs is still alive, before main returns and destroys it.
    install_dialog_handler(nullptr);
    // Freed before static destruction, while the PDF library is still whole.
    Module1::pdfo.reset();
    return status;
}
