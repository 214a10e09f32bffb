// The multiple-copies window, offscreen: opening state, layout, captions,
// sheet sets and the settings the controls hand to the engine.
#include "ups_window_fixture.h"

namespace ups_window_test {
namespace {

// ---- opening ---------------------------------------------------------------------

TEST_F(UpsWindow, OpensWithCustomValuesInEachUnit) {
    // One row per preference unit: the Custom sheet and print size, the cut-mark length shared by
    // bleed_length and bleed_offset, then the OPA diameter and the side, top and white margins.
    struct row {
        const char* unit;
        const char *sw, *sh, *pw, *ph, *mark; // "Custom" values
        const char *dia, *side, *top, *white; // corner-mark fields
    };
    // The mm row holds the base lengths, and the others are converted and shown to two places. For
    // example, 320 mm / 25.4 = 12.598 in shows as 12.60, 320 × 72 / 25.4 = 907.087 pt as 907.09,
    // and a 1 mm mark as 0.04 in, 0.10 cm or 2.83 pt.
    const row table[] = {
        {"mm", "320.00", "475.00", "310.00", "450.00", "1.00", "4.00", "3.00", "12.50", "2.00"},
        {"in", "12.60", "18.70", "12.20", "17.72", "0.04", "0.16", "0.12", "0.49", "0.08"},
        {"cm", "32.00", "47.50", "31.00", "45.00", "0.10", "0.40", "0.30", "1.25", "0.20"},
        {"pt", "907.09", "1346.46", "878.74", "1275.59", "2.83", "11.34", "8.50", "35.43", "5.67"},
    };
    for (const row& r : table) {
        // The unit is set before open(), and each pass opens a new window after the previous one
        // was closed and flushed.
        Module1::pref_unit = r.unit;
        open();
        const std::string u = r.unit;
        EXPECT_EQ(w->windowTitle(), "MULTIPLE COPIES");
        // The title and the 900 × 600 body do not depend on the unit.
        EXPECT_EQ(window_test::body_of(w)->size(), QSize(900, 600));
        EXPECT_EQ(ctl<QComboBox>("set_names")->currentText(), "Custom") << u;
        // Counts, gutters, margins and the job description open empty. The bleed shows 0.00, while
        // the fold counts show 0 and the description size 10 without decimals, even in mm. The
        // colour field holds the CMYK of black, matching the picker's Black.
        const std::pair<const char*, std::string> texts[] = {{"sh_wd", r.sw},
                                                             {"sh_ht", r.sh},
                                                             {"prt_wd", r.pw},
                                                             {"prt_ht", r.ph},
                                                             {"bleed", "0.00"},
                                                             {"bleed_length", r.mark},
                                                             {"bleed_offset", r.mark},
                                                             {"rows", ""},
                                                             {"columns", ""},
                                                             {"xg", ""},
                                                             {"yg", ""},
                                                             {"left_margin", ""},
                                                             {"bottom_margin", ""},
                                                             {"fold_h", "0"},
                                                             {"fold_v", "0"},
                                                             {"job_desc", ""},
                                                             {"job_desc_size", "10"},
                                                             {"opa_dia", r.dia},
                                                             {"s_margin", r.side},
                                                             {"t_margin", r.top},
                                                             {"w_margin", r.white},
                                                             {"cut_mark_color", "0 0 0 1"},
                                                             {"pdf_file", ""}};
        for (const auto& [name, expected] : texts) EXPECT_EQ(text(name), expected) << u << " " << name;
        EXPECT_EQ(ctl<QComboBox>("cut_color_picker")->currentText(), "Black");
        // Unit labels are indexed from 0 to 10, with index 6 left out of this check; the count
        // below finds exactly ten children named unit_label.
        for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10})
            EXPECT_EQ(w->unit_label(i)->text().toStdString(), u) << i;
        EXPECT_EQ(w->findChildren<QLabel*>("unit_label").size(), 10);
        for (const char* name : {"cut_marks", "duplex", "auto_rotate"})
            EXPECT_TRUE(box(name)->isChecked()) << name;
        for (const char* name : {"inner", "centre_page", "equal_margins", "flip_back", "head", "sheet_centre",
                                 "turn", "tumble", "fill_blanks", "opa", "lmark"})
            EXPECT_FALSE(box(name)->isChecked()) << name;
        expect_state("auto_rotate", "~Auto Rotate", u);
        expect_state("opalabel4", "~OPA Dia", u);
        // The sheet centre mark and Fill Blanks stay hidden until a mode shows them, and the
        // progress bar is hidden at opening too.
        for (const char* name : {"sheet_centre", "fill_blanks", "progress", "cut_mark_color"})
            expect_state(name, "hidden", u);
        expect_state("flip_back", "shown|enabled", u);
        expect_state("head", "shown|enabled", u);
        // The file name field is disabled, so the user cannot type into it.
        expect_state("pdf_file", "disabled", u);
        expect_state("action_button", "~Impose Pages", u);
        w->close();
        flush_deletes();
    }
}

