/*
 * Tests the CMYK colour dialog. The dialog opens on the text in Module1::cmyk and shows each ink
 * as a percentage in a line edit, paired with a 0 to 100 slider and a preview box; "OK" writes the
 * inks back to Module1::cmyk as fractions. Each test sets Module1::cmyk before building the
 * dialog, because the dialog reads it when it is built. Questions the dialog asks go to scripted
 * answers. A field and its slider update each other, so most inputs are typed key by key, and the
 * expected texts depend on where each slider starts.
 */
#include "foundation/widgets/cmyk_values.h"

#include "foundation/dialogs.h"
#include "widget_test_util.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <array>

namespace {

// Object names of the four fields in ink order; each slider is named after its field plus
// "_slider". The index n used throughout the tests picks from this array.
const char* const ink_names[4] = {"cyan", "magenta", "yellow", "black"};

class custom_colour_dialog : public ::testing::Test {
protected:
    module1_state_guard guard;
    scripted_dialogs answers;
    // Declared after answers, so it is built after answers and destroyed before it, since members
    // follow declaration order. The tests read each question asked from answers.questions and
    // queue the replies in answers.answers.
    scoped_dialog_handler seam{answers};

    QLineEdit* field(QWidget* d, int ink) { return child<QLineEdit>(d, ink_names[ink]); }
    QSlider* slider(QWidget* d, int ink) {
        return child<QSlider>(d, (std::string(ink_names[ink]) + "_slider").c_str());
    }

    // Types each text over its field's whole text, as a user would (a text
    // set in one go is cut to its whole part by the slider).
    void set_fields(QWidget* d, const std::array<const char*, 4>& texts) {
        for (int n = 0; n < 4; ++n) {
            field(d, n)->selectAll();
            // An empty text is entered by deleting the selected text, since there are no keys to
            // type over it.
            if (*texts[n])
                type_text(field(d, n), texts[n]);
            else
                send_key(field(d, n), Qt::Key_Delete);
        }
    }

    // Samples the middle of the 120 by 120 colour box from a grab, so the check sees the colour
    // actually painted.
    QRgb preview(QWidget* d) {
        auto* box = child<QFrame>(d, "color_box");
        return box->grab().toImage().pixel(60, 60);
    }

    void press(QWidget* d, const char* button) { child<QPushButton>(d, button)->click(); }
};

TEST_F(custom_colour_dialog, opens_on_the_custom_colour) {
    struct opening_case {
        const char* cmyk;
        std::array<const char*, 4> fields;
        const char* cmyk_after;
    };
    // Each case gives the starting Module1::cmyk, the four percentages expected in the fields and
    // the Module1::cmyk text expected afterwards. An empty text opens on black (0 0 0 100) and is
    // written back as "0 0 0 1". A lone "1" fills cyan, reads the missing inks as 0 and is left as
    // it was.
    const opening_case cases[] = {
        {"", {"0", "0", "0", "100"}, "0 0 0 1"},
        {".50 0 .05 1", {"50", "0", "5", "100"}, ".50 0 .05 1"},
        // A fraction that is not exact in binary still shows its percentage.
        {".29 .57 0 .01", {"29", "57", "0", "1"}, ".29 .57 0 .01"},
        {"1", {"100", "0", "0", "0"}, "1"},
    };
    for (const opening_case& c : cases) {
        Module1::cmyk = c.cmyk;
        cmyk_values d;
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(field(&d, n)->text(), c.fields[n]) << ink_names[n] << " from " << c.cmyk;
            // The slider must stand at the number its field's text gives, so field and slider
            // agree from the moment the dialog opens.
            EXPECT_EQ(slider(&d, n)->value(), Module1::val(c.fields[n])) << ink_names[n];
        }
        EXPECT_EQ(Module1::cmyk, c.cmyk_after);
    }
    // With the empty text the dialog opens on full black, so the preview is black.
    Module1::cmyk = "";
    cmyk_values first;
    EXPECT_EQ(preview(&first), qRgb(0, 0, 0));
    EXPECT_EQ(first.windowTitle(), "CMYK Color Values");
    EXPECT_EQ(first.size(), QSize(394, 226));
}

