/*
 * Tests the Qt dialog handler and its chooser setup. Name filters built from file types must
 * accept extensions in any letter case. Choosers must open in the desktop folder or else home,
 * with the suggested name and a readable filter. Questions return true only for Yes, and messages
 * show converted line breaks as plain text under the product's title, wide enough for that title.
 * Each blocking handler call is preceded by an armed modal_answerer, whose queued check runs
 * inside the box's own event loop and closes it.
 */
#include "foundation/widgets/qt_dialogs.h"

#include "foundation/file_types.h"
#include "foundation/widgets/product.h"
#include "support/pdf_fixtures.h"
#include "widget_test_util.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>

#include <filesystem>

namespace {

// Takes the text after the first '(' minus the last character, so the filter must end with ')'.
// Each space-separated wildcard becomes an anchored regular expression, so "*.[pP][dD][fF]"
// accepts "B.PDF" but not "a.pdf.txt".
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
    // "pdf" fails because the pattern needs a dot before the extension, and "a.pd" because it is
    // one letter short.
    for (const char* name : {"a.txt", "pdf", "a.pdf.txt", "a.pd"})
        EXPECT_FALSE(filter_accepts(pdf, name)) << name;

    const QString all = qt_name_filter(FileTypes1::All());
    for (const char* name : {"a.pdf", "notes.TXT", "x.Stp", "y.sts", "photo.JPG", "k.I3"})
        EXPECT_TRUE(filter_accepts(all, name)) << name;
    EXPECT_FALSE(filter_accepts(all, "z.png"));

    // A filter naming no known type yields an empty string rather than an empty pattern list.
    EXPECT_TRUE(qt_name_filter("nothing known;").isEmpty());
}

// Sets an environment variable for the life of the object.
class scoped_env {
public:
    // qgetenv gives an empty value both for an unset variable and an empty one, so had_ records
    // which it was and lets the destructor unset instead of leaving an empty value behind.
    scoped_env(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~scoped_env() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as the string literals used
    // here do.
    const char* name_;
    QByteArray old_;
    bool had_;
};

// The chooser opens in the user's desktop folder when there is one, else in
// the home folder, with nothing but a suggested name in its name field, and
// names its filter as people read it.
TEST(qt_dialogs_chooser, opens_in_the_desktop_or_else_home_with_an_empty_name) {
    const struct {
        const char* how;
        const char* user_dirs; // XDG_DESKTOP_DIR of user-dirs.dirs, or nullptr
        const char* made;      // folder made in the home folder, or nullptr
        // "" makes the expected folder the home folder itself; cleanPath on both sides keeps
        // separators from mattering.
        const char* opens;     // the folder it opens, in the home folder ("" for home)
    } cases[] = {
        {"no desktop folder", nullptr, nullptr, ""},
        {"desktop folder named but missing", "$HOME/Schreibtisch", nullptr, ""},
        {"Desktop", nullptr, "Desktop", "Desktop"},
        {"desktop folder named", "$HOME/Schreibtisch", "Schreibtisch", "Schreibtisch"},
    };
    const struct {
        chooser_kind kind;
        const char* filter;
        const char* suggested;
        QStringList filters;
    } kinds[] = {
        {chooser_kind::open_files, "application/pdf;", "", {"PDF document (*.[pP][dD][fF])"}},
        {chooser_kind::open_file,
         "application/pdf;text/plain;template;script;image/jpeg;",
         "",
         {"PDF document, plain text document, template, script, JPEG image (" +
          QString::fromStdString(FileTypes1::name_patterns(FileTypes1::All())) + ")"}},
        {chooser_kind::save_file,
         "text/plain;",
         "vantrel defaults.txt",
         {"plain text document (" + QString::fromStdString(FileTypes1::name_patterns("text/plain;")) + ")"}},
    };
    for (const auto& c : cases) {
        test_support::temp_folder home;
        const QString home_path = QString::fromStdString(home.path());
        // HOME and XDG_CONFIG_HOME point into a fresh temporary home, so the desktop lookup can
        // only see the folders and user-dirs.dirs this case makes. The variables are restored in
        // reverse order when the case ends.
        const scoped_env home_env("HOME", home_path.toUtf8());
        const scoped_env config_env("XDG_CONFIG_HOME", (home_path + "/.config").toUtf8());
        // With no user_dirs the variable is set empty rather than left alone, so a value from the
        // test's own environment cannot leak in.
        const scoped_env desktop_env("XDG_DESKTOP_DIR", c.user_dirs ? c.user_dirs : "");
        if (c.user_dirs) {
            std::filesystem::create_directories(home.file(".config"));
            test_support::write_file(home.file(".config/user-dirs.dirs"),
                                     std::string("XDG_DESKTOP_DIR=\"") + c.user_dirs + "\"\n");
        }
        // In the named-but-missing case the folder is not made, and the chooser is expected to
        // fall back to home.
        if (c.made) std::filesystem::create_directories(home.file(c.made));
        const QString expected = QDir(home_path).filePath(c.opens);
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(c.how) + ", " + k.filter);
            QFileDialog dialog;
            // The module windows ask for the desktop folder, as QStandardPaths names it.
            const std::string start =
                k.kind == chooser_kind::open_files
                    ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString()
                    : std::string();
            configure_chooser(dialog, k.kind, "Select", k.filter, start, k.suggested);
            EXPECT_EQ(QDir::cleanPath(dialog.directory().absolutePath()), QDir::cleanPath(expected));
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QString(k.suggested));
            EXPECT_EQ(dialog.nameFilters().join(" | "), k.filters.join(" | "));
        }
    }
}

