// The single-copy window, offscreen: its opening state in every unit, where
// its controls stand, sheet sets applied to it, the unit it keeps, help and
// closing.
#include "single_copy_window_fixture.h"

#include "foundation/widgets/help_window.h"
#include "foundation/widgets/measure.h"
#include "foundation/widgets/product.h"

#include <QFontMetrics>
#include <QTabWidget>
#include <algorithm>

namespace single_window_test {
namespace {

// ---- opening ---------------------------------------------------------------------

TEST_F(SingleCopyWindow, OpensWithCustomValuesInEachUnit) {
    // Each row holds the texts the window shows for the same built-in lengths in one unit, so a
    // formatting or conversion slip in any unit fails its own row.
    struct row {
        const char* unit;
        const char *sw, *sh, *pw, *ph, *mark; // "Custom" values
        const char *dia, *side, *top, *white; // corner-mark fields
    };
    // The rows are one set of millimetre lengths converted: 320 mm is 320 / 25.4 = 12.598, shown
    // "12.60" in inches, "32.00" in centimetres and 320 × 72 / 25.4 = 907.09 in points; 1 mm of
    // mark gives "0.04", "0.10" and "2.83".
    const row table[] = {
        {"mm", "320.00", "475.00", "315.00", "450.00", "1.00", "4.00", "3.00", "12.50", "2.00"},
        {"in", "12.60", "18.70", "12.40", "17.72", "0.04", "0.16", "0.12", "0.49", "0.08"},
        {"cm", "32.00", "47.50", "31.50", "45.00", "0.10", "0.40", "0.30", "1.25", "0.20"},
        {"pt", "907.09", "1346.46", "892.91", "1275.59", "2.83", "11.34", "8.50", "35.43", "5.67"},
    };
    for (const row& r : table) {
        // The unit is set before open() because the window takes its unit at opening, as
        // KeepsTheUnitItOpenedWith shows.
        Module1::pref_unit = r.unit;
        open();
        // The unit name tags every failure message, so a failing row names its unit.
        const std::string u = r.unit;
        EXPECT_EQ(w->windowTitle(), "Impose Single Copy");
        // The body size does not depend on the unit.
        EXPECT_EQ(window_test::body_of(w)->size(), QSize(900, 600));
        auto* sets = ctl<QComboBox>("set_names");
        // With no sheet set listed, the set chooser holds only the built-in "Custom" entry, and
        // that entry is current.
        EXPECT_EQ(sets->count(), 1) << u;
        EXPECT_EQ(sets->currentText(), "Custom") << u;
        // An empty expected text is a blank field; the captions ask for blanks to maximize rows
        // and columns or to centre the margins. Both cut-mark length and offset take the row's
        // mark value, and bleed is zero in every unit.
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
                                                             {"layout", ""},
                                                             {"opa_dia", r.dia},
                                                             {"s_margin", r.side},
                                                             {"t_margin", r.top},
                                                             {"w_margin", r.white},
                                                             {"cut_mark_color", "0 0 0 1"},
                                                             {"pdf_file", ""}};
        // Each failure names both the unit and the field.
        for (const auto& [name, expected] : texts) EXPECT_EQ(text(name), expected) << u << " " << name;
        // "Black" in the picker matches the CMYK text "0 0 0 1" expected in the hidden colour
        // field.
        EXPECT_EQ(ctl<QComboBox>("cut_color_picker")->currentText(), "Black") << u;
        EXPECT_EQ(ctl<QComboBox>("job_location")->currentText(), "Right Bottom") << u;
        EXPECT_EQ(ctl<QComboBox>("job_location")->count(), 2) << u;
        // Ten unit labels share one object name, and each one shows the unit's name.
        EXPECT_EQ(w->findChildren<QLabel*>("unit_label").size(), 10) << u;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(w->unit_label(i)->text().toStdString(), u) << i;

        // The tokens between bars are each checked on the control; the third argument only labels
        // the failure.
        for (const char* name : {"duplex", "cut_stack", "cut_marks", "auto_rotate"})
            expect_state(name, "on|enabled|shown", u);
        for (const char* name :
             {"flip_back", "inner", "centre_page", "equal_margins", "sheet_centre", "opa", "lmark"})
            expect_state(name, "off|enabled|shown", u);
        // Text fields are checked only for being enabled, since they have no on or off state.
        for (const char* name : {"xg", "yg", "left_margin", "bottom_margin", "w_margin", "layout"})
            expect_state(name, "enabled", u);
        // A token starting with "~" checks the control's caption.
        expect_state("auto_rotate", "~Auto Rotate", u);
        expect_state("opalabel4", "~OPA Dia", u);
        // The PDF field is shown but cannot be edited. The colour field is hidden, and the picker
        // above stands for it.
        expect_state("pdf_file", "disabled|shown", u);
        expect_state("cut_mark_color", "hidden", u);
        expect_state("action_button", "~Impose Single Copy", u);
        // The sheet width ends with the focus, its whole text selected.
        EXPECT_EQ(w->focusWidget(), ctl("sh_wd")) << u;
        // The whole sheet width is selected, so typing replaces it rather than appending to it.
        EXPECT_EQ(field("sh_wd")->selectedText().toStdString(), r.sw) << u;
        // Closing flushes deferred deletes, so the next row's open() builds a new window in the
        // next unit.
        close();
    }
}

TEST_F(SingleCopyWindow, CaptionsAndLabels) {
    Module1::copyright = "(c) test";
    open();
    // The panel has exactly one tab.
    EXPECT_EQ(ctl<QTabWidget>("TabPanel1")->count(), 1);
    EXPECT_EQ(ctl<QTabWidget>("TabPanel1")->tabText(0), "IMPOSE SINGLE COPY");
    const std::pair<const char*, const char*> captions[] = {{"help_button", "HELP"},
                                                            {"BevelButton1", "Switch"},
                                                            {"sheet_centre", "Sheet Centre Mark"},
                                                            {"centre_page", "Center Individual page"},
                                                            {"equal_margins", "Equal Margins"},
                                                            {"duplex", "Duplex"},
                                                            {"cut_stack", "Cut && Stack"},
                                                            {"flip_back", "Flip Back"},
                                                            {"cut_marks", "Cut Marks"},
                                                            {"inner", "Inner"},
                                                            {"opa", "OPA"},
                                                            {"lmark", "L Marks"},
                                                            {"Label35", "Sheet Size"},
                                                            {"Label34", "Sheet Size"},
                                                            {"Label32", "Print Size"},
                                                            {"Label30", "Bleed"},
                                                            {"Label37", "Folds H"},
                                                            {"Label38", "V"},
                                                            {"Label28", "Cut Mark"},
                                                            {"Label24", "offset"},
                                                            {"Label23", "Cut Mark Color"},
                                                            {"Label20", "Rows"},
                                                            {"Label19", "Cols"},
                                                            {"Label21", "Leave blank to maximize"},
                                                            {"Label18", "Gutter X"},
                                                            {"Label16", "Y"},
                                                            {"Label15", "Margin Left"},
                                                            {"Label13", "Bottom"},
                                                            {"Label12", "Leave blank to centre"},
                                                            {"Label40", "Job"},
                                                            {"opalabel1", "Side Margin"},
                                                            {"opalabel2", "Top Margin"},
                                                            {"opalabel3", "White Margin"},
                                                            {"Label36", "Manual Layout"},
                                                            {"Label1", "PDF Filename"},
                                                            {"copyright_label", "(c) test"}};
    // The "open" argument only labels failure messages.
    for (const auto& [name, caption] : captions) expect_state(name, std::string("~") + caption, "open");
    expect_state("Label42", "~[filename], [page], [pageof], [date] for substitution", "open");
    expect_state("Label11", "~Drop pdf files into the above button or Click the button to select pdf files",
                 "open");
    // A doubled ampersand shows as one and makes no shortcut.
    EXPECT_TRUE(box("cut_stack")->shortcut().isEmpty());
    // The Job label is drawn in green, RGB 0, 138, 57.
    EXPECT_EQ(ctl<QLabel>("Label40")->palette().color(QPalette::WindowText), QColor(0, 138, 57));
    const QStringList rows = {"Right Bottom", "Bottom Right"};
    // The two job positions are listed in this order, and "Right Bottom" is the default chosen at
    // opening.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ctl<QComboBox>("job_location")->itemText(i), rows[i]);
}

// Where the controls stand, checked by what can go wrong: a control outside
// its panel, two controls on top of each other, a caption cut off, a unit
// label away from its field, the Tab key taking a wrong turn.
TEST_F(SingleCopyWindow, ControlsStandApartInTheirPanelInTabOrder) {
    open();
    // The window is shown and events are processed so that layouts have run before any geometry is
    // read.
    w->show();
    QCoreApplication::processEvents();
    // Rectangles are mapped into the window body, so the fixed numbers below do not depend on the
    // window frame.
    const auto window_rect = [&](QWidget* c) {
        return QRect(c->mapTo(window_test::body_of(w), QPoint(0, 0)), c->size());
    };
    EXPECT_EQ(window_rect(ctl("TabPanel1")), QRect(46, 23, 800, 525));
    EXPECT_EQ(window_rect(ctl("help_button")), QRect(785, 19, 50, 20));
    // Right of the corner marks, which are as wide as a length needs.
    const QRect action = window_rect(ctl("action_button"));
    // The button's left edge is cleared so that its top, width and height are compared exactly;
    // its left edge moves with the corner-mark fields.
    EXPECT_EQ(QRect(0, action.top(), action.width(), action.height()), QRect(0, 444, 396, 78));
    // The button stays between x 248 and 45 pixels past the right edge of the OPA diameter field.
    EXPECT_GE(action.left(), 248);
    EXPECT_LE(action.left(), window_rect(ctl("opa_dia")).right() + 45);
    EXPECT_EQ(window_rect(ctl("copyright_label")), QRect(705, 560, 141, 20));

    // Only direct children of the first tab's page are checked, in the page's own rectangle.
    QWidget* page = ctl<QTabWidget>("TabPanel1")->widget(0);
    const QRect inside(page->mapTo(window_test::body_of(w), QPoint(0, 0)), page->size());
    // What a control covers: a label (transparent) only its text.
    const auto covers = [&](QWidget* c) {
        const QRect at = window_rect(c);
        if (!qobject_cast<QLabel*>(c)) return at;
        const int h = c->fontMetrics().height();
        return QRect(at.left(), at.top() + (at.height() - h) / 2, at.width(), h);
    };
    std::vector<QWidget*> placed;
    for (QWidget* c : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden controls such as the colour field are skipped; they cannot overlap anything on
        // screen.
        if (c->isHidden()) continue;
        placed.push_back(c);
        const QRect at = window_rect(c);
        // QRect's right and bottom edges are inclusive, so the one-pixel widening lets a control
        // that ends flush with the page edge pass.
        EXPECT_TRUE(inside.adjusted(0, 0, 1, 1).contains(at))
            << c->objectName().toStdString() << " at " << at.x() << "," << at.y();
        // Captions fit their controls.
        QString caption;
        // A checkbox's caption gets its width minus its indicator and spacing. That amount is
        // found as the size hint minus the caption's own advance.
        int room = c->width();
        if (auto* l = qobject_cast<QLabel*>(c)) caption = l->text();
        if (auto* b = qobject_cast<QCheckBox*>(c)) {
            // "&&" is measured as the single ampersand it displays.
            caption = b->text().replace("&&", "&");
            room -= b->sizeHint().width() - b->fontMetrics().horizontalAdvance(caption);
        }
        // Fields and combo boxes have no caption here, so only their placement is checked.
        if (!caption.isEmpty()) {
            EXPECT_LE(c->fontMetrics().horizontalAdvance(caption), room) << caption.toStdString();
        }
    }
    // At least 70 placed controls guards against the checks passing on an empty or wrong page.
    EXPECT_GE(placed.size(), 70u);
    // Each pair is compared once, with j always after i.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(covers(placed[i]).intersects(covers(placed[j])))
                << placed[i]->objectName().toStdString() << " over " << placed[j]->objectName().toStdString();

    // Unit labels stand level with their field, just after it.
    const char* fields[] = {"sh_wd",       "prt_wd",   "bleed",    "bleed_length", "xg",
                            "left_margin", "s_margin", "t_margin", "w_margin",     "opa_dia"};
    // Unit label i belongs to fields[i]. It must sit within 3 pixels of the field's vertical
    // centre and start 1 to 7 pixels right of the field.
    for (int i = 0; i < 10; ++i) {
        const QRect unit = window_rect(w->unit_label(i));
        const QRect of = window_rect(ctl(fields[i]));
        EXPECT_NEAR(unit.center().y(), of.center().y(), 3) << i;
        EXPECT_GT(unit.left(), of.right()) << i;
        EXPECT_LT(unit.left() - of.right(), 8) << i;
    }

    // This is the expected Tab order starting from the sheet width. Checkboxes, combos and the PDF
    // field are left out because the walk below skips controls that take no Tab focus.
    const char* order[] = {"sh_wd",    "sh_ht",        "prt_wd",        "prt_ht", "bleed",    "fold_h",
                           "fold_v",   "bleed_length", "bleed_offset",  "rows",   "columns",  "xg",
                           "yg",       "left_margin",  "bottom_margin", "layout", "job_desc", "job_desc_size",
                           "s_margin", "t_margin",     "w_margin",      "opa_dia"};
    QWidget* at = ctl("sh_wd");
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // Steps along the focus chain, skipping controls that Tab would not stop on: those without
        // Tab focus, disabled ones and hidden ones.
        do at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isEnabled() || at->isHidden());
        EXPECT_EQ(at->objectName().toStdString(), order[i]);
    }
}

