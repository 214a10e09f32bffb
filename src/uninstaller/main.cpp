/*
 * Starts the uninstaller: shows its one window and runs the event loop until the window closes.
 */
#include "uninstaller/uninstall_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    uninstall window;
    window.show();
    return app.exec();
}