TEST_F(UpsWindow, ControlsSitAtTheirPlacesInTabOrder) {
    open();
    w->show();
    QCoreApplication::processEvents();
    // Rectangles are taken in the coordinates of the window body, so the frame and title bar add
    // nothing.
    const auto window_rect = [&](const char* name) {
        QWidget* c = ctl(name);
        return QRect(c->mapTo(window_test::body_of(w), QPoint(0, 0)), c->size());
    };
    EXPECT_EQ(window_rect("TabPanel1"), QRect(50, 29, 800, 525));
    EXPECT_EQ(window_rect("help_button"), QRect(800, 29, 50, 20));
    // The run's controls stand right of the corner marks, which are as wide
    // as a length needs; the action button keeps its right edge.
    const QRect action = window_rect("action_button");
    // Only the right edge at 647, the top at 452 and the height of 78 are fixed. The left edge may
    // lie anywhere from x 252 to 40 pixels past the right of the OPA diameter field, whose width
    // follows the font.
    EXPECT_EQ(QRect(action.right(), action.top(), 0, action.height()), QRect(647, 452, 0, 78));
    EXPECT_GE(action.left(), 252);
    EXPECT_LE(action.left(), window_rect("opa_dia").right() + 40);
    EXPECT_EQ(window_rect("pdf_file").top(), 420);
    EXPECT_EQ(window_rect("pdf_file").width(), 299);
    EXPECT_EQ(window_rect("job_desc").topLeft().y(), 285);
    EXPECT_EQ(window_rect("job_desc").width(), 315);
    EXPECT_EQ(window_rect("sh_wd").top(), 147);
    EXPECT_GE(window_rect("opa_dia").width(), 40);
    EXPECT_EQ(window_rect("fold_h").width(), 33);
    EXPECT_TRUE(action.contains(window_rect("progress")));
    // Controls from each corner of the layout must fit inside the tab panel at 50, 29, sized 800 ×
    // 525.
    for (const char* name : {"sh_wd", "w_margin", "Canvas1", "fill_blanks", "job_desc_size", "equal_margins"})
        EXPECT_TRUE(QRect(50, 29, 800, 525).contains(window_rect(name))) << name;

    // Expected Tab order through the size, bleed, fold, mark, count and spacing fields.
    const char* order[] = {"sh_wd",   "sh_ht",  "prt_wd",       "prt_ht",       "bleed",
                           "fold_h",  "fold_v", "bleed_length", "bleed_offset", "rows",
                           "columns", "xg",     "yg",           "left_margin",  "bottom_margin"};
    QWidget* at = ctl("sh_wd");
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // Widgets without Tab focus are stepped over, so each pass lands on the next field that
        // Tab reaches.
        do at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !(at->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(at->objectName().toStdString(), order[i]);
    }
}