// ---- sheet sets ------------------------------------------------------------------

TEST_F(SingleCopyWindow, OpensWithTheFirstSheetSet) {
    // Written in centimetres, a length line before the unit line (read in the
    // window's unit), an empty value and the custom colour, which asks.
    const std::string n = "SRA3 cm";
    Module1::default_group_name = {n, "Other"};
    // Records are lines "name:key:value" joined by "\r". The first sh_wd, 300, is read in the
    // window's millimetres, giving "300.00". Once pref_unit reads cm, 45 becomes "450.00" and -0.1
    // becomes "-1.00". An empty prt_wd stays blank.
    Module1::default_group_val = {n + ":type:sheet\r" + n + ":sh_wd:300\r" + n + ":pref_unit:cm\r" + n +
                                      ":sh_ht:45\r" + n + ":prt_wd:\r" + n + ":prt_ht:44.5\r" + n +
                                      ":bleed:0.3\r" + n + ":bleed_length:0.2\r" + n +
                                      ":bleed_offset:-0.1\r" + n + ":pl_wd:\r" + n + ":cut_mark_color:Custom",
                                  "Other:pref_unit:mm\rOther:sh_wd:100"};
    // The custom colour shows this CMYK text in the colour field.
    Module1::cmyk = "0.5 0 0 0.5";
    bool asked = false;
    // The dialog raised by the custom colour is answered Cancel, and asked records that it
    // appeared.
    answer_modal("Cancel", asked);
    open();
    EXPECT_TRUE(asked);
    auto* sets = ctl<QComboBox>("set_names");
    // The three entries are "Custom" and both sets, and the first set is selected at opening.
    EXPECT_EQ(sets->count(), 3);
    EXPECT_EQ(sets->itemText(0), "Custom");
    EXPECT_EQ(sets->currentText(), QString::fromStdString(n));
    const std::pair<const char*, const char*> texts[] = {{"sh_wd", "300.00"},
                                                         {"sh_ht", "450.00"},
                                                         {"prt_wd", ""},
                                                         {"prt_ht", "445.00"},
                                                         {"bleed", "3.00"},
                                                         {"bleed_length", "2.00"},
                                                         {"bleed_offset", "-1.00"},
                                                         {"cut_mark_color", "0.5 0 0 0.5"}};
    for (const auto& [name, expected] : texts) EXPECT_EQ(text(name), expected) << name;
    EXPECT_EQ(ctl<QComboBox>("cut_color_picker")->currentText(), "Custom");
    // Applying a set leaves Auto Rotate on.
    expect_state("auto_rotate", "on|~Auto Rotate", "open");
    EXPECT_EQ(w->focusWidget(), ctl("sh_wd"));
}

