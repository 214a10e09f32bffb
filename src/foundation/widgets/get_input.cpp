/*
 * Opens a modal text editor over Module1::get_input_text, which it loads at start and writes back
 * only when OK passes the bracket check. File Path inserts a chosen PDF path at the cursor, and
 * Cancel closes without storing the text. The run helper makes a fresh dialog each time and blocks
 * until it closes.
 */
#include "foundation/widgets/get_input.h"

#include "foundation/dialogs.h"
#include "foundation/file_types.h"
#include "foundation/module1.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QPushButton* make_button(QWidget* parent, const char* name, const char* caption, int x) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    // Return types a line break in the text, so no button is the default.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(x, 182, 80, 20);
    return button;
}

} // namespace

get_input::get_input(QWidget* parent) : QDialog(parent) {
    setObjectName("get_input");
    setWindowTitle("Text Input");
    setFixedSize(490, 226);
    setModal(true);

    TextArea1 = new QPlainTextEdit(this);
    TextArea1->setObjectName("TextArea1");
    TextArea1->setGeometry(20, 20, 450, 150);
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Starts from the last accepted text, so a cancelled edit is shown again unchanged next time.
    TextArea1->setPlainText(QString::fromStdString(Module1::get_input_text));

    brackets = new QCheckBox("Validate Brackets", this);
    brackets->setObjectName("brackets");
    // Checking starts on for each new dialog.
    brackets->setChecked(true);
    brackets->setGeometry(20, 182, 136, 20);

    PushButton3 = make_button(this, "PushButton3", "File Path", 180);
    PushButton2 = make_button(this, "PushButton2", "CANCEL", 289);
    PushButton1 = make_button(this, "PushButton1", "OK", 390);
    connect(PushButton1, &QPushButton::clicked, this, &get_input::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &get_input::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &get_input::PushButton3_Action);
}

void get_input::run(QWidget* parent) {
    get_input dialog(parent);
    dialog.exec();
}

bool get_input::brackets_balanced(const QString& text) {
    // Only the counts of "(" and ")" are compared: "(a)(b)" has two of each and passes, while
    // "((a)" has two and one and fails.
    return text.count(QChar('(')) == text.count(QChar(')'));
}

void get_input::PushButton1_Action() {
    const QString text = TextArea1->toPlainText();
    // With checking on, an unbalanced text shows a message and leaves the dialog open for editing.
    if (brackets->isChecked() && !brackets_balanced(text)) {
        Module1::msg_box("Brackets are not balanced.");
        return;
    }
    // The stored text is changed only here, just before the dialog closes with accept.
    Module1::get_input_text = text.toStdString();
    accept();
}

void get_input::PushButton2_Action() { reject(); }

void get_input::PushButton3_Action() {
    // The file chooser is limited to the Pdf file type; an empty path means the chooser was closed
    // without a file.
    const std::string path = dialogs().choose_open_file("File Path", FileTypes1::Pdf().name + ";");
    if (path.empty()) return;
    // Replaces the selection, or inserts at the cursor when nothing is selected.
    TextArea1->textCursor().insertText(QString::fromStdString(path));
}