// Whatever the fonts and the style, every control must be inside its panel,
// no two may cover each other, and each unit label must follow its fields.
TEST_F(UpsWindow, ControlsLieInsideThePanelWithoutOverlapping) {
    open();
    w->show();
    QCoreApplication::processEvents();
    const auto window_rect = [&](QWidget* c) {
        return QRect(c->mapTo(window_test::body_of(w), QPoint(0, 0)), c->size());
    };
    // The panel's first page holds the controls as its direct children.
    QWidget* page = ctl<QTabWidget>("TabPanel1")->widget(0);
    const QRect page_rect = window_rect(page);
    EXPECT_TRUE(w->rect().contains(window_rect(ctl("help_button"))));

    // The colour holder is never shown; the progress bar lies inside the
    // action button by design.
    std::vector<QWidget*> controls;
    // Only direct children are taken, so widgets inside another control are not compared against
    // it.
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->objectName() != "cut_mark_color" && c->objectName() != "progress") controls.push_back(c);
    // More than 60 controls must be found, so a wrong or empty page cannot pass the checks
    // vacuously.
    ASSERT_GT(controls.size(), 60u);
    // Names a control in failure messages: its object name, or else a label's text.
    const auto id = [](QWidget* c) {
        if (!c->objectName().isEmpty()) return c->objectName().toStdString();
        const auto* l = qobject_cast<QLabel*>(c);
        return l ? "label " + l->text().toStdString() : std::string("?");
    };
    // Each pair is compared once, with b starting after a, and every rectangle must also lie
    // inside the page.
    for (std::size_t a = 0; a < controls.size(); ++a) {
        const QRect ra = window_rect(controls[a]);
        EXPECT_TRUE(page_rect.contains(ra)) << id(controls[a]);
        for (std::size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(ra.intersects(window_rect(controls[b])))
                << id(controls[a]) << " overlaps " << id(controls[b]);
    }
    EXPECT_TRUE(window_rect(ctl("action_button")).contains(window_rect(ctl("progress"))));

    // Each unit label stands level with its fields, right after the first one.
    const std::pair<int, const char*> units[] = {
        {0, "sh_wd"},       {1, "prt_wd"},   {2, "bleed"},    {3, "bleed_length"}, {4, "xg"},
        {5, "left_margin"}, {7, "s_margin"}, {8, "t_margin"}, {9, "w_margin"},     {10, "opa_dia"}};
    for (const auto& [index, field_name] : units) {
        const QRect label = window_rect(w->unit_label(index));
        const QRect field = window_rect(ctl(field_name));
        // The label's top must equal the field's top, and its left edge must come after the
        // field's right edge by fewer than 10 pixels.
        EXPECT_EQ(label.top(), field.top()) << index;
        EXPECT_GT(label.left(), field.right()) << index;
        EXPECT_LT(label.left() - field.right(), 10) << index;
    }
}

// A control whose name is no setting would be dropped silently on the way to
// the engine; a setting control left out of the list would never reach it.
TEST_F(UpsWindow, EverySettingControlIsAKnownSetting) {
    // Checks both directions between the controls handed to the engine and the names that
    // is_job_setting accepts.
    open();
    const std::vector<QWidget*> handed = w->setting_controls();
    using tessarin::multiple_copies::is_job_setting;
    for (QWidget* c : handed)
        EXPECT_TRUE(is_job_setting(c->objectName().toStdString())) << c->objectName().toStdString();
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // Only line edits and check boxes must be handed on; other controls bearing a setting name
        // are not checked here.
        if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QCheckBox*>(c)) continue;
        if (is_job_setting(c->objectName().toStdString())) {
            EXPECT_NE(std::find(handed.begin(), handed.end(), c), handed.end())
                << c->objectName().toStdString();
        }
    }
}