// In every case the window opens on "Base", the first set, then types 2 rows and chooses "Pick".
// Fields that Pick leaves out keep Base's values.
TEST_F(SingleCopyWindow, AppliesSheetSetRecords) {
    // "Base" sets every field; the case's set "Pick" is then chosen.
    struct row {
        const char* unit;
        // Lines are written with "\n" here and turned into the "\r" separator before use.
        std::string record; // lines of "Pick", each "Pick:key:value"
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // In the first case, 32 cm in a millimetre window gives "320.00" while sh_ht keeps Base's 500.
    // In the second, 210 mm and 297 mm in an inch window give 8.27 and 11.69. An unknown unit "zz"
    // turns numbers into "0" and leaves blanks blank. "Base" sets Yellow, shown as "0 0 1 0", and
    // cyan gives "1 0 0 0".
    const std::vector<row> table = {
        {"mm", "Pick:pref_unit:cm\nPick:sh_wd:32", {{"sh_wd", "=320.00"}, {"sh_ht", "=500.00"}}},
        {"in",
         "Pick:pref_unit:mm\nPick:sh_wd:210\nPick:sh_ht:297",
         {{"sh_wd", "=8.27"}, {"sh_ht", "=11.69"}}},
        {"mm", "Pick:pref_unit:mm\nPick:prt_wd:\nPick:left_margin:", {{"prt_wd", "="}, {"left_margin", "="}}},
        {"mm",
         "Pick:pref_unit:in\nPick:left_margin:1\nPick:bottom_margin:0.5",
         {{"left_margin", "=25.40"}, {"bottom_margin", "=12.70"}}},
        {"mm",
         "Pick:pref_unit:zz\nPick:sh_wd:100\nPick:left_margin:\nPick:bottom_margin:3",
         {{"sh_wd", "=0"}, {"left_margin", "="}, {"bottom_margin", "=0"}}},
        // Lines of another set, without a colon or with an unknown key are
        // skipped; a value ends at a further colon.
        {"mm",
         "Other:sh_wd:1\nno colon\nPick:size:9\nPick:pref_unit:mm\nPick:sh_ht:400:5",
         {{"sh_wd", "=400.00"}, {"sh_ht", "=400.00"}}},
        {"mm", "PICK:Pref_Unit:CM\npick:SH_WD:10", {{"sh_wd", "=100.00"}}},
        // No colour line keeps the colour; a colour the chooser lacks too.
        {"mm", "Pick:cut_mark_color:cyan", {{"cut_mark_color", "=1 0 0 0"}}},
        {"mm", "Pick:sh_wd:7", {{"cut_mark_color", "=0 0 1 0"}, {"sh_wd", "=7.00"}}},
        {"mm", "Pick:cut_mark_color:Mauve", {{"cut_mark_color", "=0 0 1 0"}}},
    };
    for (const row& r : table) {
        Module1::pref_unit = r.unit;
        // sheet_sets clears both lists and writes Base in the reader's form. Pick is then appended
        // by hand so that each case can hold lines of another set or lines with no colon.
        sheet_sets(
            {{"Base", "pref_unit:mm\nsh_wd:400\nsh_ht:500\nprt_wd:390\nprt_ht:490\nleft_margin:5\n"
                      "bottom_margin:6\nbleed:3\nbleed_length:2\nbleed_offset:1\ncut_mark_color:Yellow"}});
        Module1::default_group_name.push_back("Pick");
        std::string record = r.record;
        std::replace(record.begin(), record.end(), '\n', '\r');
        Module1::default_group_val.push_back(record);
        open();
        // Base's 5 mm left margin shows as "5.00" only in millimetre windows; in inches it would
        // be "0.20".
        if (Module1::pref_unit == "mm") {
            EXPECT_EQ(text("left_margin"), "5.00");
        }
        // Rows are typed first to show that choosing a set clears them; the check below expects an
        // empty field.
        act("type rows 2");
        act("choose set_names Pick");
        for (const auto& [name, tokens] : r.expected) expect_state(name, tokens, r.record);
        expect_state("rows", "=", r.record);
        expect_state("auto_rotate", "on|~Auto Rotate", r.record);
        // After a set is applied, focus goes back to the sheet width.
        EXPECT_EQ(w->focusWidget(), ctl("sh_wd"));
        close();
    }
}

TEST_F(SingleCopyWindow, CustomDuplicatesAndDeletedSets) {
    // "custom" differs from the built-in entry only in case. "Twin" and "TWIN" differ only in case
    // too. "Gone" is last so that it can be removed from the lists later.
    sheet_sets({{"custom", "pref_unit:mm\nsh_wd:100"},
                {"Twin", "pref_unit:mm\nsh_wd:200"},
                {"TWIN", "pref_unit:mm\nsh_wd:300"},
                {"Gone", "pref_unit:mm\nsh_wd:400"}});
    Module1::pref_unit = "in";
    open();
    // A set named like "Custom" gives the built-in values, in inches.
    EXPECT_EQ(ctl<QComboBox>("set_names")->currentText(), "custom");
    // The built-in inch values match the "in" row of the first test, with the offset equal to the
    // mark length.
    for (const auto& [name, expected] : {std::pair{"sh_wd", "12.60"},
                                         {"sh_ht", "18.70"},
                                         {"prt_wd", "12.40"},
                                         {"prt_ht", "17.72"},
                                         {"bleed", "0.00"},
                                         {"bleed_length", "0.04"},
                                         {"bleed_offset", "0.04"},
                                         {"cut_mark_color", "0 0 0 1"}})
        EXPECT_EQ(text(name), expected) << name;

    // Both rows of a doubled name apply the first record.
    ctl<QComboBox>("set_names")->setCurrentIndex(3);
    // Index 3 is TWIN, after Custom, custom and Twin. It shows Twin's 200 mm as 200 / 25.4 = 7.87
    // in.
    EXPECT_EQ(text("sh_wd"), "7.87");
    act("choose set_names Twin");
    EXPECT_EQ(text("sh_wd"), "7.87");

    // A set deleted meanwhile changes nothing; one changed meanwhile applies
    // its new values.
    Module1::default_group_val[1] = "Twin:pref_unit:mm\rTwin:sh_wd:254";
    Module1::default_group_name.pop_back();
    Module1::default_group_val.pop_back();
    act("set sh_wd 5");
    act("type columns 3");
    act("choose set_names Gone");
    // The field keeps the raw "5" as it was set, unformatted, and the typed columns also stay.
    EXPECT_EQ(text("sh_wd"), "5");
    expect_state("columns", "=3", "deleted set");
    act("choose set_names Twin");
    // Twin's new 254 mm is read now: 254 / 25.4 = "10.00" in.
    EXPECT_EQ(text("sh_wd"), "10.00");
}

// The window converts into the unit it opened with, also while another
// window has changed the program's unit.
TEST_F(SingleCopyWindow, KeepsTheUnitItOpenedWith) {
    // A4 is stored in centimetres.
    sheet_sets({{"A4", "pref_unit:cm\nsh_wd:21\nsh_ht:29.7"}});
    open();
    // The program unit changes after opening, but the window keeps converting into its own
    // millimetres.
    Module1::pref_unit = "in";
    act("set bleed 1in");
    // 1 in is 25.40 mm and -2 cm is -20.00 mm.
    EXPECT_EQ(text("bleed"), "25.40");
    act("set bleed_offset -2cm");
    EXPECT_EQ(text("bleed_offset"), "-20.00");
    act("choose set_names Custom");
    EXPECT_EQ(text("sh_wd"), "320.00");
    act("choose set_names A4");
    EXPECT_EQ(text("sh_ht"), "297.00");
    act("tick opa");
    // Ticking OPA fills the white margin with 2 mm, not the inch value.
    EXPECT_EQ(text("w_margin"), "2.00");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w->unit_label(i)->text(), "mm") << i;
    EXPECT_EQ(w->unit(), "mm");
}

