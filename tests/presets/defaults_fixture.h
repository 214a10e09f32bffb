// Shared set-up of the presets window tests, offscreen: program-wide state
// saved and restored, a presets file in a temporary folder, a recording
// dialog handler, and controls found by objectName.
#pragma once

#include "presets/defaults_window.h"

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/sheet_record.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/measure.h"
#include "shell/module_windows.h"
#include "support/pdf_fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace defaults_test {

using tessarin::presets::defaults;
using list = std::vector<std::string>;

// Copies every Module1 value the window tests change when it is built, and writes them back when
// it is destroyed. As the fixture's first member it is built before the others and destroyed after
// them, and so after TearDown too.
struct saved_globals {
    std::string pref_unit = Module1::pref_unit, cmyk = Module1::cmyk;
    std::string font = Module1::default_font, style = Module1::default_style;
    int size = Module1::default_size;
    list names = Module1::default_group_name, vals = Module1::default_group_val;
    list plate_names = Module1::default_plate_name, plate_vals = Module1::default_plate_val;
    list openwindows = Module1::openwindows, fonts = Module1::fonts;
    std::string defaults_folder = Module1::defaults_folder;
    ~saved_globals() {
        Module1::pref_unit = pref_unit;
        Module1::cmyk = cmyk;
        Module1::default_font = font;
        Module1::default_style = style;
        Module1::default_size = size;
        Module1::default_group_name = names;
        Module1::default_group_val = vals;
        Module1::default_plate_name = plate_names;
        Module1::default_plate_val = plate_vals;
        Module1::openwindows = openwindows;
        Module1::fonts = fonts;
        Module1::defaults_folder = defaults_folder;
    }
};

// A record as the window writes it, from a few "key=value" texts; the other
// keys are empty.
inline std::string record(const std::string& name, const std::map<std::string, std::string>& v) {
    // Keys missing from v become empty fields. Keys not in this list are ignored.
    // sheet_record::write turns the result into the stored text.
    sheet_record::values r;
    const auto get = [&](const char* key) {
        const auto it = v.find(key);
        return it == v.end() ? std::string() : it->second;
    };
    r.pref_unit = get("pref_unit");
    r.pl_wd = get("pl_wd");
    r.pl_ht = get("pl_ht");
    r.pl_o = get("pl_o");
    r.pl_g = get("pl_g");
    r.sh_wd = get("sh_wd");
    r.sh_ht = get("sh_ht");
    r.prt_wd = get("prt_wd");
    r.prt_ht = get("prt_ht");
    r.bleed = get("bleed");
    r.bleed_length = get("bleed_length");
    r.bleed_offset = get("bleed_offset");
    r.cut_mark_color = get("cut_mark_color");
    return sheet_record::write(name, r);
}

class DefaultsWindow : public ::testing::Test {
protected:
    saved_globals saved;
    test_support::temp_folder dir;
    scripted_dialogs script;
    scoped_dialog_handler scope{script};
    // Null until open() runs. Every control helper below dereferences it, so a test must call
    // open() first.
    defaults* w = nullptr;

    // The presets file is pointed into the temporary folder, so presets() and the window's Save
    // write there. All set lists start empty.
    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::defaults_folder = dir.file("defaults.txt");
        Module1::fonts = {"Alpha Sans", "Beta Serif", "Gamma Mono"};
        Module1::default_font = "Beta Serif";
        Module1::default_style = "Normal";
        Module1::default_size = 10;
        Module1::default_group_name.clear();
        Module1::default_group_val.clear();
        Module1::default_plate_name.clear();
        Module1::default_plate_val.clear();
        Module1::openwindows.clear();
    }

    // A window still open is closed with default_answer set to true, so any question asked while
    // closing is answered yes. Posted deletions are then run, so the window is gone before the
    // next test.
    void TearDown() override {
        if (defaults::existing()) {
            script.default_answer = true;
            defaults::existing()->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes the presets file: the font line and these records.
    void presets(const list& records, const std::string& font_line = "default_font~Beta Serif,Bold,9") {
        // An empty font_line writes no font line at all.
        std::string text = font_line.empty() ? "" : font_line + "\n";
        for (const std::string& r : records) text += r + "\n";
        test_support::write_file(Module1::defaults_folder, text);
    }

    // The window as the main menu opens it.
    defaults* open() {
        // Records "defaults" as open, the way the main menu does, before fetching the window.
        Module1::openwindows.push_back("defaults");
        w = qobject_cast<defaults*>(tessarin::shell::module_window_for("defaults"));
        EXPECT_NE(w, nullptr);
        return w;
    }

    template <class T = QWidget>
    T* ctl(const char* name) const {
        // A control missing under that objectName is reported as a failure that names it, but null
        // is still returned to the caller.
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* field(const char* name) const { return ctl<QLineEdit>(name); }
    std::string text(const char* name) const { return field(name)->text().toStdString(); }
    void set(const char* name, const std::string& t) { field(name)->setText(QString::fromStdString(t)); }
    void press(const char* name) { ctl<QPushButton>(name)->click(); }
    std::string menu(const char* name) const { return ctl<QComboBox>(name)->currentText().toStdString(); }
    void choose(const char* name, const std::string& row) {
        auto* m = ctl<QComboBox>(name);
        m->setCurrentIndex(m->findText(QString::fromStdString(row)));
    }
    bool save_enabled() const { return ctl<QPushButton>("save_button")->isEnabled(); }

    // The seven value fields, in their order, as one text.
    std::string values() const {
        std::string out;
        for (const char* n : {"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed", "bleed_length", "bleed_offset"})
            out += (out.empty() ? "" : " ") + (text(n).empty() ? std::string("_") : text(n));
        return out;
    }

    list rows(const char* list_name = "paper_names") const {
        auto* l = ctl<QTreeWidget>(list_name);
        list out;
        // The first-column text of each top-level row, in list order.
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out.push_back(l->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    int selected(const char* list_name = "paper_names") const {
        auto* l = ctl<QTreeWidget>(list_name);
        const auto items = l->selectedItems();
        // Returns -1 when nothing is selected, otherwise the index of the first selected row.
        return items.empty() ? -1 : l->indexOfTopLevelItem(items.front());
    }
    void select(int row, const char* list_name = "paper_names") {
        auto* l = ctl<QTreeWidget>(list_name);
        l->setCurrentItem(l->topLevelItem(row));
    }

    // The value of a key in the stored sheet set of that name.
    std::string stored(const std::string& set, const std::string& key, bool plate = false) const {
        const list& names = plate ? Module1::default_plate_name : Module1::default_group_name;
        const list& vals = plate ? Module1::default_plate_val : Module1::default_group_val;
        const auto at = sheet_record::find(names, set);
        if (!at) return "<no set>";
        for (const auto& e : sheet_record::read(vals[*at], set))
            if (e.key == key) return e.value;
        return "<no key>";
    }
};

} // namespace defaults_test
