// The multiple-copies window, offscreen: opening state, sheet sets, the option
// interlocks, the run checks and whole runs on generated files. Controls are
// found by objectName; dialogs are answered by the scripted handler, modal Qt
// dialogs by pressing their buttons from the event loop.
#include "multiple_copies/ups_window.h"

#include "foundation/dialogs.h"
#include "foundation/file_types.h"
#include "foundation/module1.h"
#include "shell/help_window.h"
#include "shell/main_menu.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Program-wide state the window reads or writes, restored after each test.
struct saved_globals {
    std::string pref_unit = Module1::pref_unit;
    std::vector<std::string> names = Module1::default_group_name;
    std::vector<std::string> vals = Module1::default_group_val;
    std::vector<std::string> openwindows = Module1::openwindows;
    std::vector<std::string> files = Module1::files;
    bool view_imposed = Module1::view_imposed;
    std::string cmyk = Module1::cmyk;
    std::string get_input_text = Module1::get_input_text;
    ~saved_globals() {
        Module1::pref_unit = pref_unit;
        Module1::default_group_name = names;
        Module1::default_group_val = vals;
        Module1::openwindows = openwindows;
        Module1::files = files;
        Module1::view_imposed = view_imposed;
        Module1::cmyk = cmyk;
        Module1::get_input_text = get_input_text;
    }
};

// Also records what the file chooser was asked, and what `caption` tells
// (the action button's caption) at each message.
struct recording_dialogs : scripted_dialogs {
    std::vector<std::string> chooser; // title, filter, start folder
    std::function<std::string()> caption;
    std::vector<std::string> captions;

    void message(const std::string& text) override {
        if (caption) captions.push_back(caption());
        scripted_dialogs::message(text);
    }
    std::vector<std::string> choose_open_files(const std::string& title, const std::string& filter,
                                               const std::string& start_folder) override {
        chooser = {title, filter, start_folder};
        return scripted_dialogs::choose_open_files(title, filter, start_folder);
    }
};

void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Presses the button captioned `caption` of the modal dialog that the next
// step opens, after `prepare` has seen the dialog. Polls the event loop, so it
// works whatever opens the dialog; `seen` tells the test that it did.
void answer_modal(const QString& caption, bool& seen, std::function<void(QWidget*)> prepare = {}) {
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [=, &seen](int left) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            if (left > 0) QTimer::singleShot(0, [attempt, left] { (*attempt)(left - 1); });
            return;
        }
        seen = true;
        if (prepare) prepare(dialog);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == caption) {
                b->click();
                return;
            }
        dialog->close();
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(200); });
}

