// What the toolkit does around a field, driven as the user drives it: the
// Edit menu opened from the keyboard, the window going inactive and active
// again, a press that drags into a field, a paste or typing that brings a
// unit, and which Edit items the menu enables for the field's state.
#include "edit_menu_fixture.h"

#include <QTextEdit>

#include <memory>

namespace {

using edit_menu_test::edit_menu_popup;

class edit_menu_fields : public edit_menu_popup {
protected:
    // Opens the window and enters the field with a click, which selects its
    // whole text; `typed`, when not empty, is typed over it key by key.
    QLineEdit* enter(const std::string& w, const std::string& f, const QString& typed = {}) {
        if (!windows.count(w)) run_step("open " + w);
        // A click into the field that has the focus places the cursor.
        if (QApplication::focusWidget() == field(w, f)) run_step("tab " + w);
        run_step("click " + w + " " + f);
        QLineEdit* target = field(w, f);
        if (!target || typed.isEmpty()) return target;
        type(w, typed);
        EXPECT_EQ(target->text(), typed) << w << " " << f;
        return target;
    }

    void type(const std::string& w, const QString& text) {
        for (QChar c : text) QTest::keyClick(window(w)->windowHandle(), c.toLatin1());
    }

    // The keyboard's ways into the menu: Alt+E opens the window's Edit menu
    // from its bar, then the item's letter. `again`: the menu is first closed
    // by Escape, which gives the keyboard back to the field, and opened again
    // by Alt+E.
    void edit_by_keys(const std::string& w, char letter, bool again = false) {
        QWindow* handle = window(w)->windowHandle();
        QTest::keyClick(handle, Qt::Key_E, Qt::AltModifier);
        if (again) {
            QTest::keyClick(handle, Qt::Key_Escape);
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                << w << ": Escape left the keyboard elsewhere than in the field";
            QTest::keyClick(handle, Qt::Key_E, Qt::AltModifier);
        }
        auto* edit = window(w)->findChild<QMenu*>("EditMenu");
        ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); })) << w << ": Alt+E opened no menu";
        ASSERT_EQ(QApplication::activePopupWidget(), edit) << w;
        QTest::keyClick(handle, letter);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr)
            << w << ": the menu stayed open after " << letter;
    }

    // Edit > Undo, Ctrl+Z: the ways a user undoes in a field.
    void undo(const std::string& w, const std::string& how) {
        if (how == "menu")
            EXPECT_TRUE(choose_from_edit_menu(w, "EditUndo")) << "Edit > Undo disabled";
        else
            QTest::keyClick(window(w)->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // Whether the field's own context menu enables Undo.
    static bool context_menu_undo(QLineEdit* f) {
        std::unique_ptr<QMenu> menu(f->createStandardContextMenu());
        for (QAction* a : menu->actions())
            if (a->text().startsWith("&Undo")) return a->isEnabled();
        return false;
    }
};

// Alt+E gives the bar the keyboard: the field keeps its text, cursor and
// selection, a length field is not tidied, and the command acts there.
TEST_F(edit_menu_fields, edit_from_the_keyboard_acts_where_the_user_left_the_field) {
    struct keyboard_case {
        const char* window;
        const char* field;
        QString typed;
        int start, length; // the cursor alone when 0 long
        char letter;       // the item's letter: p(aste), c(opy), d(elete)
        bool again;        // Alt+E, Escape, Alt+E
        QString clipboard, text_after, clipboard_after;
    };
    const QString words = "alpha gamma";
    const keyboard_case cases[] = {
        // A length field, untidy as typed.
        {"ups", "sh_wd", "320", 1, 0, 'p', false, "9", "3920", "9"},
        {"ups", "sh_wd", "320", 1, 1, 'p', false, "9", "390", "9"},
        {"ups", "sh_wd", "320", 1, 1, 'c', false, "-", "320", "2"},
        {"ups", "sh_wd", "320", 1, 1, 'd', false, "-", "30", "-"},
        // The book's description.
        {"centre_pin", "desc", words, 6, 0, 'p', false, "big ", "alpha big gamma", "big "},
        {"centre_pin", "desc", words, 6, 5, 'p', false, "beta", "alpha beta", "beta"},
        {"centre_pin", "desc", words, 6, 5, 'c', false, "-", words, "gamma"},
        {"centre_pin", "desc", words, 6, 5, 'd', false, "-", "alpha ", "-"},
        // A plain field.
        {"ups", "job_desc", words, 6, 0, 'p', false, "big ", "alpha big gamma", "big "},
        {"ups", "job_desc", words, 6, 5, 'p', false, "beta", "alpha beta", "beta"},
        {"ups", "job_desc", words, 6, 5, 'c', false, "-", words, "gamma"},
        {"ups", "job_desc", words, 6, 5, 'd', false, "-", "alpha ", "-"},
        // The menu closed by Escape and opened again.
        {"ups", "sh_wd", "320", 1, 1, 'p', true, "9", "390", "9"},
        {"ups", "job_desc", words, 6, 5, 'c', true, "-", words, "gamma"},
    };
    for (const keyboard_case& c : cases) {
        const std::string w = c.window, f = c.field;
        SCOPED_TRACE(w + " " + f + (c.again ? " Alt+E, Escape, Alt+E " : " Alt+E ") + c.letter + " at " +
                     std::to_string(c.start) + "+" + std::to_string(c.length));
        start_main();
        QLineEdit* target = enter(w, f, c.typed);
        ASSERT_NE(target, nullptr);
        run_step("select " + w + " " + f + " " + std::to_string(c.start) + " " + std::to_string(c.length));
        ASSERT_EQ(target->selectedText(), c.typed.mid(c.start, c.length));
        QApplication::clipboard()->setText(c.clipboard);

        edit_by_keys(w, c.letter, c.again);
        if (HasFatalFailure()) return;

        EXPECT_EQ(target->text(), c.text_after);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard_after);
        EXPECT_EQ(QApplication::focusWidget(), target);
        if (c.letter == 'c') {
            EXPECT_EQ(target->selectedText(), c.typed.mid(c.start, c.length)) << "the copied selection kept";
        }
        close_windows();
    }
}

