// The colour chooser for printer's marks: twelve named rows, each standing for
// a colour text. "Custom" asks for the colour in the custom-colour dialog.
#pragma once

#include <QComboBox>
#include <string>
#include <vector>

class QLineEdit;

class color_picker : public QComboBox {
    Q_OBJECT
public:
    explicit color_picker(QWidget* parent = nullptr);

    std::vector<std::string> cname;  // row names, in row order
    std::vector<std::string> cvalue; // colour text of each row

    // The colour text of a row; for "Custom" the dialog opens (modal) and the
    // custom colour is returned. Empty for an index that is no row.
    std::string color_value(int index);
    // Selects the first row of that name, letter case ignored; an unknown
    // name leaves the selection as it is.
    void set_color(const std::string& name);

signals:
    // The holding window's change handler hangs here. Fires when the selected
    // row changes, whether the user or the code selects it, and also when the
    // user picks the row that is already selected, so that choosing "Custom"
    // again asks for the colour again.
    void row_chosen(int index);
};

// Keeps `field` (hidden) holding the colour text of the picker's selected row,
// as the engines read it. Call before the window first selects a row.
void bind_color_field(color_picker* picker, QLineEdit* field);