// ---- help and closing ------------------------------------------------------------

TEST_F(SingleCopyWindow, HelpIsModalAndClosesWithTheWindow) {
    // The open-window list holds "single_copy" twice, and closing removes only one entry.
    Module1::openwindows = {"ups", "single_copy", "single_copy"};
    open();
    bool seen = false, was_help = false;
    // An empty answer only closes the dialog. The callback records whether the dialog is the
    // single-copy help window.
    answer_modal("", seen, [&](QWidget* d) { was_help = d == help_window::find("help_single"); });
    act("press help_button");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(was_help);
    // Once the modal help ends, the help window is deleted after the pending deletes are flushed.
    flush_deletes();
    EXPECT_EQ(help_window::find("help_single"), nullptr);

    act("set sh_wd 111");
    act("tick lmark");
    // Help is shown here without a modal loop, so it is still open when the window closes. Closing
    // the window closes the help too.
    help_window::show_help(*w->help());
    close();
    EXPECT_EQ(single_copy::existing(), nullptr);
    EXPECT_EQ(help_window::find("help_single"), nullptr);
    EXPECT_EQ(Module1::openwindows, (std::vector<std::string>{"ups", "single_copy"}));

    // A new opening starts afresh.
    open();
    // Reopening shows the built-in sheet width again, with lmark off. The white margin shows 2.00
    // and is enabled with OPA off, just as at the first opening.
    expect_state("sh_wd", "=320.00", "reopened");
    expect_state("lmark", "off", "reopened");
    expect_state("w_margin", "=2.00|enabled", "reopened");
    close();
    // With no "single_copy" entry in the list, opening and closing leave the list as it was.
    Module1::openwindows = {"ups"};
    open();
    close();
    EXPECT_EQ(Module1::openwindows, std::vector<std::string>{"ups"});
}

} // namespace
} // namespace single_window_test
