// Shared set-up of the multiple-copies window tests, offscreen: the shared
// window fixture with the ups window opened as the main menu opens it.
#pragma once

#include "multiple_copies/ups_window.h"

#include "foundation/file_types.h"
#include "support/pdf_inspect.h"
#include "support_ui/window_fixture.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTabWidget>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ups_window_test {

using namespace window_test;
using tessarin::multiple_copies::ups;

class UpsWindow : public module_window_fixture<ups> {
protected:
    UpsWindow() : module_window_fixture("ups") {}
};

class UpsWindowRun : public UpsWindow, public input_files {
protected:
    std::string out(const std::string& name) const { return dir.file(name + "_ups.pdf"); }
    std::string placed() const { return Module1::files.empty() ? "" : Module1::files.front(); }
};

} // namespace ups_window_test
