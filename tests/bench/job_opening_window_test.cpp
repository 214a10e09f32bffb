// The opening values the job runner starts from are the ones each window
// shows as it opens: every setting control, in every unit.
#include "book/centre_pin_window.h"
#include "multiple_copies/ups_window.h"
#include "single_copy/single_copy_window.h"
#include "support_ui/window_fixture.h"

#include <QRadioButton>
#include <type_traits>

namespace {

using tessarin::imposition::opening_table;

// The control's value as a settings file holds it.
std::string shown(const QWidget* c) {
    if (const auto* field = qobject_cast<const QLineEdit*>(c)) return field->text().toStdString();
    if (const auto* box = qobject_cast<const QCheckBox*>(c)) return box->isChecked() ? "1" : "0";
    if (const auto* menu = qobject_cast<const QComboBox*>(c)) return menu->currentText().toStdString();
    return "?";
}

template <class W>
void expect_opening(const char* name, const opening_table& opening, const std::string& unit) {
    auto* w = qobject_cast<W*>(tessarin::shell::module_window_for(name));
    ASSERT_NE(w, nullptr) << name;
    for (const QWidget* c : w->setting_controls()) {
        const std::string control = c->objectName().toStdString();
        std::string expected = opening.text(control, unit);
        if (qobject_cast<const QCheckBox*>(c) && expected.empty()) expected = "0";
        EXPECT_EQ(shown(c), expected) << name << " " << unit << " " << control;
    }
    if constexpr (std::is_same_v<W, tessarin::book::centre_pin>) {
        EXPECT_EQ(w->hor[0]->isChecked() ? "Hor" : "Ver", opening.text("hor", unit)) << unit;
    }
    w->close();
    window_test::flush_deletes();
}

} // namespace

TEST(job_opening_window, every_window_opens_with_the_values_the_job_runner_starts_from) {
    window_test::saved_globals saved;
    // The runner reads no presets file: the windows open on "Custom".
    Module1::default_group_name.clear();
    Module1::default_group_val.clear();
    Module1::openwindows.clear();
    for (const char* unit : {"mm", "in", "cm", "pt"}) {
        Module1::pref_unit = unit;
        expect_opening<tessarin::multiple_copies::ups>("ups", tessarin::multiple_copies::window_opening(),
                                                       unit);
        expect_opening<tessarin::single_copy::single_copy>("single_copy",
                                                           tessarin::single_copy::window_opening(), unit);
        expect_opening<tessarin::book::centre_pin>("centre_pin", tessarin::book::window_opening(), unit);
    }
}
