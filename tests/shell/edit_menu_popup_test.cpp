// The Edit menu opened as a user opens it, with the mouse on a window's own
// menu bar: its popup opens for real and an item is clicked in it. Each
// window's menu acts on the enabled text field that has the focus in that
// window, and never on a field of another window.
#include "edit_menu_fixture.h"

namespace {

using edit_menu_test::edit_menu_popup;
using edit_menu_test::launcher_of;

TEST_F(edit_menu_popup, every_window_shows_the_edit_menu) {
    // Name, caption, shortcut; "-" is a separator.
    const std::vector<std::vector<QString>> items = {
        {"EditUndo", "&Undo", "Ctrl+Z"},   {"UntitledMenu1", "-", ""},
        {"EditCut", "Cu&t", "Ctrl+X"},     {"EditCopy", "&Copy", "Ctrl+C"},
        {"EditPaste", "&Paste", "Ctrl+V"}, {"EditClear", "&Delete", ""},
        {"UntitledMenu0", "-", ""},        {"EditSelectAll", "Select &All", "Ctrl+A"},
    };
    start_main();
    for (const auto& [name, index] : launcher_of) open(name);
    for (const auto& [name, w] : windows) {
        SCOPED_TRACE(name);
        auto* bar = w->findChild<QMenuBar*>("MenuBar1");
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->actions().size(), 1);
        QMenu* edit = bar->actions().front()->menu();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName(), "EditMenu");
        EXPECT_EQ(edit->title(), "&Edit");
        const QList<QAction*> actions = edit->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            QAction* a = actions[static_cast<qsizetype>(i)];
            EXPECT_EQ(a->objectName(), items[i][0]);
            EXPECT_EQ(a->isSeparator() ? QString("-") : a->text(), items[i][1]) << items[i][0].toStdString();
            EXPECT_EQ(a->shortcut(), QKeySequence(items[i][2])) << items[i][0].toStdString();
        }
        // The bar stands above the window's controls, which keep their places.
        if (name != "main") {
            QWidget* body = w->findChild<QWidget*>("body");
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->geometry(), QRect(0, bar->height(), 900, 600));
            EXPECT_EQ(w->size(), QSize(900, 600 + bar->height()));
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(c == bar || c == body || c->isWindow()) << c->objectName().toStdString();
        }
    }
}

// Each command does to the focused field what the field's own editing does;
// a read-only field is only copied from.
TEST_F(edit_menu_popup, its_commands_act_on_the_focused_field) {
    start_main();
    run_step("click main tolerance");
    QLineEdit* tolerance = field("main", "tolerance");
    ASSERT_NE(tolerance, nullptr);
    tolerance->setText("12");
    ASSERT_EQ(QApplication::focusWidget(), tolerance);

    choose_from_edit_menu("main", "EditSelectAll");
    EXPECT_EQ(tolerance->selectedText(), "12");
    choose_from_edit_menu("main", "EditClear");
    EXPECT_EQ(tolerance->text(), "");
    choose_from_edit_menu("main", "EditUndo");
    EXPECT_EQ(tolerance->text(), "12");

    tolerance->setReadOnly(true);
    QApplication::clipboard()->setText("6");
    choose_from_edit_menu("main", "EditSelectAll");
    for (const char* item : {"EditClear", "EditPaste", "EditCut", "EditUndo"}) {
        EXPECT_FALSE(choose_from_edit_menu("main", item)) << item << " enabled on read-only text";
        EXPECT_EQ(tolerance->text(), "12") << item;
    }
    EXPECT_TRUE(choose_from_edit_menu("main", "EditCopy"));
    EXPECT_EQ(QApplication::clipboard()->text(), "12");
}

struct edit_case {
    std::vector<std::string> steps; // before the menu is used
    std::string window;             // whose menu bar is used
    const char* item;
    std::string target; // "W F": the field acted on; empty for none
};