class UpsWindow : public ::testing::Test {
protected:
    saved_globals saved;
    recording_dialogs script;
    scoped_dialog_handler scope{script};
    ups* w = nullptr;

    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::default_group_name.clear();
        Module1::default_group_val.clear();
        Module1::files.clear();
        Module1::view_imposed = false;
        Module1::cmyk.clear();
    }

    void TearDown() override {
        if (ups::existing()) ups::existing()->close();
        flush_deletes();
    }

    ups* open() {
        w = ups::instance();
        return w;
    }

    template <class T = QWidget>
    T* ctl(const char* name) const {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* field(const char* name) const { return ctl<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return ctl<QCheckBox>(name); }
    std::string text(const char* name) const { return field(name)->text().toStdString(); }

    // Actions: "tick X", "untick X" (clicks the box when its state differs),
    // "type X abc" (one keystroke per character), "set X abc", "clear X",
    // "press X", "choose X row".
    void act(const std::string& action) {
        std::istringstream in(action);
        std::string verb, name, arg;
        in >> verb >> name;
        std::getline(in, arg);
        if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
        if (verb == "tick" || verb == "untick") {
            QCheckBox* b = box(name.c_str());
            if (b->isChecked() != (verb == "tick")) b->click();
        } else if (verb == "type") {
            QLineEdit* f = field(name.c_str());
            for (char c : arg) {
                f->end(false);
                f->insert(QString(QChar(c)));
            }
        } else if (verb == "set") {
            field(name.c_str())->setText(QString::fromStdString(arg));
        } else if (verb == "clear") {
            field(name.c_str())->clear();
        } else if (verb == "press") {
            ctl<QPushButton>(name.c_str())->click();
        } else if (verb == "choose") {
            auto* menu = ctl<QComboBox>(name.c_str());
            menu->setCurrentIndex(menu->findText(QString::fromStdString(arg)));
        } else {
            ADD_FAILURE() << "unknown action " << action;
        }
    }

    // Expectations: tokens joined by "|": on, off, enabled, disabled, shown,
    // hidden, "=text" (field text), "~caption" (button or label caption).
    void expect_state(const std::string& name, const std::string& tokens, const std::string& where) {
        QWidget* c = ctl(name.c_str());
        if (!c) return;
        std::istringstream in(tokens);
        std::string t;
        while (std::getline(in, t, '|')) {
            const std::string at = where + ": " + name + " " + t;
            if (t == "on" || t == "off")
                EXPECT_EQ(qobject_cast<QCheckBox*>(c)->isChecked(), t == "on") << at;
            else if (t == "enabled" || t == "disabled")
                EXPECT_EQ(c->isEnabled(), t == "enabled") << at;
            else if (t == "shown" || t == "hidden")
                EXPECT_EQ(c->isHidden(), t == "hidden") << at;
            else if (t[0] == '=')
                EXPECT_EQ(qobject_cast<QLineEdit*>(c)->text().toStdString(), t.substr(1)) << at;
            else if (t[0] == '~') {
                QString caption = qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text()
                                                           : qobject_cast<QAbstractButton*>(c)->text();
                EXPECT_EQ(caption.toStdString(), t.substr(1)) << at;
            } else
                ADD_FAILURE() << "unknown token " << at;
        }
    }

    struct sequence {
        std::vector<std::string> actions;
        std::vector<std::pair<std::string, std::string>> expected;
    };

    void run_sequences(const std::vector<sequence>& table) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            open();
            std::string where = "case " + std::to_string(i) + " [";
            for (const std::string& a : table[i].actions) {
                act(a);
                where += a + "; ";
            }
            where += "]";
            for (const auto& [name, tokens] : table[i].expected) expect_state(name, tokens, where);
            w->close();
            flush_deletes();
        }
    }
};

// ---- opening ---------------------------------------------------------------------

