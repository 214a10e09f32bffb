// The multiple-copies window's option interlocks, driven through its controls.
#include "ups_window_fixture.h"

#include <QAbstractButton>
#include <QTest>

namespace ups_window_test {
namespace {

// ---- layout option interlocks ---------------------------------------------------

TEST_F(UpsWindow, SpacingOptionsAndCounts) {
    // Under a centring option, the four spacing fields (gutters X and Y, left and bottom margins)
    // are expected to be emptied and disabled. A token "=" with nothing after it asks for an empty
    // text, whatever was set before.
    const std::string four_locked = "=|disabled";
    // Each entry pairs actions with the states expected after them. Centre Page and Equal Margins
    // exclude each other, and each one locks the spacing and ticks Inner. Only Centre Page or Turn
    // shows the sheet centre mark. Any text in rows or columns, even 0, blanks or a letter,
    // unticks the rotation box and captions it Rotate; clearing both restores Auto Rotate. Switch
    // exchanges the sheet and print widths with their heights, so two presses give the opening
    // values back. With the height empty, the width ends empty and the counts are kept.
    run_sequences({
        {{"set xg 5.00", "set yg 5.00", "set left_margin 10.00", "set bottom_margin 10.00",
          "tick centre_page"},
         {{"xg", four_locked},
          {"yg", four_locked},
          {"left_margin", four_locked},
          {"bottom_margin", four_locked},
          {"inner", "on"},
          {"sheet_centre", "on|shown"},
          {"equal_margins", "off"}}},
        {{"set xg 5.00", "set left_margin 10.00", "tick centre_page", "untick centre_page"},
         {{"xg", "=|enabled"},
          {"yg", "=|enabled"},
          {"left_margin", "=|enabled"},
          {"bottom_margin", "=|enabled"},
          {"inner", "off"},
          {"sheet_centre", "off|hidden"}}},
        {{"tick centre_page", "tick equal_margins"},
         {{"centre_page", "off|enabled"},
          {"sheet_centre", "off|hidden"},
          {"xg", four_locked},
          {"left_margin", four_locked},
          {"inner", "on"}}},
        {{"tick equal_margins", "tick centre_page"},
         {{"equal_margins", "off|enabled"},
          {"xg", four_locked},
          {"bottom_margin", four_locked},
          {"inner", "on"},
          {"sheet_centre", "on|shown"}}},
        {{"set yg 4", "tick equal_margins"},
         {{"yg", four_locked}, {"inner", "on"}, {"sheet_centre", "off|hidden"}}},
        {{"tick turn", "tick equal_margins"}, {{"sheet_centre", "on|shown"}, {"xg", four_locked}}},
        {{"tick equal_margins", "untick equal_margins"},
         {{"xg", "=|enabled"}, {"left_margin", "enabled"}, {"inner", "off"}}},
        {{"tick equal_margins", "untick inner", "set job_desc x"},
         {{"inner", "off"}, {"equal_margins", "on"}}},
        {{"tick turn", "tick centre_page", "untick centre_page"},
         {{"sheet_centre", "off|hidden"}, {"turn", "on"}}},
        // A spacing field keeps a sheet set's margin when unlocked.
        {{"tick centre_page", "set left_margin 9", "untick centre_page"}, {{"left_margin", "=9|enabled"}}},
        {{"type rows 3"}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows 3", "tick auto_rotate", "type columns 4"}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows 3", "type columns 4", "clear rows", "clear columns"},
         {{"auto_rotate", "on|~Auto Rotate"}}},
        {{"type columns 0"}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows  "}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows x", "clear rows"}, {{"auto_rotate", "on|~Auto Rotate"}}},
        {{"press BevelButton1"},
         {{"sh_wd", "=475.00"}, {"sh_ht", "=320.00"}, {"prt_wd", "=450.00"}, {"prt_ht", "=310.00"}}},
        {{"press BevelButton1", "press BevelButton1"},
         {{"sh_wd", "=320.00"}, {"sh_ht", "=475.00"}, {"prt_wd", "=310.00"}, {"prt_ht", "=450.00"}}},
        {{"clear sh_ht", "set rows 2", "press BevelButton1"},
         {{"sh_wd", "="}, {"sh_ht", "=320.00"}, {"rows", "=2"}}},
    });
}

