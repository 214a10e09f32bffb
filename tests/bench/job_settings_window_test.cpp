// The names a settings file may give are those of the controls its module's
// window holds: each window's own names are taken, at the values the window
// opens with, and a name only another window holds is refused.
#include "bench/job_program.h"
// The runner's lists of each window's names, built into this test too: the
// runner is a program of its own, run by the other tests.
#include "book/centre_pin_window.h"
#include "multiple_copies/ups_window.h"
#include "pdf_info/pdf_info_window.h"
#include "shell/registry/module_registry.h"
#include "single_copy/single_copy_window.h"
#include "support_ui/window_fixture.h"
#include "window_names.h"

#include <QRadioButton>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

using setting_lines = std::vector<std::pair<std::string, std::string>>;

// The control's value as a settings file holds it.
std::string shown(const QWidget* c) {
    if (const auto* field = qobject_cast<const QLineEdit*>(c)) return field->text().toStdString();
    if (const auto* box = qobject_cast<const QCheckBox*>(c)) return box->isChecked() ? "1" : "0";
    if (const auto* menu = qobject_cast<const QComboBox*>(c)) return menu->currentText().toStdString();
    return "?";
}

// Every setting the window holds, by control name, as it opens; empty for a
// window this test does not know.
setting_lines window_settings(QWidget* w) {
    std::vector<QWidget*> controls;
    setting_lines lines;
    if (auto* ups = qobject_cast<tessarin::multiple_copies::ups*>(w)) {
        controls = ups->setting_controls();
    } else if (auto* single = qobject_cast<tessarin::single_copy::single_copy*>(w)) {
        controls = single->setting_controls();
    } else if (auto* book = qobject_cast<tessarin::book::centre_pin*>(w)) {
        controls = book->setting_controls();
        lines.emplace_back("hor", book->hor[0]->isChecked() ? "Hor" : "Ver");
    } else if (auto* info = qobject_cast<tessarin::pdf_info::pdf_info*>(w)) {
        controls = {info->page_no};
    }
    for (const QWidget* c : controls) lines.emplace_back(c->objectName().toStdString(), shown(c));
    return lines;
}

} // namespace

TEST(job_settings_window, each_module_takes_the_names_its_window_holds_and_no_other) {
    window_test::saved_globals saved;
    // The runner reads no presets file: the windows open on "Custom".
    Module1::default_group_name.clear();
    Module1::default_group_val.clear();
    Module1::openwindows.clear();
    Module1::pref_unit = "mm";
    std::map<std::string, setting_lines> held; // by window name
    std::set<std::string> every_name;
    for (const tessarin::shell::module_row& row : tessarin::shell::module_rows()) {
        if (row.jobs.empty()) continue;
        QWidget* w = tessarin::shell::module_window_for(row.name);
        ASSERT_NE(w, nullptr) << row.name;
        held[row.name] = window_settings(w);
        ASSERT_FALSE(held[row.name].empty()) << row.name << ": a window this test does not know";
        for (const auto& line : held[row.name]) every_name.insert(line.first);
        w->close();
        window_test::flush_deletes();
    }

    test_support::temp_folder dir;
    const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt");
    test_support::page_spec page;
    page.media = test_support::box{0, 0, 200, 280};
    test_support::make_pdf(in, std::vector<test_support::page_spec>(4, page));
    for (const tessarin::shell::module_row& row : tessarin::shell::module_rows()) {
        for (const tessarin::shell::job_entry& entry : row.jobs) {
            SCOPED_TRACE(entry.word);
            std::string text = "pref_unit=mm\nsize_tol=1\n";
            std::set<std::string> own;
            for (const auto& [name, value] : held[row.name]) {
                text += name + "=" + value + "\n";
                own.insert(name);
            }
            // The runner's list is the window's names, no fewer and no more.
            const std::vector<std::string>& listed = window_names(entry.word);
            for (const std::string& name : own)
                EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end())
                    << name << ": a control of the window the runner's list lacks";
            for (const std::string& name : listed)
                EXPECT_EQ(own.count(name), 1u)
                    << name << ": in the runner's list, not a control of the window";
            test_support::write_file(settings, text);
            const auto taken = test_support::job({entry.word, settings, in});
            EXPECT_EQ(taken.status, 0) << taken.err;

            for (const std::string& name : every_name) {
                if (own.count(name)) continue;
                test_support::write_file(settings, "pref_unit=mm\n" + name + "=1\n");
                const auto refused = test_support::job({entry.word, settings, in});
                EXPECT_EQ(refused.status, 2) << name;
                EXPECT_EQ(refused.err.rfind("tessarin_job: unknown setting " + name + "\n", 0), 0u)
                    << refused.err;
            }
        }
    }
}
