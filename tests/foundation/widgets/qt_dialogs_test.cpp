#include "foundation/widgets/qt_dialogs.h"

#include "foundation/file_types.h"
#include "widget_test_util.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

bool filter_accepts(const QString& filter, const QString& file_name) {
    const QString patterns = filter.section(QLatin1Char('('), 1).chopped(1);
    for (const QString& p : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p));
        if (re.match(file_name).hasMatch()) return true;
    }
    return false;
}

TEST(qt_dialogs_filter, matches_extensions_in_any_letter_case) {
    const QString pdf = qt_name_filter(FileTypes1::Pdf().name + ";");
    for (const char* name : {"a.pdf", "B.PDF", "c.Pdf", "d.pDf", "my file.PDF"})
        EXPECT_TRUE(filter_accepts(pdf, name)) << name << " in " << pdf.toStdString();
    for (const char* name : {"a.txt", "pdf", "a.pdf.txt", "a.pd"})
        EXPECT_FALSE(filter_accepts(pdf, name)) << name;

    const QString all = qt_name_filter(FileTypes1::All());
    for (const char* name : {"a.pdf", "notes.TXT", "x.Stp", "y.sts", "photo.JPG", "k.I3"})
        EXPECT_TRUE(filter_accepts(all, name)) << name;
    EXPECT_FALSE(filter_accepts(all, "z.png"));

    EXPECT_TRUE(qt_name_filter("nothing known;").isEmpty());
}

struct question_case {
    const char* how;
    std::function<void(QMessageBox*)> answer;
    bool expected;
};

TEST(qt_dialogs_question, yes_is_true_anything_else_false) {
    auto click = [](const char* caption) {
        return [caption](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption) b->click();
        };
    };
    const question_case cases[] = {
        {"Yes", click("Yes"), true},
        {"No", click("No"), false},
        {"Return (default)", [](QMessageBox* box) { send_key(box, Qt::Key_Return); }, true},
        {"Escape", [](QMessageBox* box) { send_key(box, Qt::Key_Escape); }, false},
        {"closed", [](QMessageBox* box) { box->close(); }, false},
    };
    qt_dialogs handler;
    modal_answerer<QMessageBox> answerer;
    for (const question_case& c : cases) {
        QStringList captions;
        QString text, title;
        answerer.expect([&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) captions << b->text();
            text = box->text();
            title = box->windowTitle();
            c.answer(box);
        });
        EXPECT_EQ(handler.question("Save Preferences ?"), c.expected) << c.how;
        EXPECT_EQ(text, "Save Preferences ?");
        EXPECT_EQ(title, "TESSARIN");
        captions.sort();
        EXPECT_EQ(captions, QStringList({"No", "Yes"})) << c.how;
    }
    EXPECT_EQ(answerer.opened, 5);
}

TEST(qt_dialogs_message, shows_line_breaks_and_plain_text) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Unable to delete existing a.pdf\rI/O Error Code : 13",
         "Unable to delete existing a.pdf\nI/O Error Code : 13"},
        {"one\r\ntwo\nthree", "one\ntwo\nthree"},
        {"<b>x.pdf</b> created.", "<b>x.pdf</b> created."},
    };
    qt_dialogs handler;
    modal_answerer<QMessageBox> answerer;
    for (const auto& c : cases) {
        QString shown, title;
        Qt::TextFormat format = Qt::AutoText;
        int buttons = 0;
        answerer.expect([&](QMessageBox* box) {
            shown = box->text();
            title = box->windowTitle();
            format = box->textFormat();
            buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        });
        handler.message(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(title, "TESSARIN");
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(buttons, 1);
    }
    EXPECT_EQ(answerer.opened, 3);
}

} // namespace
