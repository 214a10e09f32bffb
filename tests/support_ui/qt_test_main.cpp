// Entry point of the Qt test programs: one QApplication for all tests, on the
// offscreen platform unless the environment asks for another.
#include <QApplication>
#include <QSettings>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/pdf_fixtures.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's own files (the file chooser's settings, the runtime folder it
    // makes when the session names none) go to a folder of this program in
    // TMPDIR, removed when it ends: not into the user's configuration, and
    // nothing left behind.
    const test_support::temp_folder qt_files;
    setenv("XDG_CONFIG_HOME", qt_files.file("config").c_str(), 1);
    if (!std::getenv("XDG_RUNTIME_DIR") && ::mkdir(qt_files.file("runtime").c_str(), 0700) == 0)
        setenv("XDG_RUNTIME_DIR", qt_files.file("runtime").c_str(), 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        // Qt fixes where settings go at their first use: here, and not while a
        // test points XDG_CONFIG_HOME at a folder it removes when it ends.
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
