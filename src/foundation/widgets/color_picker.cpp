/*
 * Fills a combo box with the named colour rows from Module1::color_rows and keeps each row's
 * colour text beside its name. Every choice of a row emits row_chosen, and bind_color_field turns
 * that into the row's colour text in a hidden field, opening the CMYK dialog for Custom.
 */
#include "foundation/widgets/color_picker.h"

#include "foundation/module1.h"
#include "foundation/widgets/cmyk_values.h"
#include "foundation/widgets/each_choice.h"

#include <QLineEdit>

// "Custom" never hands out its own row value: the custom colour stands in.
color_picker::color_picker(QWidget* parent) : QComboBox(parent) {
    for (const Module1::named_color& row : Module1::color_rows()) {
        cname.emplace_back(row.name);
        cvalue.emplace_back(row.text);
    }
    for (const std::string& name : cname) addItem(QString::fromStdString(name));
    setCurrentIndex(0);

    on_each_choice(this, this, [this](int index) { emit row_chosen(index); });
}

std::string color_picker::color_value(int index) {
    if (index < 0 || index >= static_cast<int>(cname.size())) return {};
    if (Module1::equals_ci(cname[index], "Custom")) {
        cmyk_values::ask(this);
        // After OK or Cancel this is whatever Module1::cmyk holds, so Cancel returns the previous
        // custom colour.
        return Module1::cmyk;
    }
    return cvalue[index];
}

void color_picker::set_color(const std::string& name) {
    for (std::size_t i = 0; i < cname.size(); ++i) {
        if (Module1::equals_ci(cname[i], name)) {
            setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
}

void bind_color_field(color_picker* picker, QLineEdit* field) {
    field->hide();
    // Holds full black until a row is chosen.
    field->setText(QStringLiteral("0 0 0 1"));
    QObject::connect(picker, &color_picker::row_chosen, field, [picker, field](int index) {
        // An index of -1, which a cleared menu reports, leaves the field's text as it is.
        if (index >= 0) field->setText(QString::fromStdString(picker->color_value(index)));
    });
}