// Escape closes the Edit menu, opened from the keyboard or with the mouse, and
// gives the keys straight back to the field, with its cursor and selection:
// what is typed next lands there, and the bar holds no title highlighted.
TEST_F(edit_menu_fields, escape_from_the_edit_menu_gives_the_keys_back_to_the_field) {
    struct escape_case {
        const char* window;
        const char* field;
        QString typed;
        int start, length; // the cursor alone when 0 long
        bool by_mouse;     // the menu opened with the mouse, else with Alt+E
        QString keys, text_after;
    };
    const QString words = "alpha gamma";
    const escape_case cases[] = {
        {"ups", "sh_wd", "320", 1, 0, false, "9", "3920"},
        {"ups", "sh_wd", "320", 1, 1, false, "9", "390"},
        {"ups", "job_desc", words, 6, 5, false, "beta", "alpha beta"},
        {"centre_pin", "desc", words, 6, 0, false, "big ", "alpha big gamma"},
        {"ups", "sh_wd", "320", 1, 1, true, "9", "390"},
        {"centre_pin", "desc", words, 0, 5, true, "omega", "omega gamma"},
    };
    for (const escape_case& c : cases) {
        const std::string w = c.window, f = c.field;
        SCOPED_TRACE(w + " " + f + (c.by_mouse ? " menu opened with the mouse" : " Alt+E") + ", Escape, at " +
                     std::to_string(c.start) + "+" + std::to_string(c.length));
        start_main();
        QLineEdit* target = enter(w, f, c.typed);
        ASSERT_NE(target, nullptr);
        run_step("select " + w + " " + f + " " + std::to_string(c.start) + " " + std::to_string(c.length));
        auto* bar = window(w)->findChild<QMenuBar*>("MenuBar1");
        auto* edit = window(w)->findChild<QMenu*>("EditMenu");
        ASSERT_TRUE(bar && edit);
        QWindow* handle = window(w)->windowHandle();
        if (c.by_mouse) {
            ASSERT_NE(open_edit_menu(w), nullptr);
        } else {
            QTest::keyClick(handle, Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); })) << "Alt+E opened no menu";
        }
        QTest::keyClick(handle, Qt::Key_Escape);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), target);
        EXPECT_FALSE(bar->hasFocus());
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_EQ(target->selectedText(), c.typed.mid(c.start, c.length));
        EXPECT_EQ(target->cursorPosition(), c.start + c.length);
        type(w, c.keys);
        EXPECT_EQ(target->text(), c.text_after);
        close_windows();
    }
}