TEST_F(edit_menu_popup, acts_only_on_the_field_focused_in_its_own_window) {
    const char* paste = "EditPaste";
    const char* cut = "EditCut";
    const char* del = "EditClear";
    const edit_case cases[] = {
        // The field the user clicked into, in each window.
        {{"click main tolerance"}, "main", paste, "main tolerance"},
        {{"open ups", "click ups job_desc"}, "ups", paste, "ups job_desc"},
        {{"open single_copy", "click single_copy job_desc"}, "single_copy", paste, "single_copy job_desc"},
        {{"open centre_pin", "click centre_pin desc"}, "centre_pin", paste, "centre_pin desc"},
        {{"open defaults", "click defaults set_name"}, "defaults", paste, "defaults set_name"},
        {{"open pdf_info", "click pdf_info page_no"}, "pdf_info", paste, "pdf_info page_no"},
        // A click on a disabled field leaves the focus where it was.
        {{"open centre_pin", "click centre_pin sec_pages", "click centre_pin min_pages"},
         "centre_pin",
         paste,
         "centre_pin sec_pages"},
        {{"open ups", "click ups job_desc", "click ups pdf_file"}, "ups", paste, "ups job_desc"},
        // A window just opened: the field it focuses itself.
        {{"click main tolerance", "open single_copy"}, "single_copy", paste, "single_copy sh_wd"},
        // Focus that comes back with its window.
        {{"open ups", "click main tolerance", "click ups sh_wd", "activate main"},
         "main",
         paste,
         "main tolerance"},
        {{"open ups", "click ups sh_wd", "click main tolerance", "activate ups"}, "ups", paste, "ups sh_wd"},
        {{"open ups", "open single_copy", "click ups job_desc", "type ups Job7", "click single_copy job_desc",
          "type single_copy Run3", "activate ups"},
         "ups",
         cut,
         "ups job_desc"},
        // No text field has the focus in the window: nothing changes anywhere.
        {{"open ups", "click main tolerance", "tab main", "click ups job_desc", "type ups Job7",
          "activate main"},
         "main",
         paste,
         ""},
        {{"open ups", "click main tolerance", "tab main", "click ups job_desc", "type ups Job7",
          "activate main"},
         "main",
         cut,
         ""},
        {{"open ups", "click main tolerance", "tab main", "click ups job_desc", "type ups Job7",
          "activate main"},
         "main",
         del,
         ""},
    };
    for (const edit_case& c : cases) {
        std::string where = c.window + " " + c.item + " after ";
        for (const std::string& step : c.steps) where += step + "; ";
        SCOPED_TRACE(where);
        start_main();
        for (const std::string& step : c.steps) {
            run_step(step);
            if (HasFatalFailure()) return;
        }
        QLineEdit* target = nullptr;
        QString target_text;
        if (!c.target.empty()) {
            std::istringstream in(c.target);
            std::string w, f;
            in >> w >> f;
            target = field(w, f);
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(target->isEnabled());
            if (c.item != paste) {
                ASSERT_FALSE(target->text().isEmpty());
            }
            target_text = target->text();
        }
        QApplication::clipboard()->setText("6");
        const std::map<QLineEdit*, QString> before = all_fields();

        // Select All is disabled on an empty text and one selected whole;
        // every item is, in a window whose focus is on no text field.
        choose_from_edit_menu(c.window, "EditSelectAll");
        EXPECT_EQ(choose_from_edit_menu(c.window, c.item), target != nullptr);
        if (HasFatalFailure()) return;

        const bool pasted = c.item == paste;
        if (target) {
            EXPECT_EQ(target->text(), pasted ? "6" : "");
        }
        EXPECT_EQ(QApplication::clipboard()->text(), c.item == cut && target ? target_text : "6");
        // Other windows keep every field; in the field's own window, the
        // change handlers may set others, but none gets what was pasted.
        for (const auto& [f, text] : before) {
            if (f == target) continue;
            const std::string at =
                f->window()->objectName().toStdString() + " " + f->objectName().toStdString();
            if (target && f->window() == target->window())
                EXPECT_TRUE(f->text() == text || f->text() != "6") << at;
            else
                EXPECT_EQ(f->text(), text) << at;
        }
        close_windows();
    }
}