TEST_F(UpsWindow, OpensWithCustomValuesInEachUnit) {
    struct row {
        const char* unit;
        const char *sw, *sh, *pw, *ph, *mark; // "Custom" values
        const char *dia, *side, *top, *white; // corner-mark fields
    };
    const row table[] = {
        {"mm", "320.00", "475.00", "310.00", "450.00", "1.00", "4.00", "3.00", "12.50", "2.00"},
        {"in", "12.60", "18.70", "12.20", "17.72", "0.04", "0.16", "0.12", "0.49", "0.08"},
        {"cm", "32.00", "47.50", "31.00", "45.00", "0.10", "0.40", "0.30", "1.25", "0.20"},
        {"pt", "907.09", "1346.46", "878.74", "1275.59", "2.83", "11.34", "8.50", "35.43", "5.67"},
    };
    for (const row& r : table) {
        Module1::pref_unit = r.unit;
        open();
        const std::string u = r.unit;
        EXPECT_EQ(w->windowTitle(), "MULTIPLE COPIES");
        EXPECT_EQ(w->size(), QSize(900, 600));
        EXPECT_EQ(ctl<QComboBox>("set_names")->currentText(), "Custom") << u;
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
        for (const char* name : {"sheet_centre", "fill_blanks", "progress", "cut_mark_color"})
            expect_state(name, "hidden", u);
        expect_state("flip_back", "shown|enabled", u);
        expect_state("head", "shown|enabled", u);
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
    const auto window_rect = [&](const char* name) {
        QWidget* c = ctl(name);
        return QRect(c->mapTo(w, QPoint(0, 0)), c->size());
    };
    EXPECT_EQ(window_rect("TabPanel1"), QRect(50, 29, 800, 525));
    EXPECT_EQ(window_rect("help_button"), QRect(800, 29, 50, 20));
    EXPECT_EQ(window_rect("action_button"), QRect(252, 452, 396, 78));
    EXPECT_EQ(window_rect("pdf_file"), QRect(301, 420, 299, 22));
    EXPECT_EQ(window_rect("job_desc").topLeft().y(), 285);
    EXPECT_EQ(window_rect("job_desc").width(), 315);
    EXPECT_EQ(window_rect("sh_wd").top(), 147);
    EXPECT_EQ(window_rect("opa_dia").width(), 40);
    EXPECT_EQ(window_rect("fold_h").width(), 33);
    EXPECT_TRUE(QRect(252, 452, 396, 78).contains(window_rect("progress")));
    for (const char* name : {"sh_wd", "w_margin", "Canvas1", "fill_blanks", "job_desc_size", "equal_margins"})
        EXPECT_TRUE(QRect(50, 29, 800, 525).contains(window_rect(name))) << name;

    const char* order[] = {"sh_wd",   "sh_ht",  "prt_wd",       "prt_ht",       "bleed",
                           "fold_h",  "fold_v", "bleed_length", "bleed_offset", "rows",
                           "columns", "xg",     "yg",           "left_margin",  "bottom_margin"};
    QWidget* at = ctl("sh_wd");
    for (std::size_t i = 1; i < std::size(order); ++i) {
        do at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !(at->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(at->objectName().toStdString(), order[i]);
    }
}

TEST_F(UpsWindow, EveryControlSitsInItsRow) {
    open();
    w->show();
    QCoreApplication::processEvents();
    const auto window_rect = [&](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    // Top in window coordinates (within 2), the part of the panel (left,
    // right, or centred across it) and, where fixed, the width.
    enum part { L, R, C };
    const struct {
        const char* name;
        int top;
        part at;
        int width; // 0: not fixed
    } table[] = {
        {"Canvas1", 60, R, 50},
        {"set_names", 114, L, 0},
        {"rows", 114, R, 0},
        {"columns", 114, R, 0},
        {"sh_wd", 147, L, 65},
        {"sh_ht", 147, L, 65},
        {"BevelButton1", 147, L, 0},
        {"prt_wd", 178, L, 65},
        {"prt_ht", 178, L, 65},
        {"xg", 178, R, 60},
        {"yg", 178, R, 60},
        {"bleed", 210, L, 65},
        {"fold_h", 210, L, 33},
        {"fold_v", 210, L, 33},
        {"left_margin", 210, R, 60},
        {"bottom_margin", 210, R, 60},
        {"bleed_length", 245, L, 65},
        {"bleed_offset", 245, L, 65},
        {"centre_page", 256, R, 0},
        {"equal_margins", 256, R, 0},
        {"cut_color_picker", 275, L, 0},
        {"Label38", 285, R, 0},
        {"job_desc", 285, R, 315},
        {"job_desc_size", 285, R, 40},
        {"flip_back", 361, L, 0},
        {"head", 361, R, 0},
        {"duplex", 385, L, 0},
        {"auto_rotate", 385, L, 0},
        {"cut_marks", 385, R, 0},
        {"inner", 385, R, 0},
        {"turn", 385, R, 0},
        {"opa", 393, L, 0},
        {"lmark", 393, L, 0},
        {"tumble", 410, R, 0},
        {"opa_dia", 416, L, 40},
        {"pdf_file", 420, C, 299},
        {"s_margin", 442, L, 40},
        {"action_button", 452, C, 396},
        {"t_margin", 467, L, 40},
        {"w_margin", 492, L, 40},
    };
    for (const auto& r : table) {
        const QRect at = window_rect(ctl(r.name));
        EXPECT_NEAR(at.top(), r.top, 2) << r.name;
        if (r.width) {
            EXPECT_EQ(at.width(), r.width) << r.name;
        }
        if (r.at == L) {
            EXPECT_TRUE(at.left() >= 50 && at.right() <= 445) << r.name;
        } else if (r.at == R) {
            EXPECT_TRUE(at.left() >= 430 && at.right() < 850) << r.name;
        } else {
            EXPECT_NEAR(at.center().x(), 450, 1) << r.name;
        }
    }
    // Each unit label stands level with its fields, after the first one.
    const std::pair<int, const char*> units[] = {
        {0, "sh_wd"},       {1, "prt_wd"},   {2, "bleed"},    {3, "bleed_length"}, {4, "xg"},
        {5, "left_margin"}, {7, "s_margin"}, {8, "t_margin"}, {9, "w_margin"},     {10, "opa_dia"}};
    for (const auto& [index, field_name] : units) {
        const QRect label = window_rect(w->unit_label(index));
        const QRect field = window_rect(ctl(field_name));
        EXPECT_EQ(label.top(), field.top()) << index;
        EXPECT_GT(label.left(), field.right()) << index;
        EXPECT_LT(label.left() - field.right(), 10) << index;
    }
}

TEST_F(UpsWindow, CaptionsAndLabels) {
    open();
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
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(ctl<QAbstractButton>(name)->text().toStdString(), caption) << name;
    expect_state("Label38", "~Job", "open");

    QStringList shown;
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

TEST_F(UpsWindow, OpensWithTheFirstSheetSetAndFallsBackToCustom) {
    Module1::default_group_name = {"SRA3 in", "Small"};
    Module1::default_group_val = {
        "SRA3 in:type:sheet\nSRA3 in:pref_unit:in\nSRA3 in:sh_wd:12.6\nSRA3 in:sh_ht:17.72\n"
        "SRA3 in:prt_wd:12\nSRA3 in:prt_ht:17\nSRA3 in:bleed:0.12\nSRA3 in:bleed_length:0.2\n"
        "SRA3 in:bleed_offset:-0.1\nSRA3 in:cut_mark_color:Red\nSRA3 in:pl_wd:20",
        "Small:pref_unit:mm\nSmall:sh_wd:100"};
    open();
    EXPECT_EQ(ctl<QComboBox>("set_names")->count(), 3);
    EXPECT_EQ(ctl<QComboBox>("set_names")->currentText(), "SRA3 in");
    EXPECT_EQ(text("sh_wd"), "320.04");
    EXPECT_EQ(text("sh_ht"), "450.09");
    EXPECT_EQ(text("prt_wd"), "304.80");
    EXPECT_EQ(text("prt_ht"), "431.80");
    EXPECT_EQ(text("bleed"), "3.05");
    EXPECT_EQ(text("bleed_length"), "5.08");
    EXPECT_EQ(text("bleed_offset"), "-2.54");
    EXPECT_EQ(ctl<QComboBox>("cut_color_picker")->currentText(), "Red");
    EXPECT_EQ(text("cut_mark_color"), "0 1 1 0");

    act("choose set_names Custom");
    EXPECT_EQ(text("sh_wd"), "320.00");
    EXPECT_EQ(text("prt_wd"), "310.00");
    EXPECT_EQ(text("bleed"), "0.00");
    EXPECT_EQ(text("bleed_offset"), "1.00");
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 1");

    // Values already held run no handler: empty counts stay empty, so a
    // rotation box the user unticked stays unticked; the row already
    // selected applies nothing again.
    act("untick auto_rotate");
    act("set sh_ht 111");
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
        for (std::string line; std::getline(lines, line);) pick += "Pick:" + line + "\r\n";
        pick += "Base:sh_ht:1"; // another set's line is passed over
        Module1::default_group_val = {
            "Base:pref_unit:mm\nBase:sh_wd:500\nBase:sh_ht:500\nBase:prt_wd:400\nBase:prt_ht:400\n"
            "Base:bleed:3\nBase:bleed_length:2\nBase:bleed_offset:2\nBase:left_margin:7\n"
            "Base:cut_mark_color:yellow",
            pick};
        open();
        act("type rows 3");
        act("choose set_names Pick");
        for (const auto& [name, tokens] : r.expected)
            expect_state(name, tokens, std::string(r.unit) + " " + r.record);
        // Every pick empties the counts and puts the focus into the sheet width.
        expect_state("rows", "=", r.record);
        expect_state("auto_rotate", "on|~Auto Rotate", r.record);
        EXPECT_EQ(w->focusWidget(), ctl("sh_wd")) << r.record;
        EXPECT_EQ(field("sh_wd")->selectedText(), field("sh_wd")->text()) << r.record;
        w->close();
        flush_deletes();
    }
}

TEST_F(UpsWindow, SheetSetNamedCustomOrDeletedMeanwhile) {
    Module1::default_group_name = {"CUSTOM", "Gone"};
    Module1::default_group_val = {"CUSTOM:pref_unit:mm\nCUSTOM:sh_wd:100",
                                  "Gone:pref_unit:mm\nGone:sh_wd:200"};
    open();
    // A set named like the built-in row applies the built-in values.
    EXPECT_EQ(text("sh_wd"), "320.00");
    act("set sh_wd 111");
    Module1::default_group_name = {"CUSTOM"};
    Module1::default_group_val.resize(1);
    act("choose set_names Gone");
    EXPECT_EQ(text("sh_wd"), "111");
}

TEST_F(UpsWindow, SheetSetWithCustomColourAsksForIt) {
    Module1::default_group_name = {"Spot"};
    Module1::default_group_val = {"Spot:cut_mark_color:custom"};
    bool seen = false;
    answer_modal("OK", seen, [](QWidget* dialog) { dialog->findChild<QLineEdit*>("cyan")->setText("50"); });
    open();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ctl<QComboBox>("cut_color_picker")->currentText(), "Custom");
    EXPECT_EQ(text("cut_mark_color"), Module1::cmyk);
    EXPECT_NE(Module1::cmyk, "0 0 0 1");
}

// ---- layout option interlocks ---------------------------------------------------

TEST_F(UpsWindow, SpacingOptionsAndCounts) {
    const std::string four_locked = "=|disabled";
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
    field("job_desc")->setFocus();
    act("press BevelButton1");
    EXPECT_EQ(w->focusWidget(), ctl("sh_wd"));
    EXPECT_EQ(field("sh_wd")->selectedText(), "475.00");
}

// ---- imposition-mode and mark interlocks ----------------------------------------

TEST_F(UpsWindow, ImpositionModes) {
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
    for (const auto& [unit, expected] : {std::pair{"in", "0.08"}, {"pt", "5.67"}, {"cm", "0.20"}}) {
        Module1::pref_unit = unit;
        open();
        act("set w_margin 7");
        act("tick opa");
        EXPECT_EQ(text("w_margin"), expected) << unit;
        w->close();
        flush_deletes();
    }
}

TEST_F(UpsWindow, CutMarkColourChoice) {
    open();
    act("choose cut_color_picker None");
    EXPECT_EQ(text("cut_mark_color"), "None");
    act("choose cut_color_picker Green");
    EXPECT_EQ(text("cut_mark_color"), "1 0 1 0");
    bool seen = false;
    answer_modal("Cancel", seen);
    act("choose cut_color_picker Custom");
    EXPECT_TRUE(seen);
    EXPECT_EQ(text("cut_mark_color"), "0 0 0 1");
}

TEST_F(UpsWindow, JobLabelEditsTheDescription) {
    open();
    act("set job_desc [filename] (A)");
    bool seen = false;
    answer_modal("CANCEL", seen,
                 [](QWidget* d) { d->findChild<QPlainTextEdit*>("TextArea1")->setPlainText("lost"); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(ctl("Label38"), &press);
    EXPECT_TRUE(seen);
    EXPECT_EQ(text("job_desc"), "[filename] (A)");

    seen = false;
    answer_modal("OK", seen, [](QWidget* d) {
        d->findChild<QPlainTextEdit*>("TextArea1")->setPlainText("[date] [page] (B)");
    });
    QApplication::sendEvent(ctl("Label38"), &press);
    EXPECT_TRUE(seen);
    EXPECT_EQ(text("job_desc"), "[date] [page] (B)");
}

TEST_F(UpsWindow, SettingsAreTakenFromTheControls) {
    Module1::pref_unit = "cm";
    open();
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
    EXPECT_EQ(s.opa_dia, "0.40");
    EXPECT_EQ(s.w_margin, "");
    EXPECT_TRUE(s.lmark && s.turn && s.head && s.fill_blanks && s.duplex && s.cut_marks && s.sheet_centre);
    EXPECT_FALSE(s.opa || s.tumble || s.auto_rotate || s.inner || s.centre_page); // rows typed last
}

// ---- closing and help --------------------------------------------------------------

TEST_F(UpsWindow, HelpIsModalAndClosesWithTheWindow) {
    Module1::openwindows = {"ups", "single_copy", "ups"};
    open();
    bool seen = false;
    bool was_modal = false;
    answer_modal("", seen, [&](QWidget* d) { was_modal = d == help_window::find("help_ups"); });
    act("press help_button");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(was_modal);
    flush_deletes();
    EXPECT_EQ(help_window::find("help_ups"), nullptr);

    help_window::show_help("help_ups");
    w->close();
    flush_deletes();
    EXPECT_EQ(ups::existing(), nullptr);
    EXPECT_EQ(help_window::find("help_ups"), nullptr);
    EXPECT_EQ(Module1::openwindows, (std::vector<std::string>{"single_copy", "ups"}));

    // A new opening starts afresh.
    open();
    EXPECT_EQ(text("sh_wd"), "320.00");
}

TEST_F(UpsWindow, LauncherOpensOneWindowAtATime) {
    Module1::openwindows.clear();
    main_menu menu;
    QPushButton* launch = nullptr;
    for (QPushButton* b : menu.findChildren<QPushButton*>())
        if (b->text() == "MULTIPLE COPIES") launch = b;
    ASSERT_NE(launch, nullptr);
    launch->click();
    w = ups::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Module1::openwindows, std::vector<std::string>{"ups"});
    act("set sh_wd 111");

    launch->click();
    EXPECT_EQ(ups::existing(), w);
    EXPECT_EQ(Module1::openwindows, std::vector<std::string>{"ups"});
    EXPECT_EQ(text("sh_wd"), "111");

    w->close();
    flush_deletes();
    EXPECT_EQ(ups::existing(), nullptr);
    EXPECT_TRUE(Module1::openwindows.empty());
    launch->click();
    w = ups::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text("sh_wd"), "320.00");
}

// ---- runs ------------------------------------------------------------------------

QMimeData* file_data(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

// Drags the files over `target` and drops them there.
void drop_on(QWidget* target, const QStringList& paths) {
    std::unique_ptr<QMimeData> data(file_data(paths));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

QColor caption_color(QWidget* button) { return button->palette().color(QPalette::ButtonText); }

class UpsWindowRun : public UpsWindow {
protected:
    test_support::temp_folder dir;

    // A PDF of `pages` pages of 100 by 100 points.
    QString small_pdf(const std::string& name, int pages = 1) {
        test_support::page_spec page;
        page.media = test_support::box{0, 0, 100, 100};
        test_support::make_pdf(dir.file(name), std::vector<test_support::page_spec>(pages, page));
        return QString::fromStdString(dir.file(name));
    }
    std::string out(const std::string& name) const { return dir.file(name + "_ups.pdf"); }
    std::string placed() const { return Module1::files.empty() ? "" : Module1::files.front(); }
};

TEST_F(UpsWindowRun, SizeAndPrintAreaChecks) {
    struct row {
        const char* unit;
        const char *sw, *sh, *pw, *ph;
        const char* message; // empty: the checks pass
    };
    const std::string specify = "Please specify Sheet size and Print area";
    const row table[] = {
        {"mm", "320", "475", "310", "", "Please specify Sheet size and Print area"},
        {"mm", "320", "475", "310", "0", "Please specify Sheet size and Print area"},
        {"mm", "abc", "475", "310", "450", "Please specify Sheet size and Print area"},
        {"mm", "320", "475", "320", "450", ""},
        {"mm", "320", "449.99", "310", "450", "Improper Print area"},
        {"mm", "-320", "475", "310", "450", "Improper Print area"},
        {"mm", "320", "475", "-400", "450", "Improper Print area"},
        {"mm", "320", "475", "310", "-480", "Improper Print area"},
        {"mm", "320", "475", "-310", "-450", ""},
        {"pt", "320", "475", "315", "450", ""},
        {"in", "320.00", "475.00", "315.00", "450.00", ""},
    };
    for (const row& r : table) {
        Module1::pref_unit = r.unit;
        open();
        act(std::string("set sh_wd ") + r.sw);
        act(std::string("set sh_ht ") + r.sh);
        act(std::string("set prt_wd ") + r.pw);
        act(std::string("set prt_ht ") + r.ph);
        const std::string at = std::string(r.unit) + " " + r.sw + " " + r.sh + " " + r.pw + " " + r.ph;
        const bool size_refused = r.message == specify;

        // The press: the size check comes before the chooser; an entry
        // without a file ends a run that passed the checks, silently.
        Module1::files = {"earlier.pdf"};
        script.messages.clear();
        script.open_files_answers = {{""}};
        act("press action_button");
        EXPECT_EQ(script.messages,
                  r.message[0] ? std::vector<std::string>{r.message} : std::vector<std::string>{})
            << at;
        EXPECT_EQ(script.open_files_answers.size(), size_refused ? 1u : 0u) << at;
        EXPECT_EQ(placed(), size_refused ? "earlier.pdf" : "") << at;

        // The drop makes the same size check before it touches the list.
        if (size_refused) {
            script.messages.clear();
            drop_on(ctl("action_button"), {small_pdf("never.pdf")});
            EXPECT_EQ(script.messages, std::vector<std::string>{specify}) << at;
            EXPECT_EQ(placed(), "earlier.pdf") << at;
        }
        w->close();
        flush_deletes();
    }
}

TEST_F(UpsWindowRun, DragColoursAndCancelledChooser) {
    open();
    QWidget* button = ctl("action_button");
    const struct {
        const char* file;
        QColor colour;
    } drags[] = {{"/tmp/A.PDF", QColor(0, 255, 0)},
                 {"/tmp/notes.txt", QColor(255, 0, 0)},
                 {"/tmp/b.pdf", QColor(0, 255, 0)}};
    for (const auto& d : drags) {
        std::unique_ptr<QMimeData> data(file_data({d.file}));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &enter);
        EXPECT_TRUE(enter.isAccepted()) << d.file;
        EXPECT_EQ(caption_color(button), d.colour) << d.file;
        QDragLeaveEvent leave;
        QApplication::sendEvent(button, &leave);
        EXPECT_EQ(caption_color(button), QColor(0, 0, 0)) << d.file;
    }

    // Nothing but non-PDF files: nothing runs, the list stays.
    Module1::files = {"earlier.pdf"};
    drop_on(button, {"/tmp/notes.txt"});
    EXPECT_EQ(placed(), "earlier.pdf");
    EXPECT_EQ(caption_color(button), QColor(0, 0, 0));

    script.open_files_answers = {{}};
    act("press action_button");
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(Module1::files, std::vector<std::string>{"earlier.pdf"});
}

TEST_F(UpsWindowRun, ThreeDroppedFilesAndOneChosenFile) {
    Module1::view_imposed = true;
    const QStringList inputs = {small_pdf("one.pdf"), small_pdf("two.PDF", 2), small_pdf("three.pdf")};
    test_support::write_file(dir.file("notes.txt"), "not a pdf");
    open();
    act("type rows 2");
    act("type columns 3");
    drop_on(ctl("action_button"),
            {inputs[0], QString::fromStdString(dir.file("notes.txt")), inputs[1], inputs[2]});

    EXPECT_EQ(Module1::files, (std::vector<std::string>{inputs[0].toStdString(), inputs[1].toStdString(),
                                                        inputs[2].toStdString()}));
    EXPECT_EQ(script.messages, std::vector<std::string>{"3 files imposed."});
    for (const char* name : {"one", "two", "three"})
        EXPECT_TRUE(test_support::file_exists(out(name))) << name;
    EXPECT_EQ(script.opened, std::vector<std::string>{out("three")});
    expect_state("pdf_file", "=", "after the run");
    expect_state("action_button", "~Impose Pages", "after the run");
    expect_state("progress", "hidden", "after the run");
    EXPECT_EQ(w->ocol, 3);
    EXPECT_EQ(w->orow, 2);

    // One chosen file: its summary, and nothing opened without the setting.
    Module1::view_imposed = false;
    script.messages.clear();
    script.opened.clear();
    script.open_files_answers = {{inputs[0].toStdString()}};
    act("press action_button");
    EXPECT_EQ(script.chooser,
              (std::vector<std::string>{
                  "Select PDF files to be modified", FileTypes1::Pdf().name + ";",
                  QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString()}));
    EXPECT_EQ(script.messages,
              std::vector<std::string>{"one_ups.pdf file created with 3 columns and 2 rows."});
    EXPECT_TRUE(script.opened.empty());
}

TEST_F(UpsWindowRun, ImpositionModePicksTheEngine) {
    // Two pages: the plain engine writes a sheet per page, work and turn or
    // tumble one sheet for the pair.
    const QString pair = small_pdf("pair.pdf", 2);
    // The summary shows while the caption still holds the engine's last
    // status text, which tells the engines apart too.
    const struct {
        const char* mode;
        int sheets;
        const char* last_caption;
    } table[] = {
        {"", 2, "Writing PDF."}, {"tick turn", 1, "Writing PDF."}, {"tick tumble", 1, "Writing PDF"}};
    std::vector<std::string> contents;
    for (const auto& r : table) {
        open();
        if (r.mode[0]) act(r.mode);
        script.messages.clear();
        script.captions.clear();
        script.caption = [this] { return ctl<QPushButton>("action_button")->text().toStdString(); };
        drop_on(ctl("action_button"), {pair});
        script.caption = nullptr;
        EXPECT_EQ(script.captions, std::vector<std::string>{r.last_caption}) << r.mode;
        expect_state("action_button", "~Impose Pages", r.mode);
        ASSERT_EQ(script.messages.size(), 1u) << r.mode;
        EXPECT_EQ(script.messages[0], "pair_ups.pdf file created with " + std::to_string(w->ocol) +
                                          " columns and " + std::to_string(w->orow) + " rows.")
            << r.mode;
        EXPECT_EQ(test_support::page_count(out("pair")), r.sheets) << r.mode;
        contents.push_back(test_support::page_content(out("pair"), 1));
        w->close();
        flush_deletes();
    }
    EXPECT_NE(contents[1], contents[2]);
}

TEST_F(UpsWindowRun, FailingFileStopsTheRun) {
    Module1::view_imposed = true;
    const QString first = small_pdf("first.pdf");
    test_support::write_file(dir.file("broken.pdf"), "%PDF-1.4 this is no PDF");
    const QString third = small_pdf("third.pdf");
    open();
    drop_on(ctl("action_button"), {first, QString::fromStdString(dir.file("broken.pdf")), third});

    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_NE(script.messages[0].find("broken.pdf"), std::string::npos) << script.messages[0];
    EXPECT_TRUE(test_support::file_exists(out("first")));
    EXPECT_FALSE(test_support::file_exists(out("broken")));
    EXPECT_FALSE(test_support::file_exists(out("third")));
    EXPECT_TRUE(script.opened.empty());
    expect_state("pdf_file", "=broken.pdf", "after the failure");
    expect_state("action_button", "~Impose Pages", "after the failure");
    expect_state("progress", "hidden", "after the failure");
    EXPECT_EQ(caption_color(ctl("action_button")), QColor(0, 0, 0));
}

TEST_F(UpsWindowRun, RunIgnoresDropsClicksAndClosing) {
    const QStringList inputs = {small_pdf("a.pdf", 3), small_pdf("b.pdf", 3)};
    const QString late = small_pdf("late.pdf");
    open();
    bool tried = false, was_running = false;
    QString caption_seen;
    script.open_files_answers = {{late.toStdString()}};
    QTimer::singleShot(0, [&] {
        tried = true;
        was_running = w->running();
        caption_seen = ctl<QPushButton>("action_button")->text();
        w->close();
        act("press action_button");
        drop_on(ctl("action_button"), {late});
    });
    drop_on(ctl("action_button"), inputs);

    ASSERT_TRUE(tried);
    EXPECT_TRUE(was_running);
    EXPECT_NE(caption_seen, "Impose Pages");
    flush_deletes();
    EXPECT_EQ(ups::existing(), w);
    EXPECT_EQ(script.open_files_answers.size(), 1u);
    EXPECT_EQ(script.messages, std::vector<std::string>{"2 files imposed."});
    EXPECT_FALSE(test_support::file_exists(out("late")));
    EXPECT_EQ(Module1::files.size(), 2u);
}

} // namespace