TEST_F(UpsWindow, CaptionsAndLabels) {
    open();
    // The panel has a single tab, captioned like the window title.
    EXPECT_EQ(ctl<QTabWidget>("TabPanel1")->count(), 1);
    EXPECT_EQ(ctl<QTabWidget>("TabPanel1")->tabText(0), "MULTIPLE COPIES");
    // A doubled ampersand shows as one and makes no shortcut.
    const std::pair<const char*, const char*> buttons[] = {{"help_button", "HELP"},
                                                           {"BevelButton1", "Switch"},
                                                           {"centre_page", "Center Individual page"},
                                                           {"equal_margins", "Equal Margins"},
                                                           {"sheet_centre", "Sheet Centre Mark"},
                                                           {"flip_back", "Flip Back Side"},
                                                           {"head", "Head-Head"},
                                                           {"duplex", "Duplex"},
                                                           {"cut_marks", "Cut Marks"},
                                                           {"inner", "Inner"},
                                                           {"turn", "Work && Turn"},
                                                           {"tumble", "Work && Tumble"},
                                                           {"fill_blanks", "Fill Blanks"},
                                                           {"opa", "OPA"},
                                                           {"lmark", "L Marks"},
                                                           {"action_button", "Impose Pages"}};
    // text() returns the caption as stored, so a doubled ampersand is compared doubled here.
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(ctl<QAbstractButton>(name)->text().toStdString(), caption) << name;
    expect_state("Label38", "~Job", "open");

    QStringList shown;
    // All label texts are gathered, so each expected text needs only to appear somewhere; Sheet
    // Size alone must appear twice.
    for (QLabel* l : w->findChildren<QLabel*>()) shown << l->text();
    for (const char* text : {"Sheet Size",
                             "Print Size",
                             "Bleed",
                             "Folds H",
                             "V",
                             "Cut Mark",
                             "offset",
                             "Cut Mark Color",
                             "Rows",
                             "Cols",
                             "Gutter X",
                             "Y",
                             "Margin Left",
                             "Bottom",
                             "Leave blank to maximize",
                             "Leave blank to centre",
                             "[filename], [page], [pageof], [date] for substitution",
                             "OPA Dia",
                             "Side Margin",
                             "Top Margin",
                             "White Margin",
                             "PDF Filename",
                             "Drop pdf files into the above button or Click the button to select pdf files"})
        EXPECT_TRUE(shown.contains(text)) << text;
    EXPECT_EQ(shown.count("Sheet Size"), 2);
}