TEST_F(UpsWindow, SwitchPutsTheFocusIntoSheetWidth) {
    open();
    w->show();
    QApplication::setActiveWindow(w);
    // The focus starts in another field, so the check below shows that Switch itself moves it.
    field("job_desc")->setFocus();
    act("press BevelButton1");
    EXPECT_EQ(w->focusWidget(), ctl("sh_wd"));
    // 475.00 is the Custom sheet height, now exchanged into the width. Its whole text is selected,
    // so typing replaces it.
    EXPECT_EQ(field("sh_wd")->selectedText(), "475.00");
}

// A press on "Switch" or a box takes no focus from the field being typed in,
// so the field is not re-formatted: the texts are exchanged as they stand.
TEST_F(UpsWindow, SwitchExchangesTheTextsExactlyAsTyped) {
    open();
    show_active(w);
    // The whole text is selected and replaced by keystrokes, which leaves the raw "12" rather than
    // a formatted value.
    QTest::mouseClick(ctl("sh_wd"), Qt::LeftButton);
    field("sh_wd")->selectAll();
    QTest::keyClicks(ctl("sh_wd"), "12");
    // A real click on a box ticks it, yet the focus stays in sh_wd; the loop at the end ties this
    // to the buttons taking no click focus.
    QTest::mouseClick(ctl("centre_page"), Qt::LeftButton);
    EXPECT_TRUE(box("centre_page")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), ctl("sh_wd"));
    EXPECT_EQ(text("sh_wd"), "12");

    QTest::mouseClick(ctl("BevelButton1"), Qt::LeftButton);
    // The typed "12" crosses to the height unchanged, while the print area, never edited,
    // exchanges its formatted Custom values.
    EXPECT_EQ(text("sh_wd"), "475.00");
    EXPECT_EQ(text("sh_ht"), "12");
    EXPECT_EQ(text("prt_wd"), "450.00");
    EXPECT_EQ(text("prt_ht"), "310.00");

    // Every button and box of the window leaves the focus where it is.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        EXPECT_FALSE(b->focusPolicy() & Qt::ClickFocus) << b->objectName().toStdString();
}

// ---- imposition-mode and mark interlocks ----------------------------------------

