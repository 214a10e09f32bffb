// The single-copy window's option interlocks, offscreen: sequences of user
// actions on a freshly opened window and the state they leave.
#include "single_copy_window_fixture.h"

#include <QMouseEvent>
#include <QPlainTextEdit>

namespace single_window_test {
namespace {

// Each sequence is typed into fields that already hold text, so an expected empty field proves the
// tick emptied it. Ticking either option empties and disables xg, yg, left_margin and
// bottom_margin and ticks Inner; only Center Individual page ticks and shows sheet_centre. Ticking
// one of the pair unticks the other and enables the fields again. Inner is ticked by Equal Margins
// only when cut marks are on and the layout is empty, but whether it is enabled never changes.
TEST_F(SingleCopyWindow, CentrePageAndEqualMargins) {
    // Puts the four field entries (xg 3, yg 4, left_margin 5, bottom_margin 6) before the given
    // actions and returns the joined list.
    const auto with_fields = [&](std::vector<std::string> then) {
        std::vector<std::string> all = {"set xg 3", "set yg 4", "set left_margin 5", "set bottom_margin 6"};
        all.insert(all.end(), then.begin(), then.end());
        return all;
    };
    // An expected state: an empty text ("=" with nothing after it) on a disabled control.
    const std::string locked = "=|disabled";
    // Each entry pairs a list of actions with the states expected afterwards. When a tick is
    // undone the gutters come back empty, but a margin typed while locked keeps its text:
    // left_margin 7 survives and xg 2 does not.
    run_sequences({
        // Ticking either empties and locks the four fields and ticks Inner;
        // Center Individual page also ticks Sheet Centre Mark.
        {with_fields({"tick centre_page"}),
         {{"xg", locked},
          {"yg", locked},
          {"left_margin", locked},
          {"bottom_margin", locked},
          {"inner", "on|enabled"},
          {"sheet_centre", "on|enabled|shown"},
          {"equal_margins", "off"}}},
        {with_fields({"tick equal_margins"}),
         {{"xg", locked},
          {"bottom_margin", locked},
          {"inner", "on"},
          {"sheet_centre", "off"},
          {"centre_page", "off"}}},
        // Unticking empties the gutters again, unlocks all four and keeps the
        // margins' texts; typed after ticking, a margin survives.
        {{"tick centre_page", "set left_margin 7", "set xg 2", "untick centre_page"},
         {{"xg", "=|enabled"},
          {"yg", "=|enabled"},
          {"left_margin", "=7|enabled"},
          {"bottom_margin", "=|enabled"},
          {"inner", "off"},
          {"sheet_centre", "off"}}},
        {{"tick equal_margins", "set bottom_margin 8", "tick sheet_centre", "untick equal_margins"},
         {{"xg", "=|enabled"}, {"bottom_margin", "=8|enabled"}, {"inner", "off"}, {"sheet_centre", "on"}}},
        // One over the other: the nested unticking enables the fields again.
        {with_fields({"tick equal_margins", "tick centre_page"}),
         {{"equal_margins", "off"},
          {"centre_page", "on"},
          {"xg", "=|enabled"},
          {"left_margin", "=|enabled"},
          {"inner", "on"},
          {"sheet_centre", "on"}}},
        {with_fields({"tick centre_page", "tick equal_margins"}),
         {{"centre_page", "off"},
          {"equal_margins", "on"},
          {"yg", "=|enabled"},
          {"bottom_margin", "=|enabled"},
          {"inner", "off"},
          {"sheet_centre", "off"}}},
        // Sheet Centre Mark follows Center Individual page whatever it was.
        {{"tick sheet_centre", "tick centre_page", "untick centre_page"}, {{"sheet_centre", "off"}}},
        {{"tick centre_page", "untick sheet_centre"}, {{"sheet_centre", "off"}, {"centre_page", "on"}}},
        // Inner's tick changes, its lock does not.
        {{"untick cut_marks", "tick equal_margins"}, {{"inner", "on|disabled"}}},
        {{"untick cut_marks", "tick centre_page", "untick centre_page"}, {{"inner", "off|disabled"}}},
        {{"type layout M", "tick centre_page"}, {{"inner", "on|disabled"}}},
        {{"type layout M", "tick centre_page", "untick centre_page"}, {{"inner", "off|disabled"}}},
        {{"type layout M", "tick centre_page", "tick equal_margins"}, {{"inner", "off|disabled"}}},
    });
}

// Any text in rows or columns unticks auto_rotate and relabels it "Rotate". That includes two
// spaces, "0" and "x". Only when both counts are empty again is it ticked and labelled "Auto
// Rotate". Each change of a count also resets a tick the user set, so rows 3 then columns 2 then
// clearing rows still reads off, because columns still holds text.
TEST_F(SingleCopyWindow, CountsSetTheRotationBox) {
    run_sequences({
        {{"type rows 3"}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows 3", "clear rows"}, {{"auto_rotate", "on|~Auto Rotate"}}},
        {{"type columns  "}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type columns 0"}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows x"}, {{"auto_rotate", "off|~Rotate"}}},
        // Every change of either count resets the tick.
        {{"type rows 3", "tick auto_rotate", "type columns 4"}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows 3", "tick auto_rotate"}, {{"auto_rotate", "on|~Rotate"}}},
        {{"type rows 3", "type columns 2", "clear rows"}, {{"auto_rotate", "off|~Rotate"}}},
        {{"type rows 3", "type columns 2", "clear rows", "clear columns"},
         {{"auto_rotate", "on|~Auto Rotate"}}},
        {{"untick auto_rotate"}, {{"auto_rotate", "off|~Auto Rotate"}}},
    });
}

// The switch swaps width with height for both the sheet and the print area. Rows, bleed and the
// chosen set name stay as they were.
TEST_F(SingleCopyWindow, SwitchExchangesSheetAndPrintSizes) {
    // Defines one named sheet set, SRA3, as "key:value" lines in millimetres, with 320 × 450 paper
    // and a 310 × 440 print area.
    sheet_sets({{"SRA3", "pref_unit:mm\nsh_wd:320\nsh_ht:450\nprt_wd:310\nprt_ht:440"}});
    open();
    act("set rows 2");
    act("set bleed 3");
    // After a swap the widths read 450.00 and 440.00, written with two decimals, and the focus
    // moves to sh_wd with its whole text selected.
    act("press BevelButton1");
    expect_state("sh_wd", "=450.00", "switch");
    expect_state("sh_ht", "=320.00", "switch");
    expect_state("prt_wd", "=440.00", "switch");
    expect_state("prt_ht", "=310.00", "switch");
    expect_state("rows", "=2", "switch");
    expect_state("bleed", "=3", "switch");
    EXPECT_EQ(ctl<QComboBox>("set_names")->currentText(), "SRA3");
    EXPECT_EQ(w->focusWidget(), ctl("sh_wd"));
    EXPECT_EQ(field("sh_wd")->selectedText(), "450.00");
    // A second press restores the first order, so the swap is its own inverse.
    act("press BevelButton1");
    expect_state("sh_wd", "=320.00", "switched back");
    expect_state("prt_ht", "=440.00", "switched back");

    // Texts change places as they stand: empty, words and units too.
    act("clear prt_wd");
    act("set prt_ht max");
    act("press BevelButton1");
    expect_state("prt_wd", "=max", "as they stand");
    expect_state("prt_ht", "=", "as they stand");
}

// By default duplex and cut_stack are ticked and flip_back is off but enabled. Unticking duplex
// unticks and disables flip_back and leaves cut_stack as it was. Ticking duplex again enables
// flip_back without ticking it and ticks cut_stack, even one the user had unticked. Ticking
// cut_stack leaves a ticked flip_back alone.
TEST_F(SingleCopyWindow, DuplexFlipBackAndCutAndStack) {
    run_sequences({
        {{"tick flip_back", "untick duplex"},
         {{"flip_back", "off|disabled"}, {"cut_stack", "on|enabled"}, {"duplex", "off"}}},
        {{"tick flip_back", "untick duplex", "tick duplex"},
         {{"flip_back", "off|enabled"}, {"cut_stack", "on"}}},
        {{"untick cut_stack", "untick duplex"}, {{"cut_stack", "off|enabled"}}},
        {{"untick cut_stack", "untick duplex", "tick duplex"}, {{"cut_stack", "on|enabled"}}},
        {{"untick cut_stack"},
         {{"cut_stack", "off|enabled"}, {"duplex", "on"}, {"flip_back", "off|enabled"}}},
        {{"tick flip_back", "tick cut_stack"}, {{"flip_back", "on"}}},
    });
}

// Any layout text, even spaces, ticks and disables Inner. Clearing it unticks and enables Inner
// again, even if Inner was ticked before. Unticking cut_marks unticks and disables Inner. Ticking
// it back restores "off|enabled" with an empty layout and "on|disabled" with layout text. While
// cut marks are off, layout text and clearing it leave Inner off and disabled. The last case shows
// the fold, bleed and colour controls stay enabled throughout.
TEST_F(SingleCopyWindow, CutMarksAndManualLayoutLockInner) {
    run_sequences({
        {{"type layout x"}, {{"inner", "on|disabled"}}},
        {{"type layout x", "clear layout"}, {{"inner", "off|enabled"}}},
        {{"tick inner", "type layout x", "clear layout"}, {{"inner", "off|enabled"}}},
        {{"type layout  "}, {{"inner", "on|disabled"}}},
        {{"tick inner", "untick cut_marks"}, {{"inner", "off|disabled"}}},
        {{"tick inner", "untick cut_marks", "tick cut_marks"}, {{"inner", "off|enabled"}}},
        {{"type layout x", "untick cut_marks"}, {{"inner", "off|disabled"}}},
        {{"type layout x", "untick cut_marks", "tick cut_marks"}, {{"inner", "on|disabled"}}},
        {{"untick cut_marks", "type layout ab"}, {{"inner", "off|disabled"}}},
        {{"untick cut_marks", "type layout ab", "clear layout"}, {{"inner", "off|disabled"}}},
        // The lock leaves the other mark controls alone.
        {{"type layout x", "untick cut_marks"},
         {{"fold_h", "=0|enabled"},
          {"bleed_length", "=1.00|enabled"},
          {"bleed_offset", "enabled"},
          {"cut_color_picker", "enabled"}}},
    });
}

// Ticking opa unticks lmark, sets w_margin to 2.00 over any typed value and labels opalabel4 "OPA
// Dia". Ticking lmark unticks opa, empties and disables w_margin and labels it "Mark Length". A
// value typed while opa stays ticked survives unticking opa, but is replaced by 2.00 when opa is
// ticked again.
TEST_F(SingleCopyWindow, OpaAndLMarksExcludeEachOther) {
    run_sequences({
        {{"set w_margin 9", "tick opa"},
         {{"w_margin", "=2.00|enabled"}, {"opalabel4", "~OPA Dia"}, {"lmark", "off"}}},
        {{"tick opa", "tick lmark"},
         {{"opa", "off"}, {"opalabel4", "~Mark Length"}, {"w_margin", "=|disabled"}}},
        {{"tick lmark", "tick opa"},
         {{"lmark", "off"}, {"opalabel4", "~OPA Dia"}, {"w_margin", "=2.00|enabled"}}},
        {{"tick opa", "set w_margin 3.5", "untick opa"},
         {{"w_margin", "=3.5|enabled"}, {"opalabel4", "~OPA Dia"}}},
        {{"tick lmark", "untick lmark"}, {{"w_margin", "=2.00|enabled"}, {"opalabel4", "~OPA Dia"}}},
        {{"tick opa", "set w_margin 3.5", "untick opa", "tick opa"}, {{"w_margin", "=2.00"}}},
    });
    // Each expected text is 2 mm written in that unit to two places: 2/25.4 in gives 0.08, 2 ×
    // 72/25.4 pt gives 5.67, and 0.2 cm gives 0.20. Unticking lmark restores the same converted
    // value.
    for (const auto& [unit, expected] : {std::pair{"in", "0.08"}, {"pt", "5.67"}, {"cm", "0.20"}}) {
        // The unit is a global read when the window opens, so it must be set before open(), and
        // each pass closes the window before the next one.
        Module1::pref_unit = unit;
        open();
        act("set w_margin 7");
        act("tick opa");
        EXPECT_EQ(text("w_margin"), expected) << unit;
        act("tick lmark");
        act("untick lmark");
        EXPECT_EQ(text("w_margin"), expected) << unit;
        close();
    }
}

// The picker writes the colour into cut_mark_color as text. "None" stays a word, and Magenta
// becomes the CMYK string "0 1 0 0".
TEST_F(SingleCopyWindow, CutMarkColourChoice) {
    open();
    act("choose cut_color_picker None");
    EXPECT_EQ(text("cut_mark_color"), "None");
    act("choose cut_color_picker Magenta");
    EXPECT_EQ(text("cut_mark_color"), "0 1 0 0");
    // Cancelling the custom colour before any was confirmed gives black.
    bool seen = false;
    // Sets up a reply of Cancel to the next modal dialog and sets seen when that dialog appears,
    // so the test can prove a dialog opened.
    answer_modal("Cancel", seen);
    act("choose cut_color_picker Custom");
    EXPECT_TRUE(seen);
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 1");
}

TEST_F(SingleCopyWindow, JobLabelEditsTheDescription) {
    open();
    // One left-button press at (5, 5) is built once and sent to Label40 twice, and each send opens
    // the description dialog.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // An empty description opens an empty text; CANCEL keeps the field.
    bool seen = false;
    QString shown = "?";
    // Records what TextArea1 showed on opening and then overwrites it. The field's later text
    // tells whether the dialog's text was taken back: with CANCEL the word "lost" must not appear.
    answer_modal("CANCEL", seen, [&](QWidget* d) {
        auto* area = d->findChild<QPlainTextEdit*>("TextArea1");
        shown = area->toPlainText();
        area->setPlainText("lost");
    });
    QApplication::sendEvent(ctl("Label40"), &press);
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(text("job_desc"), "");

    act("set job_desc [filename] (A)");
    seen = false;
    // With OK the edited text replaces job_desc, and the dialog opens showing the description that
    // was there before.
    answer_modal("OK", seen, [&](QWidget* d) {
        auto* area = d->findChild<QPlainTextEdit*>("TextArea1");
        shown = area->toPlainText();
        area->setPlainText("[stack] [pageof]");
    });
    QApplication::sendEvent(ctl("Label40"), &press);
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, "[filename] (A)");
    EXPECT_EQ(text("job_desc"), "[stack] [pageof]");
    // Typing in the description changes nothing else.
    act("type job_desc x");
    // job_desc_size keeps 10 after typing, so editing the description does not touch the text
    // size.
    expect_state("job_desc_size", "=10", "typed");
}

} // namespace
} // namespace single_window_test
