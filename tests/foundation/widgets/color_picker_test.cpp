/*
 * Tests the colour picker, a combo box of twelve named rows bound to a hidden line edit that
 * receives the colour text of the chosen row. Each test builds a shown window holding one picker
 * and its field. set_color selects a row by name, and user choices are driven through the popup
 * list. Choosing "Custom" opens the CMYK dialog, which cmyk_dialog_answerer hands to the action
 * given to expect, counting openings in opened. Custom colours pass through the shared
 * Module1::cmyk.
 */
#include "foundation/widgets/color_picker.h"

#include "widget_test_util.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// A window holding a picker and its hidden colour field, as module windows do.
class colour_choice : public ::testing::Test {
protected:
    module1_state_guard guard;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    color_picker* picker = nullptr;
    QLineEdit* colour_text = nullptr;
    cmyk_dialog_answerer dialog;

    void SetUp() override {
        // An empty stored colour makes the first custom dialog open on black.
        Module1::cmyk = "";
        auto* layout = new QHBoxLayout(window.get());
        auto* p = new color_picker;
        p->setObjectName("cut_color_picker");
        auto* f = new QLineEdit;
        f->setObjectName("cut_mark_color");
        layout->addWidget(p);
        layout->addWidget(f);
        bind_color_field(p, f);
        window->show();
        // Looked up by name, which also checks that the layout made both widgets children of the
        // window.
        picker = child<color_picker>(window.get(), "cut_color_picker");
        colour_text = child<QLineEdit>(window.get(), "cut_mark_color");
    }

    // Static so the lambdas given to dialog.expect can call it without capturing anything.
    static void press(cmyk_values* d, const char* button) { d->findChild<QPushButton*>(button)->click(); }

    // Picks a row as the user does: opens the list and presses Return on it.
    void user_picks(int row) {
        // Handles pending events, opens the popup, sets the list's current row and presses Return
        // on it. This makes the combo box take the row as a user choice even when it is already
        // current.
        QCoreApplication::processEvents();
        picker->showPopup();
        QAbstractItemView* list = picker->view();
        list->setCurrentIndex(picker->model()->index(row, 0));
        send_key(list, Qt::Key_Return);
    }
};

TEST_F(colour_choice, offers_twelve_rows_and_starts_on_black) {
    const char* names[] = {"Black",   "White",  "Red",    "Green",    "Blue",   "Cyan",
                           "Magenta", "Yellow", "Custom", "Gradient", "Random", "None"};
    // ASSERT so the loop below never asks for a row past the end.
    ASSERT_EQ(picker->count(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(picker->itemText(i), names[i]) << "row " << i;
    EXPECT_EQ(picker->currentText(), "Black");
    // The field holds black's colour text from the start, and it stays hidden even though the
    // window is shown.
    EXPECT_EQ(colour_text->text(), "0 0 0 1");
    EXPECT_FALSE(colour_text->isVisible());
}

TEST_F(colour_choice, the_hidden_field_follows_the_chosen_row) {
    struct row_case {
        const char* name;
        int row;
        const char* colour;
    };
    // Names match regardless of case, as "green", "BLUE" and "none" show. Gradient, Random and
    // None store a word, while the ink rows list cyan, magenta, yellow and black each as 0 or 1.
    const row_case cases[] = {
        {"White", 1, "0 0 0 0"},  {"Red", 2, "0 1 1 0"},       {"green", 3, "1 0 1 0"},
        {"BLUE", 4, "1 1 0 0"},   {"Cyan", 5, "1 0 0 0"},      {"Magenta", 6, "0 1 0 0"},
        {"yellow", 7, "0 0 1 0"}, {"Gradient", 9, "Gradient"}, {"Random", 10, "Random"},
        {"none", 11, "None"},     {"Black", 0, "0 0 0 1"},
    };
    for (const row_case& c : cases) {
        picker->set_color(c.name);
        EXPECT_EQ(picker->currentIndex(), c.row) << c.name;
        EXPECT_EQ(colour_text->text(), c.colour) << c.name;
    }
    // A user's choice goes the same way.
    picker->setCurrentIndex(10);
    EXPECT_EQ(colour_text->text(), "Random");
}

TEST_F(colour_choice, an_unknown_name_changes_nothing) {
    picker->set_color("Red");
    // A row is chosen only on a whole-name match. A prefix, a trailing space, an unknown name or
    // an empty one leaves the row and the field as they were.
    for (const char* name : {"Purple", "", "Re", "Red "}) {
        picker->set_color(name);
        EXPECT_EQ(picker->currentIndex(), 2) << name;
        EXPECT_EQ(colour_text->text(), "0 1 1 0") << name;
    }
    // Indexes outside the twelve rows give an empty colour text.
    EXPECT_EQ(picker->color_value(-1), "");
    EXPECT_EQ(picker->color_value(12), "");
}

TEST_F(colour_choice, custom_opens_the_dialog_every_time) {
    // First time: the dialog starts on black; cancelling still hands out black.
    dialog.expect([](cmyk_values* d) { press(d, "PushButton1"); });
    // The stored colour is black even though the dialog is cancelled, because building the dialog
    // on an empty Module1::cmyk writes "0 0 0 1" into it.
    picker->set_color("custom");
    EXPECT_EQ(dialog.opened, 1);
    EXPECT_EQ(picker->currentIndex(), 8);
    EXPECT_EQ(colour_text->text(), "0 0 0 1");
    EXPECT_EQ(Module1::cmyk, "0 0 0 1");

    // Moving to Black first makes the next set_color("Custom") a change of row.
    picker->set_color("Black");
    dialog.expect([](cmyk_values* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("black")->text(), "100");
        d->findChild<QLineEdit*>("black")->setText("0");
        d->findChild<QLineEdit*>("cyan")->setText("50");
        press(d, "PushButton2");
    });
    picker->set_color("Custom");
    EXPECT_EQ(dialog.opened, 2);
    EXPECT_EQ(colour_text->text(), ".50 0 0 0");

    // Asked again, the dialog opens afresh on the colour stored by "OK".
    dialog.expect([](cmyk_values* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("cyan")->text(), "50");
        press(d, "PushButton1");
    });
    // color_value for the custom row opens the dialog itself and returns Module1::cmyk once the
    // dialog closes. Here the cancelled dialog leaves ".50 0 0 0".
    EXPECT_EQ(picker->color_value(8), ".50 0 0 0");
    EXPECT_EQ(dialog.opened, 3);
}