TEST_F(UpsWindow, ImpositionModes) {
    // Work and Turn and Work and Tumble exclude each other and Centre Page. Either one forces
    // Duplex on and disables it, ticks the rotation box even over typed rows, and shows the sheet
    // centre mark and Fill Blanks. Turn also ticks Head, while Tumble unticks and disables it;
    // ticking Head unticks both modes. Unticking Duplex unticks and disables Flip Back. Unticking
    // Cut Marks unticks Inner, which stays off when the marks come back. Fill Blanks keeps its
    // tick while hidden.
    run_sequences({
        {{"tick centre_page", "tick turn"},
         {{"centre_page", "off"},
          {"inner", "off"},
          {"xg", "=|enabled"},
          {"yg", "=|enabled"},
          {"left_margin", "enabled"},
          {"bottom_margin", "enabled"},
          {"sheet_centre", "on|shown"}}},
        {{"set xg 5.00", "set left_margin 6.00", "tick inner", "tick turn"},
         {{"xg", "=5.00|enabled"}, {"left_margin", "=6.00"}, {"inner", "on"}}},
        {{"tick turn"},
         {{"auto_rotate", "on|enabled"},
          {"head", "on|enabled"},
          {"tumble", "off"},
          {"sheet_centre", "on|shown"},
          {"fill_blanks", "on|shown"},
          {"duplex", "on|disabled"},
          {"flip_back", "enabled"}}},
        {{"tick tumble"},
         {{"auto_rotate", "on|enabled"},
          {"head", "off|disabled"},
          {"turn", "off"},
          {"sheet_centre", "on|shown"},
          {"fill_blanks", "on|shown"},
          {"duplex", "on|disabled"}}},
        {{"tick turn", "tick tumble"},
         {{"turn", "off"},
          {"head", "off|disabled"},
          {"duplex", "on|disabled"},
          {"sheet_centre", "on|shown"},
          {"fill_blanks", "on|shown"}}},
        {{"tick tumble", "tick turn"},
         {{"tumble", "off"},
          {"head", "on|enabled"},
          {"duplex", "on|disabled"},
          {"sheet_centre", "on|shown"},
          {"fill_blanks", "on|shown"}}},
        {{"tick turn", "untick fill_blanks", "untick auto_rotate", "untick turn"},
         {{"head", "on|enabled"},
          {"auto_rotate", "on|enabled"},
          {"duplex", "on|enabled"},
          {"sheet_centre", "off|hidden"},
          {"fill_blanks", "off|hidden"}}},
        {{"tick tumble", "untick tumble"},
         {{"head", "off|enabled"},
          {"duplex", "on|enabled"},
          {"fill_blanks", "on|hidden"},
          {"sheet_centre", "off|hidden"}}},
        {{"tick turn", "untick fill_blanks", "untick turn", "tick tumble"}, {{"fill_blanks", "on|shown"}}},
        {{"type rows 3", "tick turn"}, {{"auto_rotate", "on|~Rotate"}}},
        {{"untick duplex", "tick turn"}, {{"duplex", "on|disabled"}, {"flip_back", "off|enabled"}}},
        {{"untick duplex", "tick turn", "untick turn"},
         {{"duplex", "on|enabled"}, {"flip_back", "off|enabled"}}},
        {{"tick flip_back", "untick duplex"}, {{"flip_back", "off|disabled"}}},
        {{"tick flip_back", "untick duplex", "tick duplex"}, {{"flip_back", "off|enabled"}}},
        {{"tick inner", "untick cut_marks"}, {{"inner", "off"}}},
        {{"tick inner", "untick cut_marks", "tick cut_marks"}, {{"inner", "off"}, {"cut_marks", "on"}}},
        {{"tick head"},
         {{"turn", "off"},
          {"tumble", "off"},
          {"duplex", "on|enabled"},
          {"auto_rotate", "on"},
          {"sheet_centre", "hidden"}}},
        {{"tick turn", "untick head"},
         {{"turn", "on"}, {"fill_blanks", "on|shown"}, {"duplex", "on|disabled"}}},
    });
}

// OPA and L Marks exclude each other and share the fourth label, captioned OPA Dia or Mark Length.
// Ticking OPA puts 2 mm, in the window's unit, into the white margin, while L Marks empties and
// disables it. A margin typed while OPA is on survives its unticking, as 3.5 does here.
TEST_F(UpsWindow, CornerMarkOptions) {
    run_sequences({
        {{"set w_margin 9", "tick opa"}, {{"w_margin", "=2.00|enabled"}, {"opalabel4", "~OPA Dia"}}},
        {{"tick opa", "tick lmark"},
         {{"opa", "off"}, {"opalabel4", "~Mark Length"}, {"w_margin", "=|disabled"}}},
        {{"tick lmark", "tick opa"},
         {{"lmark", "off"}, {"opalabel4", "~OPA Dia"}, {"w_margin", "=2.00|enabled"}}},
        {{"tick opa", "set w_margin 3.5", "untick opa"},
         {{"w_margin", "=3.5|enabled"}, {"opalabel4", "~OPA Dia"}}},
        {{"tick lmark", "untick lmark"}, {{"w_margin", "=2.00|enabled"}, {"opalabel4", "~OPA Dia"}}},
    });
    // The 2 mm margin in each unit: 2 / 25.4 = 0.079 in shows as 0.08, 2 × 72 / 25.4 = 5.669 pt as
    // 5.67, and 0.2 cm as 0.20. The typed 7 is replaced each time.
    for (const auto& [unit, expected] : {std::pair{"in", "0.08"}, {"pt", "5.67"}, {"cm", "0.20"}}) {
        // The unit is set before open(), and each unit gets a window of its own, closed and
        // flushed at the end of its pass.
        Module1::pref_unit = unit;
        open();
        act("set w_margin 7");
        act("tick opa");
        EXPECT_EQ(text("w_margin"), expected) << unit;
        w->close();
        flush_deletes();
    }
}

