// The text-entry dialog: edits Module1::get_input_text in a large box. The
// caller sets the global, runs the dialog and reads the global back; it holds
// the edited text after "OK" and is left alone otherwise.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class get_input : public QDialog {
    Q_OBJECT
public:
    explicit get_input(QWidget* parent = nullptr);

    // Creates the dialog afresh and shows it modally.
    static void run(QWidget* parent);

    // True when "(" and ")" occur equally often; their order is not looked at.
    static bool brackets_balanced(const QString& text);

    void PushButton1_Action(); // OK
    void PushButton2_Action(); // CANCEL
    void PushButton3_Action(); // File Path

private:
    QPlainTextEdit* TextArea1;
    QCheckBox* brackets;
    QPushButton* PushButton3;
    QPushButton* PushButton2;
    QPushButton* PushButton1;
};