// Another window activated and this one again: the field keeps text, cursor,
// selection and undo, tidy or not; the user leaving it for another field of
// its window tidies it.
TEST_F(edit_menu_fields, a_window_going_inactive_keeps_what_the_user_left_in_a_length_field) {
    for (const QString typed : {"321", "321.00"}) {
        SCOPED_TRACE(typed.toStdString());
        start_main();
        run_step("open ups");
        QLineEdit* width = field("ups", "sh_wd");
        ASSERT_NE(width, nullptr);
        const QString before = width->text();
        ASSERT_NE(before, typed);
        enter("ups", "sh_wd", typed);
        run_step("select ups sh_wd 1 1");
        ASSERT_EQ(width->selectedText(), "2");

        run_step("activate main");
        ASSERT_NE(QApplication::activeWindow(), window("ups"));
        EXPECT_EQ(width->text(), typed) << "while the window is inactive";
        run_step("activate ups");

        EXPECT_EQ(QApplication::focusWidget(), width);
        EXPECT_EQ(width->text(), typed);
        EXPECT_EQ(width->selectedText(), "2");
        EXPECT_EQ(width->selectionStart(), 1);
        EXPECT_EQ(width->cursorPosition(), 2);
        EXPECT_TRUE(context_menu_undo(width));
        undo("ups", "ctrl+z");
        EXPECT_EQ(width->text(), before) << "Ctrl+Z after the window was active again";

        // Typed again and left for another field: tidied.
        enter("ups", "sh_wd", "321");
        run_step("click ups job_desc");
        EXPECT_EQ(width->text(), "321.00");
        close_windows();
    }
}

// A press into a length field or the book's description that does not have
// the focus: a drag selects what it covers, as in a plain field; a click
// without a drag selects the whole text.
TEST_F(edit_menu_fields, a_drag_into_a_field_selects_what_it_covers) {
    struct drag_case {
        const char* window;
        const char* field;
        const char* other; // where the focus is before
        QString text;
        int from, to; // cursor positions the press and the release are at
        QString selected;
    };
    const drag_case cases[] = {
        {"ups", "sh_wd", "job_desc", "320.00", 6, 2, "0.00"},
        {"ups", "sh_wd", "job_desc", "320.00", 1, 4, "20."},
        {"ups", "sh_wd", "job_desc", "320.00", 6, 6, "320.00"},
        {"centre_pin", "desc", "bleed", "alpha gamma", 11, 6, "gamma"},
        {"centre_pin", "desc", "bleed", "alpha gamma", 3, 3, "alpha gamma"},
    };
    for (const drag_case& c : cases) {
        const std::string w = c.window, f = c.field;
        SCOPED_TRACE(w + " " + f + " from " + std::to_string(c.from) + " to " + std::to_string(c.to));
        start_main();
        QLineEdit* target = enter(w, f);
        ASSERT_NE(target, nullptr);
        target->setText(c.text);
        // Where each cursor position stands in the field, while the text is
        // not scrolled.
        const auto at = [target](int position) {
            target->setCursorPosition(position);
            return QPoint(target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
                          target->height() / 2);
        };
        const QPoint from = at(c.from), to = at(c.to);
        ASSERT_LT(target->inputMethodQuery(Qt::ImCursorRectangle).toRect().right(), target->width())
            << "the text must fit";
        run_step("click " + w + " " + c.other);
        ASSERT_NE(QApplication::focusWidget(), target);

        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::mouseMove(target, to);
        QCoreApplication::processEvents();
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();

        EXPECT_EQ(QApplication::focusWidget(), target);
        EXPECT_EQ(target->selectedText(), c.selected);
        close_windows();
    }
}