// The picker writes a CMYK string into the hidden colour field, Green being cyan plus yellow,
// while None is kept as the word.
TEST_F(UpsWindow, CutMarkColourChoice) {
    open();
    act("choose cut_color_picker None");
    EXPECT_EQ(text("cut_mark_color"), "None");
    act("choose cut_color_picker Green");
    EXPECT_EQ(text("cut_mark_color"), "1 0 1 0");
    bool seen = false;
    // The Custom choice opens a dialog during act(), so its answer is arranged first. Cancelling
    // it leaves black, "0 0 0 1", not the Green chosen before.
    answer_modal("Cancel", seen);
    act("choose cut_color_picker Custom");
    EXPECT_TRUE(seen);
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 1");
}

TEST_F(UpsWindow, JobLabelEditsTheDescription) {
    open();
    act("set job_desc [filename] (A)");
    bool seen = false;
    // The dialog opens while the label handles its press, so the answer is arranged beforehand.
    // The text area is set to "lost" before Cancel to show that a cancelled edit is thrown away.
    answer_modal("CANCEL", seen,
                 [](QWidget* d) { d->findChild<QPlainTextEdit*>("TextArea1")->setPlainText("lost"); });
    // The label reacts to a mouse press, so one is sent to it directly; the same event object is
    // sent again for the second opening.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(ctl("Label38"), &press);
    EXPECT_TRUE(seen);
    EXPECT_EQ(text("job_desc"), "[filename] (A)");

    seen = false;
    // OK copies the text area into the description field as typed, tags included.
    answer_modal("OK", seen, [](QWidget* d) {
        d->findChild<QPlainTextEdit*>("TextArea1")->setPlainText("[date] [page] (B)");
    });
    QApplication::sendEvent(ctl("Label38"), &press);
    EXPECT_TRUE(seen);
    EXPECT_EQ(text("job_desc"), "[date] [page] (B)");
}

TEST_F(UpsWindow, SettingsAreTakenFromTheControls) {
    // In cm, the Custom sheet width of 320 mm reads 32.00 and the print height of 450 mm reads
    // 45.00.
    Module1::pref_unit = "cm";
    open();
    // Typed values such as "4.5" and "-0.3" reach the settings as written, not re-formatted. Red
    // is magenta plus yellow, "0 1 1 0".
    for (const char* a : {"set xg 4.5", "tick lmark", "tick turn", "set job_desc [page] of [pageof]",
                          "choose cut_color_picker Red", "type rows 2", "set bleed_offset -0.3"})
        act(a);
    const auto s = w->settings();
    EXPECT_EQ(s.unit, "cm");
    EXPECT_EQ(s.sh_wd, "32.00");
    EXPECT_EQ(s.prt_ht, "45.00");
    EXPECT_EQ(s.xg, "4.5");
    EXPECT_EQ(s.rows, "2");
    EXPECT_EQ(s.bleed_offset, "-0.3");
    EXPECT_EQ(s.cut_mark_color, "0 1 1 0");
    EXPECT_EQ(s.job_desc, "[page] of [pageof]");
    EXPECT_EQ(s.job_desc_size, "10");
    // 0.40 is the 4 mm OPA diameter in cm; the white margin is empty because L Marks is ticked.
    EXPECT_EQ(s.opa_dia, "0.40");
    EXPECT_EQ(s.w_margin, "");
    // Turn ticked Head, Fill Blanks, Duplex and the sheet centre mark along with it. It ticked the
    // rotation box too, but the rows typed after it unticked it again.
    EXPECT_TRUE(s.lmark && s.turn && s.head && s.fill_blanks && s.duplex && s.cut_marks && s.sheet_centre);
    EXPECT_FALSE(s.opa || s.tumble || s.auto_rotate || s.inner || s.centre_page); // rows typed last
}

} // namespace
} // namespace ups_window_test