// A set's record has one line per value, as "set:key:value". The first set given is selected at
// opening, and its values are converted from inches.
TEST_F(UpsWindow, OpensWithTheFirstSheetSetAndFallsBackToCustom) {
    Module1::default_group_name = {"SRA3 in", "Small"};
    Module1::default_group_val = {
        "SRA3 in:type:sheet\nSRA3 in:pref_unit:in\nSRA3 in:sh_wd:12.6\nSRA3 in:sh_ht:17.72\n"
        "SRA3 in:prt_wd:12\nSRA3 in:prt_ht:17\nSRA3 in:bleed:0.12\nSRA3 in:bleed_length:0.2\n"
        "SRA3 in:bleed_offset:-0.1\nSRA3 in:cut_mark_color:Red\nSRA3 in:pl_wd:20",
        "Small:pref_unit:mm\nSmall:sh_wd:100"};
    open();
    // Custom and the two sets make three entries.
    EXPECT_EQ(ctl<QComboBox>("set_names")->count(), 3);
    EXPECT_EQ(ctl<QComboBox>("set_names")->currentText(), "SRA3 in");
    // Inches become millimetres: 12.6 × 25.4 = 320.04, 17.72 × 25.4 = 450.088 → 450.09, 0.12 ×
    // 25.4 = 3.048 → 3.05, and -0.1 → -2.54. The type and pl_wd lines do not stop the record.
    EXPECT_EQ(text("sh_wd"), "320.04");
    EXPECT_EQ(text("sh_ht"), "450.09");
    EXPECT_EQ(text("prt_wd"), "304.80");
    EXPECT_EQ(text("prt_ht"), "431.80");
    EXPECT_EQ(text("bleed"), "3.05");
    EXPECT_EQ(text("bleed_length"), "5.08");
    EXPECT_EQ(text("bleed_offset"), "-2.54");
    // The colour name Red is set in the picker and written as magenta plus yellow.
    EXPECT_EQ(ctl<QComboBox>("cut_color_picker")->currentText(), "Red");
    EXPECT_EQ(text("cut_mark_color"), "0 1 1 0");

    // Choosing Custom brings back the built-in mm values, the mark offset of 1.00 and black.
    act("choose set_names Custom");
    EXPECT_EQ(text("sh_wd"), "320.00");
    EXPECT_EQ(text("prt_wd"), "310.00");
    EXPECT_EQ(text("bleed"), "0.00");
    EXPECT_EQ(text("bleed_offset"), "1.00");
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 1");

    // Values already held run no handler: empty counts stay empty, so a
    // rotation box the user unticked stays unticked; the row already
    // selected, selected again by code, applies nothing again.
    act("untick auto_rotate");
    act("set sh_ht 111");
    // Small gives only a sheet width in mm, shown as 100.00, so the typed height stays.
    act("choose set_names Small");
    EXPECT_EQ(text("sh_wd"), "100.00");
    EXPECT_EQ(text("sh_ht"), "111");
    EXPECT_FALSE(box("auto_rotate")->isChecked());
    act("set sh_wd 222");
    act("choose set_names Small");
    EXPECT_EQ(text("sh_wd"), "222");
}