// A paste or typing that ends in a unit is converted at once, and one Undo,
// from the menu or the keyboard, brings back the text before it.
TEST_F(edit_menu_fields, a_unit_conversion_is_undone_with_the_edit_that_brought_it) {
    struct unit_case {
        const char*
            how; // "paste menu", "paste keys", "type": over the whole text; "append": typed at its end
        const char* undo_by;
        QString input, converted;
    };
    const unit_case cases[] = {
        {"paste menu", "menu", "8.5in", "215.90"}, {"paste menu", "ctrl+z", "8.5in", "215.90"},
        {"paste keys", "menu", "8.5in", "215.90"}, {"paste keys", "ctrl+z", "1cm", "10.00"},
        {"type", "menu", "8.5in", "215.90"},       {"type", "ctrl+z", "72pt", "25.40"},
        {"append", "ctrl+z", "in", "8128.00"},
    };
    for (const unit_case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.input.toStdString() + ", undone by " + c.undo_by);
        start_main();
        QLineEdit* width = enter("ups", "sh_wd");
        ASSERT_NE(width, nullptr);
        width->setText("320.00");
        run_step("click ups job_desc");
        run_step("click ups sh_wd");
        ASSERT_EQ(width->selectedText(), "320.00");

        const std::string how = c.how;
        if (how == "paste menu" || how == "paste keys") {
            QApplication::clipboard()->setText(c.input);
            if (how == "paste menu")
                EXPECT_TRUE(choose_from_edit_menu("ups", "EditPaste"));
            else
                QTest::keyClick(window("ups")->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        } else {
            if (how == "append") QTest::keyClick(window("ups")->windowHandle(), Qt::Key_End);
            type("ups", c.input);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(width->text(), c.converted) << "converted at once";
        EXPECT_TRUE(context_menu_undo(width)) << "the field's own Undo";

        undo("ups", c.undo_by);
        EXPECT_EQ(width->text(), "320.00") << "one Undo";
        close_windows();
    }
}

// Each Edit item is enabled exactly when it can act on the focused control,
// as the control's own context menu has it.
TEST_F(edit_menu_fields, edit_items_are_enabled_when_they_can_act) {
    // Undo, Cut, Copy, Paste, Delete, Select All: 1 enabled, 0 disabled.
    const char* items[] = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};
    struct state_case {
        const char* what;
        std::function<void()> prepare; // brings the focus and the state
        const char* window;
        bool clipboard; // holds text
        const char* enabled;
    };
    const auto typed_in_job = [this](const std::string& selected) {
        enter("ups", "job_desc", "alpha gamma");
        if (selected == "part") run_step("select ups job_desc 6 3");
        if (selected == "whole") run_step("select ups job_desc 0 11");
    };
    const auto info_text = [this](bool select) {
        run_step("open pdf_info");
        auto* content = window("pdf_info")->findChild<QTextEdit*>("content");
        ASSERT_NE(content, nullptr);
        content->setPlainText("Page size 210 x 297");
        QTest::mouseClick(content->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(QApplication::focusWidget(), content);
        if (select) {
            QTextCursor all = content->textCursor();
            all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            content->setTextCursor(all);
        }
    };
    const state_case cases[] = {
        {"empty field, nothing to undo", [this] { enter("ups", "job_desc")->setText(""); }, "ups", true,
         "000100"},
        {"empty field, empty clipboard", [this] { enter("ups", "job_desc")->setText(""); }, "ups", false,
         "000000"},
        {"typed, cursor at the end", [&] { typed_in_job(""); }, "ups", true, "100101"},
        {"typed, part selected", [&] { typed_in_job("part"); }, "ups", true, "111111"},
        {"typed, whole selected", [&] { typed_in_job("whole"); }, "ups", true, "111110"},
        {"typed, part selected, empty clipboard", [&] { typed_in_job("part"); }, "ups", false, "111011"},
        {"length field selected whole on entry", [this] { enter("ups", "sh_wd"); }, "ups", true, "011110"},
        {"read-only field, part selected",
         [&] {
             typed_in_job("part");
             field("ups", "job_desc")->setReadOnly(true);
         },
         "ups", true, "001001"},
        {"password field, part selected",
         [&] {
             typed_in_job("part");
             field("ups", "job_desc")->setEchoMode(QLineEdit::Password);
         },
         "ups", true, "100111"},
        {"read-only PDF Properties text, nothing selected", [&] { info_text(false); }, "pdf_info", true,
         "000001"},
        {"read-only PDF Properties text, all selected", [&] { info_text(true); }, "pdf_info", true, "001001"},
        {"focus on no text field",
         [this] {
             run_step("click main tolerance");
             run_step("tab main");
         },
         "main", true, "000000"},
    };
    for (const state_case& c : cases) {
        SCOPED_TRACE(c.what);
        start_main();
        c.prepare();
        if (HasFatalFailure()) return;
        if (c.clipboard)
            QApplication::clipboard()->setText("6");
        else
            QApplication::clipboard()->clear();
        QMenu* edit = open_edit_menu(c.window);
        ASSERT_NE(edit, nullptr);
        std::string seen;
        for (const char* item : items) seen += edit->findChild<QAction*>(item)->isEnabled() ? '1' : '0';
        EXPECT_EQ(seen, c.enabled) << "Undo Cut Copy Paste Delete SelectAll";
        QTest::keyClick(edit, Qt::Key_Escape);
        close_windows();
    }
}

} // namespace