// The user choosing "Custom" while it is already the chosen row asks again;
// a choice that changes the row asks once, not twice.
TEST_F(colour_choice, choosing_custom_again_asks_again) {
    dialog.expect([](cmyk_values* d) {
        d->findChild<QLineEdit*>("black")->setText("0");
        d->findChild<QLineEdit*>("cyan")->setText("50");
        press(d, "PushButton2");
    });
    // Picking Custom from another row opens the dialog once, not once for the row change and again
    // for the choice.
    user_picks(8);
    EXPECT_EQ(dialog.opened, 1);
    EXPECT_EQ(picker->currentIndex(), 8);
    EXPECT_EQ(colour_text->text(), ".50 0 0 0");

    dialog.expect([](cmyk_values* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("cyan")->text(), "50");
        press(d, "PushButton1");
    });
    // Picking the row that is already current reopens the dialog; Cancel keeps the colour stored
    // before.
    user_picks(8);
    EXPECT_EQ(dialog.opened, 2);
    EXPECT_EQ(Module1::cmyk, ".50 0 0 0");
    EXPECT_EQ(colour_text->text(), ".50 0 0 0");

    // The same after the code selected "Custom".
    picker->set_color("Black");
    dialog.expect([](cmyk_values* d) { press(d, "PushButton1"); });
    picker->set_color("Custom");
    dialog.expect([](cmyk_values* d) {
        d->findChild<QLineEdit*>("magenta")->setText("20");
        press(d, "PushButton2");
    });
    // After the code selected Custom (the third opening), picking it again asks once more. Magenta
    // 20 joins the cyan 50 kept in Module1::cmyk.
    user_picks(8);
    EXPECT_EQ(dialog.opened, 4);
    EXPECT_EQ(colour_text->text(), ".50 .20 0 0");

    // Leaving Custom for Green opens no dialog. Events are processed so that any queued reopening
    // would show in the count.
    user_picks(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.opened, 4);
    EXPECT_EQ(colour_text->text(), "1 0 1 0");
}

TEST_F(colour_choice, pickers_share_one_custom_colour) {
    // A second picker with its own field shares Module1::cmyk with the fixture's picker.
    color_picker second;
    QLineEdit second_text;
    bind_color_field(&second, &second_text);

    dialog.expect([](cmyk_values* d) {
        d->findChild<QLineEdit*>("magenta")->setText("25");
        d->findChild<QLineEdit*>("black")->setText("0");
        press(d, "PushButton2");
    });
    second.set_color("Custom");
    EXPECT_EQ(second_text.text(), "0 .25 0 0");

    dialog.expect([](cmyk_values* d) { press(d, "PushButton1"); });
    picker->set_color("Custom");
    // The first picker's dialog opens on the colour the second picker stored, and cancelling keeps
    // it.
    EXPECT_EQ(colour_text->text(), "0 .25 0 0");
    EXPECT_EQ(dialog.opened, 2);
}

} // namespace
