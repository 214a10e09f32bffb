/*
 * Tests the two length fields, measure and measure_n, line edits that hold a length in a unit.
 * While a field is typed in, a number followed by a unit name is converted, with two decimals, to
 * the field's unit: the one given by set_unit, or else Module1::pref_unit. Texts set by code are
 * converted the same way. On losing focus a field rewrites its number with two decimals, and the
 * two kinds differ on texts that read as zero. A plain line edit in the same window takes the
 * focus away when a test needs a field left.
 */
#include "foundation/widgets/measure.h"

#include "widget_test_util.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window with one field of each kind and a plain field to move focus to.
class length_fields : public ::testing::Test {
protected:
    module1_state_guard guard;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    measure* plain = nullptr;
    measure_n* signed_field = nullptr;
    QLineEdit* other = nullptr;

    void SetUp() override {
        auto* layout = new QVBoxLayout(window.get());
        auto* a = new measure;
        a->setObjectName("sh_wd");
        auto* b = new measure_n;
        b->setObjectName("bleed_offset");
        auto* c = new QLineEdit;
        c->setObjectName("job_desc");
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(c);
        // Shown and made active so the setFocus calls deliver focus events, which the fields react
        // to.
        show_active(window.get());
        plain = child<measure>(window.get(), "sh_wd");
        signed_field = child<measure_n>(window.get(), "bleed_offset");
        other = child<QLineEdit>(window.get(), "job_desc");
    }

    // Gives the field the focus, types, and returns the text while the field
    // still has the focus.
    QString typed(QLineEdit* field, const QString& keys) {
        // Cleared so the keys make the whole text. The text is read before focus leaves, so the
        // rewrite on leaving has not run yet.
        field->clear();
        field->setFocus(Qt::TabFocusReason);
        type_text(field, keys);
        return field->text();
    }

    // Sets the text while the field has focus, then moves focus to the plain field so the rewrite
    // on leaving runs.
    QString after_leaving(QLineEdit* field, const QString& text) {
        field->setFocus(Qt::TabFocusReason);
        field->setText(text);
        other->setFocus(Qt::TabFocusReason);
        return field->text();
    }
};

struct typing_case {
    const char* unit;
    const char* keys;
    const char* expected;
};

TEST_F(length_fields, typing_a_unit_converts_to_the_current_unit) {
    // For example, 5pt in mm is 5 / 72 × 25.4 = 1.764, shown as 1.76, and 10mm in inches is 10 /
    // 25.4 = 0.394, shown as 0.39. Spaces and letter case before the unit do not matter, a unit
    // with no number empties the field, and min and max stay as typed. "1inch" gives "25.40ch"
    // because the text converts as soon as "in" is typed and the later keys follow the result.
    const typing_case cases[] = {
        {"mm", "12in", "304.80"},  {"mm", "12 in", "304.80"}, {"mm", "12  IN", "304.80"},
        {"mm", "mm", ""},          {"mm", " cm", ""},         {"mm", "min", "min"},
        {"mm", "MAX", "MAX"},      {"mm", "5pt", "1.76"},     {"mm", "-1in", "-25.40"},
        {"mm", "2.54cm", "25.40"}, {"mm", "12", "12"},        {"mm", "1inch", "25.40ch"},
        {"in", "25.4mm", "1.00"},  {"in", "72pt", "1.00"},    {"in", "2.54cm", "1.00"},
        {"in", "10mm", "0.39"},    {"in", "in", ""},          {"cm", "10mm", "1.00"},
        {"cm", "1in", "2.54"},     {"cm", "72 pt", "2.54"},   {"pt", "1in", "72.00"},
        {"pt", "10mm", "28.35"},   {"pt", "1 cm", "28.35"},   {"pt", "-10mm", "-28.35"},
    };
    for (const typing_case& c : cases) {
        Module1::pref_unit = c.unit;
        EXPECT_EQ(typed(plain, c.keys), c.expected) << c.unit << " typed " << c.keys;
        // Both kinds of field convert alike while typing.
        EXPECT_EQ(typed(signed_field, c.keys), c.expected) << c.unit << " typed " << c.keys << " (signed)";
    }
}

TEST_F(length_fields, texts_set_by_a_window_show_in_the_current_unit) {
    Module1::pref_unit = "in";
    // Texts set by a window are converted on setText: 12.5mm is 12.5 / 25.4 = 0.492 inches, shown
    // as 0.49.
    plain->setText("12.5mm");
    EXPECT_EQ(plain->text(), "0.49");
    signed_field->setText("3mm");
    EXPECT_EQ(signed_field->text(), "0.12");
    plain->setText("320.00mm");
    EXPECT_EQ(plain->text(), "12.60");

    // A current unit that is none of the four empties any text ending in a unit.
    Module1::pref_unit = "";
    plain->setText("12mm");
    EXPECT_EQ(plain->text(), "");
    plain->setText("12");
    EXPECT_EQ(plain->text(), "12");
}

TEST_F(length_fields, a_field_given_a_unit_keeps_it) {
    // A field's own unit wins over Module1::pref_unit, so 1in in the mm field is 25.40. An empty
    // unit falls back to pref_unit, so 72pt becomes 1.00 inch.
    plain->set_unit("mm");
    signed_field->set_unit("cm");
    Module1::pref_unit = "in";
    EXPECT_EQ(typed(plain, "1in"), "25.40");
    EXPECT_EQ(typed(signed_field, "-10mm"), "-1.00");
    plain->setText("72pt");
    EXPECT_EQ(plain->text(), "25.40");
    plain->set_unit("");
    plain->setText("72pt");
    EXPECT_EQ(plain->text(), "1.00");
}

TEST_F(length_fields, leaving_the_field_writes_two_decimals) {
    Module1::pref_unit = "mm";
    struct leaving_case {
        const char* text;
        const char* plain;
        const char* signed_text;
    };
    // The cases fit a rule where measure leaves any text that reads as zero as it was, while
    // measure_n writes it as 0.00, or -0.00 after a minus. A number followed by a stray letter, as
    // in "12 m", becomes 12.00, and both fields leave the words at the end alone.
    const leaving_case cases[] = {
        {"", "", ""},
        {"0", "0", "0.00"},
        {"-0", "-0", "-0.00"},
        {"-", "-", "-0.00"},
        {"abc", "abc", "0.00"},
        {"1.5", "1.50", "1.50"},
        {"-1.5", "-1.50", "-1.50"},
        {"12 m", "12.00", "12.00"},
        {"210", "210.00", "210.00"},
        {"max", "max", "max"},
        {"MIN", "MIN", "MIN"},
        {"Width", "Width", "Width"},
        {"w3", "w3", "w3"},
    };
    for (const leaving_case& c : cases) {
        EXPECT_EQ(after_leaving(plain, c.text), c.plain) << "measure left with " << c.text;
        EXPECT_EQ(after_leaving(signed_field, c.text), c.signed_text) << "measure_n left with " << c.text;
    }
}

TEST_F(length_fields, gaining_focus_selects_the_whole_text) {
    plain->setText("12.50");
    other->setFocus(Qt::TabFocusReason);
    // Focus that does not come from a click selects the whole text.
    plain->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(plain->selectedText(), "12.50");

    // A click focuses the field, then places the cursor; the text must still
    // end up selected.
    signed_field->setText("-3.00");
    other->setFocus(Qt::TabFocusReason);
    signed_field->setFocus(Qt::MouseFocusReason);
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, signed_field->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(signed_field, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, signed_field->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(signed_field, &release);
    // Events are processed so any work queued by the click runs before the selection is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(signed_field->selectedText(), "-3.00");
}

} // namespace
