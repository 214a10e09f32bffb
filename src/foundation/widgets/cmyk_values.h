// The custom-colour dialog: four ink percentages, each a field and a slider
// kept in step, an indicative preview, and "OK" storing the colour text in
// Module1::cmyk. Escape does nothing; only "Cancel" leaves without storing.
#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;
class QSlider;

class cmyk_values : public QDialog {
    Q_OBJECT
public:
    explicit cmyk_values(QWidget* parent = nullptr);

    // Opens a fresh dialog modally; the result is in Module1::cmyk.
    static void ask(QWidget* parent);

    void show_color();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct ink {
        QLineEdit* field;
        QSlider* slider;
    };
    ink inks[4] = {}; // cyan, magenta, yellow, black
    QFrame* color_box = nullptr;

    ink add_ink(int top, int field_left, const char* label_name, const char* caption, const char* field_name);
    void ok_pressed();
};