TEST_F(custom_colour_dialog, layout_captions_and_tab_order) {
    Module1::cmyk = "0 0 0 0";
    cmyk_values d;
    d.show();
    const struct {
        const char* name;
        QRect geometry;
        const char* caption; // label or button text; nullptr for the rest
    } controls[] = {
        {"Label1", {11, 20, 59, 20}, "Cyan"},
        {"cyan", {80, 20, 50, 22}, nullptr},
        {"cyan_slider", {142, 22, 100, 23}, nullptr},
        {"Label2", {11, 52, 59, 20}, "Magenta"},
        {"magenta", {80, 52, 50, 22}, nullptr},
        {"magenta_slider", {142, 54, 100, 23}, nullptr},
        {"Label3", {11, 84, 59, 20}, "Yellow"},
        {"yellow", {80, 84, 50, 22}, nullptr},
        {"yellow_slider", {142, 86, 100, 23}, nullptr},
        {"Label4", {11, 116, 59, 20}, "Black"},
        {"black", {82, 116, 50, 22}, nullptr},
        {"black_slider", {142, 118, 100, 23}, nullptr},
        {"PushButton1", {118, 186, 59, 20}, "Cancel"},
        {"PushButton2", {196, 186, 80, 20}, "OK"},
        {"color_box", {254, 20, 120, 120}, nullptr},
        {"Label5", {0, 150, 394, 20}, "Displayed color is only indicative not accurate"},
    };
    for (const auto& c : controls) {
        QWidget* w = child<QWidget>(&d, c.name);
        if (!w) continue;
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        // Labels are right aligned against their fields, except the note along the bottom, which
        // spans the dialog's full width and is centred.
        if (auto* label = qobject_cast<QLabel*>(w); label) {
            EXPECT_EQ(label->text(), c.caption);
            const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
            EXPECT_EQ(h, std::string(c.name) == "Label5" ? Qt::AlignHCenter : Qt::AlignRight) << c.name;
            // The caption fits its label.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), c.geometry.width()) << c.name;
        }
        if (auto* button = qobject_cast<QPushButton*>(w); button) {
            EXPECT_EQ(button->text(), c.caption);
        }
    }
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(field(&d, n)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << ink_names[n];
        QSlider* s = slider(&d, n);
        EXPECT_EQ((std::array<int, 4>{s->minimum(), s->maximum(), s->singleStep(), s->pageStep()}),
                  (std::array<int, 4>{0, 100, 1, 20}))
            << ink_names[n];
        EXPECT_TRUE(s->hasTracking());
    }
    EXPECT_TRUE(child<QPushButton>(&d, "PushButton2")->isDefault());
    // Without a close button the title bar offers no way to dismiss the dialog. Equal minimum and
    // maximum sizes keep it from being resized.
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d.minimumSize(), d.maximumSize());

    // Tab order: each field, then its slider, ink by ink, then "Cancel" and "OK".
    const char* order[] = {"cyan",          "cyan_slider", "magenta",      "magenta_slider", "yellow",
                           "yellow_slider", "black",       "black_slider", "PushButton1",    "PushButton2"};
    // Walks the focus chain from the cyan field, skipping widgets that take no focus, such as
    // labels and the colour box. If the chain runs out, that step compares an empty name and the
    // walk stops.
    QWidget* w = child<QWidget>(&d, order[0]);
    for (std::size_t i = 1; w && i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        while (w && w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
        EXPECT_EQ(w ? w->objectName() : QString(), order[i]);
    }
}

TEST_F(custom_colour_dialog, fields_and_sliders_keep_in_step) {
    Module1::cmyk = "0 0 0 0";
    cmyk_values d;
    QLineEdit* cyan = field(&d, 0);
    QSlider* cyan_slider = slider(&d, 0);

    // The field is focused and emptied so the keys typed next make its whole text. The slider
    // already stands at 0, which is what an empty text reads as.
    cyan->setFocus();
    cyan->setText("");
    type_text(cyan, "12");
    EXPECT_EQ(cyan_slider->value(), 12);
    type_text(cyan, ".7"); // a decimal tail stays while the whole part agrees
    EXPECT_EQ(cyan->text(), "12.7");
    EXPECT_EQ(cyan_slider->value(), 12);

    // Moving the slider rewrites the field with its whole number.
    cyan_slider->setValue(30);
    EXPECT_EQ(cyan->text(), "30");

    cyan->setText("abc"); // a word reads as 0
    EXPECT_EQ(cyan_slider->value(), 0);
    EXPECT_EQ(cyan->text(), "0");

    cyan->setText("15");
    type_text(cyan, "0"); // 150: the slider stops at 100 and the field follows
    EXPECT_EQ(cyan_slider->value(), 100);
    EXPECT_EQ(cyan->text(), "100");
}

TEST_F(custom_colour_dialog, preview_follows_the_fields) {
    struct preview_case {
        std::array<const char*, 4> fields;
        QRgb colour;
    };
    // The expected colours fit each channel as 255 × (1 − ink − black). For example, magenta 40
    // with black 60 gives green 255 × 0 = 0 and red and blue 255 × 0.4 = 102. Cyan 50 gives red
    // 127.5, painted as 128.
    const preview_case cases[] = {
        {{"0", "0", "0", "0"}, qRgb(255, 255, 255)},    {{"100", "0", "0", "0"}, qRgb(0, 255, 255)},
        {{"50", "0", "0", "0"}, qRgb(128, 255, 255)},   {{"0", "40", "0", "60"}, qRgb(102, 0, 102)},
        {{"0", "0", "20.9", "0"}, qRgb(255, 255, 204)}, // whole part only
        {{"-20", "0", "0", "0"}, qRgb(255, 255, 255)},  // out of range counts as 0
    };
    for (const preview_case& c : cases) {
        Module1::cmyk = "0 0 0 0";
        cmyk_values d;
        // Each case starts a fresh dialog on white, so inks from one case cannot leak into the
        // next.
        set_fields(&d, c.fields);
        EXPECT_EQ(QColor(preview(&d)), QColor(c.colour))
            << c.fields[0] << " " << c.fields[1] << " " << c.fields[2] << " " << c.fields[3];
    }
}

