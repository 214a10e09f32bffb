/*
 * Tests the text-input dialog. It opens on Module1::get_input_text and writes the edited text back
 * when "OK" (PushButton1) accepts; Cancel (PushButton2) and closing leave the caller's text alone.
 * While the bracket box is ticked, OK refuses text whose parentheses do not balance and reports it
 * through the scripted dialog handler. PushButton3 asks the same handler for a file path and puts
 * it into the text area.
 */
#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/widgets/get_input.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct get_input_test : ::testing::Test {
    // handler takes dialogs_, which is declared first and so built first. Destruction runs in
    // reverse, so the dialog goes before the handler and the handler before dialogs_.
    get_input_test() : handler(dialogs_) {}

    // A dialog opened on `text`, shown without blocking.
    get_input& open(const std::string& text) {
        // Set before construction because the dialog reads the text when built. Assigning the new
        // dialog destroys any previous one.
        Module1::get_input_text = text;
        dialog = std::make_unique<get_input>();
        dialog->show();
        return *dialog;
    }
    QPlainTextEdit* area() const { return dialog->findChild<QPlainTextEdit*>("TextArea1"); }
    void press(const char* name) const { dialog->findChild<QPushButton*>(name)->click(); }

    scripted_dialogs dialogs_;
    scoped_dialog_handler handler;
    std::unique_ptr<get_input> dialog;
};

} // namespace

TEST_F(get_input_test, ok_checks_parentheses_and_hands_the_text_back) {
    // The cases fit a count of "(" against ")": ")(" passes although it closes before it opens.
    // Square and curly brackets are not counted. An unticked box skips the check, so "((" is
    // accepted.
    struct {
        const char* text;
        bool validate;
        bool accepted;
    } cases[] = {
        {"(a) (b)", true, true},
        {"((a)", true, false},
        {")(", true, true},
        {"[filename", true, true},
        {"x ( [date] { }", true, false},
        {"((", false, true},
        {"", true, true},
        {"line one\nline (two)", true, true},
    };
    for (const auto& c : cases) {
        // Cleared per case so each case checks only its own message.
        dialogs_.messages.clear();
        open("before");
        area()->setPlainText(QString::fromUtf8(c.text));
        dialog->findChild<QCheckBox*>("brackets")->setChecked(c.validate);
        press("PushButton1");
        if (c.accepted) {
            EXPECT_TRUE(dialogs_.messages.empty()) << c.text;
            EXPECT_EQ(Module1::get_input_text, c.text);
            EXPECT_FALSE(dialog->isVisible()) << c.text;
            EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.text;
        } else {
            EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Brackets are not balanced."}) << c.text;
            EXPECT_EQ(Module1::get_input_text, "before") << c.text;
            EXPECT_TRUE(dialog->isVisible()) << c.text;
            EXPECT_EQ(area()->toPlainText().toStdString(), c.text);
        }
    }
}

TEST_F(get_input_test, opens_on_the_callers_text_with_validation_ticked_and_no_default_button) {
    open("Job [date]");
    EXPECT_EQ(area()->toPlainText(), "Job [date]");
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("brackets")->isChecked());
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    EXPECT_EQ(dialog->windowTitle(), "Text Input");
}

TEST_F(get_input_test, cancel_and_closing_leave_the_callers_text) {
    open("keep me");
    area()->setPlainText("changed");
    press("PushButton2");
    EXPECT_EQ(Module1::get_input_text, "keep me");
    EXPECT_FALSE(dialog->isVisible());

    open("keep me too");
    area()->setPlainText("changed");
    // Closing the window leaves the caller's text just as Cancel does.
    dialog->close();
    EXPECT_EQ(Module1::get_input_text, "keep me too");
}

TEST_F(get_input_test, file_path_replaces_the_selection_or_inserts_at_the_cursor) {
    open("abcdef");
    QTextCursor cursor = area()->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    area()->setTextCursor(cursor);
    // Each open_file_answers entry answers one chooser. The chosen path replaces the selected "cd"
    // unchanged, space included.
    dialogs_.open_file_answers = {"/data/jobs/in put.pdf"};
    press("PushButton3");
    EXPECT_EQ(area()->toPlainText(), "ab/data/jobs/in put.pdfef");

    cursor = area()->textCursor();
    cursor.setPosition(0);
    area()->setTextCursor(cursor);
    dialogs_.open_file_answers = {"/x.pdf"};
    press("PushButton3");
    EXPECT_EQ(area()->toPlainText(), "/x.pdfab/data/jobs/in put.pdfef");

    // A cancelled chooser changes nothing.
    press("PushButton3");
    // No answer is left this time, so the chooser counts as cancelled and the text stays as it
    // was.
    EXPECT_EQ(area()->toPlainText(), "/x.pdfab/data/jobs/in put.pdfef");
    // OK was never pressed, so the caller's text is still the one the dialog opened on.
    EXPECT_EQ(Module1::get_input_text, "abcdef");
    // Every press opened a chooser titled "File Path", the cancelled one included.
    EXPECT_EQ(dialogs_.chooser_titles, std::vector<std::string>(3, "File Path"));
}