// A menu that closes gives the focus back to the field; it is not the user
// bringing it there, so a field that selects its whole text when the user
// enters it keeps the cursor and the selection the user left, and the command
// acts there, as it does in a plain field.
TEST_F(edit_menu_popup, commands_act_at_the_cursor_and_on_the_selection_left_in_the_field) {
    struct place_case {
        const char* window;
        const char* field;
        QString text;
        int start, length; // the selection left in the field; the cursor alone when 0 long
        const char* item;
        QString clipboard; // before the command
        QString text_after;
        QString clipboard_after;
    };
    const char* paste = "EditPaste";
    const char* copy = "EditCopy";
    const char* cut = "EditCut";
    const char* del = "EditClear";
    const QString hello = "hello world";
    const place_case cases[] = {
        // A length field.
        {"ups", "sh_wd", "320.00", 0, 0, paste, "1", "1320.00", "1"},
        {"ups", "sh_wd", "320.00", 3, 3, copy, "-", "320.00", ".00"},
        {"ups", "sh_wd", "320.00", 3, 3, cut, "-", "320", ".00"},
        {"ups", "sh_wd", "320.00", 3, 3, del, "-", "320", "-"},
        // The book's description.
        {"centre_pin", "desc", hello, 6, 0, paste, "BIG-", "hello BIG-world", "BIG-"},
        {"centre_pin", "desc", hello, 6, 5, copy, "-", hello, "world"},
        {"centre_pin", "desc", hello, 6, 5, cut, "-", "hello ", "world"},
        {"centre_pin", "desc", hello, 6, 5, del, "-", "hello ", "-"},
        // A plain field.
        {"ups", "job_desc", hello, 6, 0, paste, "BIG-", "hello BIG-world", "BIG-"},
        {"ups", "job_desc", hello, 6, 5, copy, "-", hello, "world"},
        {"ups", "job_desc", hello, 6, 5, cut, "-", "hello ", "world"},
        {"ups", "job_desc", hello, 6, 5, del, "-", "hello ", "-"},
    };
    for (const place_case& c : cases) {
        const std::string w = c.window, f = c.field;
        SCOPED_TRACE(w + " " + f + " " + c.item + " at " + std::to_string(c.start) + "+" +
                     std::to_string(c.length));
        start_main();
        for (const std::string& step : {"open " + w, "click " + w + " " + f}) {
            run_step(step);
            if (HasFatalFailure()) return;
        }
        QLineEdit* target = field(w, f);
        ASSERT_NE(target, nullptr);
        target->setText(c.text);
        run_step("select " + w + " " + f + " " + std::to_string(c.start) + " " + std::to_string(c.length));
        if (HasFatalFailure()) return;
        ASSERT_EQ(target->selectedText(), c.text.mid(c.start, c.length));
        QApplication::clipboard()->setText(c.clipboard);

        choose_from_edit_menu(w, c.item);
        if (HasFatalFailure()) return;

        EXPECT_EQ(target->text(), c.text_after);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard_after);
        EXPECT_EQ(QApplication::focusWidget(), target);
        close_windows();
    }
}

// The length fields and the book's description select their whole text when
// the user brings the focus to them, whether by a click, Tab or Shift+Tab;
// a click into the field that has the focus places the cursor, and a menu or
// the window that gives the focus back keeps what the user selected.
TEST_F(edit_menu_popup, entering_a_field_selects_its_text_and_coming_back_keeps_the_selection) {
    struct focus_case {
        std::vector<std::string> steps; // after the field is clicked into and given its text
        QString selected;               // what is selected then; "*" for the whole text
    };
    const focus_case cases[] = {
        {{"click W O", "click W F"}, "*"},
        {{"backtab W", "tab W"}, "*"},
        {{"tab W", "backtab W"}, "*"},
        {{"click W F"}, ""},
        {{"select W F 3 3", "activate main", "activate W"}, "PART"},
        {{"select W F 3 3", "menu W"}, "PART"},
        // The bar taking the keyboard is no more the user leaving the field
        // than a menu opened with the mouse.
        {{"select W F 3 3", "menu-escape W"}, "PART"},
    };
    const struct {
        const char* window;
        const char* field;
        const char* other; // another field of the window
        QString text;
    } fields[] = {
        {"ups", "sh_wd", "job_desc", "320.00"},
        {"centre_pin", "desc", "bleed", "[filename] [date]"},
    };
    // The words W, F and O of a step stand for the window, the field and the other field.
    const auto filled = [](const std::string& step, const std::string& w, const std::string& f,
                           const std::string& o) {
        std::istringstream words(step);
        std::string word, out;
        while (words >> word)
            out += (out.empty() ? "" : " ") + (word == "W" ? w : word == "F" ? f : word == "O" ? o : word);
        return out;
    };
    for (const auto& fc : fields) {
        for (const focus_case& c : cases) {
            std::string where = std::string(fc.window) + " " + fc.field + " after ";
            for (const std::string& step : c.steps) where += step + "; ";
            SCOPED_TRACE(where);
            start_main();
            run_step(std::string("open ") + fc.window);
            run_step(std::string("click ") + fc.window + " " + fc.field);
            if (HasFatalFailure()) return;
            QLineEdit* target = field(fc.window, fc.field);
            ASSERT_NE(target, nullptr);
            target->setText(fc.text);
            for (const std::string& step : c.steps) {
                run_step(filled(step, fc.window, fc.field, fc.other));
                if (HasFatalFailure()) return;
            }
            EXPECT_EQ(QApplication::focusWidget(), target);
            const QString expected = c.selected == "*"      ? fc.text
                                     : c.selected == "PART" ? fc.text.mid(3, 3)
                                                            : c.selected;
            EXPECT_EQ(target->selectedText(), expected);
            close_windows();
        }
    }
}

} // namespace