TEST_F(UpsWindow, AppliesSheetSetRecords) {
    // "Base" sets every field; the case's set "Pick" is then chosen.
    Module1::default_group_name = {"Base", "Pick"};
    struct row {
        const char* unit;
        const char* record; // lines of "Pick", without the name
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // The cases in order. Millimetres are shown in inches (210 / 25.4 = 8.27). Inches are laid
    // over mm, and fields Pick leaves out keep Base's values. An empty value in a known unit
    // empties the field, an unknown unit turns values to 0, and an empty value with no unit line
    // also becomes 0. Keys match in any case, with cm times 10. A leading number is read, and none
    // gives 0.00. Extra fields and other keys are passed over. Cyan is 1 0 0 0, while the unknown
    // Mauve keeps Base's yellow.
    const row table[] = {
        {"in", "pref_unit:mm\nsh_wd:210.00\nsh_ht:297.00", {{"sh_wd", "=8.27"}, {"sh_ht", "=11.69"}}},
        {"mm", "pref_unit:in\nsh_wd:12.6", {{"sh_wd", "=320.04"}, {"sh_ht", "=500.00"}}},
        {"mm", "pref_unit:mm\nprt_wd:", {{"prt_wd", "="}}},
        {"mm", "pref_unit:xx\nprt_wd:100\nbleed:2", {{"prt_wd", "=0"}, {"bleed", "=0"}}},
        {"mm", "sh_wd:5\nprt_wd:", {{"sh_wd", "=5.00"}, {"prt_wd", "=0"}}},
        {"mm",
         "pref_unit:mm\nleft_margin:10\nbottom_margin:",
         {{"left_margin", "=10.00"}, {"bottom_margin", "="}}},
        {"mm", "pref_unit:mm\nsh_wd:300", {{"bleed", "=3.00"}, {"bleed_length", "=2.00"}}},
        {"mm",
         "pref_unit:cm\nSH_WD:30\nBleed_Offset:-0.5",
         {{"sh_wd", "=300.00"}, {"bleed_offset", "=-5.00"}}},
        {"mm", "pref_unit:mm\nsh_wd:12abc\nprt_ht:abc", {{"sh_wd", "=12.00"}, {"prt_ht", "=0.00"}}},
        {"mm",
         "pref_unit:mm\nsh_wd:400:extra\ntype:sheet\npl_wd:20",
         {{"sh_wd", "=400.00"}, {"sh_ht", "=500.00"}}},
        {"mm", "cut_mark_color:Cyan", {{"cut_mark_color", "=1 0 0 0"}}},
        {"mm", "cut_mark_color:Mauve", {{"cut_mark_color", "=0 0 1 0"}}},
    };
    for (const row& r : table) {
        Module1::pref_unit = r.unit;
        std::string pick;
        std::istringstream lines(r.record);
        // Pick's lines end in CR-LF while Base's end in LF alone, so both endings are read.
        for (std::string line; std::getline(lines, line);) pick += "Pick:" + line + "\r\n";
        pick += "Base:sh_ht:1"; // another set's line is passed over
        Module1::default_group_val = {
            "Base:pref_unit:mm\nBase:sh_wd:500\nBase:sh_ht:500\nBase:prt_wd:400\nBase:prt_ht:400\n"
            "Base:bleed:3\nBase:bleed_length:2\nBase:bleed_offset:2\nBase:left_margin:7\n"
            "Base:cut_mark_color:yellow",
            pick};
        open();
        // Rows are typed first, so the pick has counts to empty and a rotation box to restore.
        act("type rows 3");
        act("choose set_names Pick");
        for (const auto& [name, tokens] : r.expected)
            expect_state(name, tokens, std::string(r.unit) + " " + r.record);
        // Every pick empties the counts and puts the focus into the sheet width.
        expect_state("rows", "=", r.record);
        expect_state("auto_rotate", "on|~Auto Rotate", r.record);
        // With the focus and a full selection in sh_wd, the next keystrokes replace the width.
        EXPECT_EQ(w->focusWidget(), ctl("sh_wd")) << r.record;
        EXPECT_EQ(field("sh_wd")->selectedText(), field("sh_wd")->text()) << r.record;
        w->close();
        flush_deletes();
    }
}

TEST_F(UpsWindow, SheetSetNamedCustomOrDeletedMeanwhile) {
    // A set named CUSTOM in capitals is given first, so it is the one selected at opening.
    Module1::default_group_name = {"CUSTOM", "Gone"};
    Module1::default_group_val = {"CUSTOM:pref_unit:mm\nCUSTOM:sh_wd:100",
                                  "Gone:pref_unit:mm\nGone:sh_wd:200"};
    open();
    // A set named like the built-in row applies the built-in values.
    EXPECT_EQ(text("sh_wd"), "320.00");
    act("set sh_wd 111");
    // Gone is removed from the stored sets after the picker already lists it. Choosing it then
    // changes nothing, and the typed 111 stays.
    Module1::default_group_name = {"CUSTOM"};
    Module1::default_group_val.resize(1);
    act("choose set_names Gone");
    EXPECT_EQ(text("sh_wd"), "111");
}

TEST_F(UpsWindow, SheetSetWithCustomColourAsksForIt) {
    Module1::default_group_name = {"Spot"};
    Module1::default_group_val = {"Spot:cut_mark_color:custom"};
    bool seen = false;
    // The custom colour opens the colour dialog while the window opens, so the answer is arranged
    // before open(), with 50 typed into its cyan field.
    answer_modal("OK", seen, [](QWidget* dialog) { dialog->findChild<QLineEdit*>("cyan")->setText("50"); });
    open();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ctl<QComboBox>("cut_color_picker")->currentText(), "Custom");
    // The chosen CMYK is kept in Module1::cmyk and shown in the colour field; it differs from
    // black, so the dialog's entry took effect.
    EXPECT_EQ(text("cut_mark_color"), Module1::cmyk);
    EXPECT_NE(Module1::cmyk, "0 0 0 1");
}

} // namespace
} // namespace ups_window_test