struct question_case {
    const char* how;
    std::function<void(QMessageBox*)> answer;
    bool expected;
};

TEST(qt_dialogs_question, yes_is_true_anything_else_false) {
    // Clicks every button whose text equals the caption. If none matches, nothing closes the box
    // and the answerer reports it left open.
    auto click = [](const char* caption) {
        return [caption](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption) b->click();
        };
    };
    // Return counts as Yes because it activates the default button, while Escape and closing the
    // window both count as No.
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
        // Armed before the call, because question() blocks until the box closes, and the queued
        // check runs inside the box's own event loop.
        answerer.expect([&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) captions << b->text();
            text = box->text();
            title = box->windowTitle();
            c.answer(box);
        });
        EXPECT_EQ(handler.question("Save Preferences ?"), c.expected) << c.how;
        EXPECT_EQ(text, "Save Preferences ?");
        EXPECT_EQ(title, "TESSARIN");
        // Sorted so that only the set of captions is compared, not the order the style lays them
        // out in.
        captions.sort();
        EXPECT_EQ(captions, QStringList({"No", "Yes"})) << c.how;
    }
    // One box per case, five in all: each answer closed its box and none was missed.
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

// A window manager draws the title between the frame's icon and buttons and
// cuts it short when the box is narrower than all of them together.
TEST(qt_dialogs_message, boxes_are_wide_enough_for_their_whole_title) {
    // The product name is a global that this test overwrites; it is restored at the end, which
    // EXPECT failures do not skip.
    const std::string product = Module1::actual_product_name;
    qt_dialogs handler;
    modal_answerer<QMessageBox> answerer;
    for (const char* title : {"TESSARIN", "TESSARIN Prepress Desk Utilities"}) {
        Module1::actual_product_name = title;
        for (bool question : {false, true}) {
            SCOPED_TRACE(std::string(title) + (question ? " question" : " message"));
            int width = 0, needed = 0;
            answerer.expect([&](QMessageBox* box) {
                // Needed width is the bold title in the MDI title-bar font plus three title-bar
                // heights, standing in for the frame's buttons beside the title.
                QFont font = QApplication::font("QMdiSubWindowTitleBar");
                font.setBold(true);
                // the title and at least three title-bar buttons
                needed = QFontMetrics(font).horizontalAdvance(box->windowTitle()) +
                         3 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
                width = box->width();
                // Rejecting then closing ends both a one-button message and a Yes/No question.
                box->reject();
                box->close();
            });
            if (question)
                handler.question("OK?");
            else
                handler.message("Done.");
            EXPECT_GE(width, needed);
        }
    }
    Module1::actual_product_name = product;
}

} // namespace