TEST_F(custom_colour_dialog, ok_stores_the_colour_text) {
    struct ok_case {
        std::array<const char*, 4> fields;
        const char* cmyk;
    };
    // OK writes each ink as a fraction of 1 with two decimals, dropping the leading zero and
    // writing 0 and 1 bare. It reads the field text, not the slider, so 12.7 rounds to .13 and
    // 99.6 to 1. "abc", an empty field and the minus values here give 0.
    const ok_case cases[] = {
        {{"100", "0", "0", "0"}, "1 0 0 0"},
        {{"50", "0", "5", "0"}, ".50 0 .05 0"},
        {{"12.7", "33.33", "99.6", "0.4"}, ".13 .33 1 0"},
        {{"abc", "", "-0", "25"}, "0 0 0 .25"},
        {{"-5", "-0.001", "0", "0"}, "0 0 0 0"},
    };
    for (const ok_case& c : cases) {
        Module1::cmyk = "";
        cmyk_values d;
        set_fields(&d, c.fields);
        // These texts stay as typed. Each slider either already stands at the whole number its
        // field reads as (0 for "abc", "" and "-0"), or moves to exactly the typed number. So OK
        // is tested on the texts the cases list.
        for (int n = 0; n < 4; ++n) ASSERT_EQ(field(&d, n)->text(), c.fields[n]) << ink_names[n];
        press(&d, "PushButton2");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(Module1::cmyk, c.cmyk)
            << c.fields[0] << " " << c.fields[1] << " " << c.fields[2] << " " << c.fields[3];
    }

    // Above 100: the slider already stands at 100, so the field keeps 250.
    Module1::cmyk = "1 0 0 0";
    cmyk_values d;
    field(&d, 0)->setText("250");
    ASSERT_EQ(field(&d, 0)->text(), "250");
    press(&d, "PushButton2");
    EXPECT_EQ(Module1::cmyk, "1 0 0 0");
    // None of these colours has black at 100 alongside another ink, so no question was asked.
    EXPECT_TRUE(answers.questions.empty());
}

TEST_F(custom_colour_dialog, full_black_with_other_inks_asks_first) {
    // The question comes when black is at 100 together with another ink. "No" leaves the dialog
    // open and Module1::cmyk as it was; "Yes" stores the colour and closes the dialog.
    const char* question = "Black is 100%. Ok to proceed ?";
    Module1::cmyk = ".10 0 0 0";
    {
        cmyk_values d;
        d.show();
        set_fields(&d, {"0", "20", "0", "100"});
        // One scripted reply is used per press; false answers "No".
        answers.answers = {false};
        press(&d, "PushButton2");
        EXPECT_EQ(answers.questions, std::vector<std::string>{question});
        EXPECT_EQ(Module1::cmyk, ".10 0 0 0");
        EXPECT_TRUE(d.isVisible()) << "No returns to editing";

        answers.answers = {true};
        press(&d, "PushButton2");
        EXPECT_EQ(Module1::cmyk, "0 .20 0 1");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    }
    answers.questions.clear();
    {
        cmyk_values d;
        set_fields(&d, {"0", "0", "0", "100"});
        press(&d, "PushButton2");
        EXPECT_TRUE(answers.questions.empty()) << "black alone needs no question";
        EXPECT_EQ(Module1::cmyk, "0 0 0 1");
    }
    {
        // Black typed above 100 is full black too.
        cmyk_values d;
        // Black is first typed to 100, so setting "120" in one go leaves the slider where it is
        // and the field keeps the text. OK still stores black as 1.
        set_fields(&d, {"30", "0", "0", "100"});
        field(&d, 3)->setText("120");
        ASSERT_EQ(field(&d, 3)->text(), "120");
        press(&d, "PushButton2");
        EXPECT_EQ(answers.questions, std::vector<std::string>{question});
        EXPECT_EQ(Module1::cmyk, ".30 0 0 1");
    }
}

TEST_F(custom_colour_dialog, cancel_and_escape_keep_the_colour) {
    Module1::cmyk = ".50 0 0 0";
    cmyk_values d;
    d.show();
    set_fields(&d, {"0", "0", "100", "0"});
    QLineEdit* yellow = field(&d, 2);
    yellow->setFocus();

    // Escape goes both to the focused field and to the dialog itself; neither closes the dialog or
    // touches the stored colour.
    send_key(yellow, Qt::Key_Escape);
    send_key(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "Escape must do nothing";
    EXPECT_EQ(Module1::cmyk, ".50 0 0 0");

    press(&d, "PushButton1");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(Module1::cmyk, ".50 0 0 0");

    // Return presses "OK", the default button.
    cmyk_values again;
    again.show();
    QLineEdit* black = field(&again, 3);
    black->setFocus();
    // Setting "40" moves the black slider up from 0. Return in the field then triggers the default
    // "OK", adding .40 to the colour the dialog opened on.
    black->setText("40");
    send_key(black, Qt::Key_Return);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(Module1::cmyk, ".50 0 0 .40");
}

} // namespace
