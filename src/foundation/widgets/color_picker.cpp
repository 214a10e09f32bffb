#include "foundation/widgets/color_picker.h"

#include "foundation/module1.h"
#include "foundation/widgets/cmyk_values.h"

#include <QLineEdit>

namespace {

struct color_row {
    const char* name;
    const char* value;
};

// "Custom" never hands out its own value: the custom colour stands in.
constexpr color_row rows[] = {
    {"Black", "0 0 0 1"},  {"White", "0 0 0 0"},      {"Red", "0 1 1 0"},
    {"Green", "1 0 1 0"},  {"Blue", "1 1 0 0"},       {"Cyan", "1 0 0 0"},
    {"Magenta", "0 1 0 0"}, {"Yellow", "0 0 1 0"},    {"Custom", "0 0 0 0"},
    {"Gradient", "Gradient"}, {"Random", "Random"},   {"None", "None"},
};

} // namespace

color_picker::color_picker(QWidget* parent) : QComboBox(parent)
{
    for (const color_row& row : rows) {
        cname.emplace_back(row.name);
        cvalue.emplace_back(row.value);
    }
    for (const std::string& name : cname)
        addItem(QString::fromStdString(name));
    setCurrentIndex(0);
}

std::string color_picker::color_value(int index)
{
    if (index < 0 || index >= static_cast<int>(cname.size()))
        return {};
    if (Module1::equals_ci(cname[index], "Custom")) {
        cmyk_values::ask(this);
        return Module1::cmyk;
    }
    return cvalue[index];
}

void color_picker::set_color(const std::string& name)
{
    for (std::size_t i = 0; i < cname.size(); ++i) {
        if (Module1::equals_ci(cname[i], name)) {
            setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
}

void bind_color_field(color_picker* picker, QLineEdit* field)
{
    field->hide();
    field->setText(QStringLiteral("0 0 0 1"));
    QObject::connect(picker, &QComboBox::currentIndexChanged, field, [picker, field](int index) {
        if (index >= 0)
            field->setText(QString::fromStdString(picker->color_value(index)));
    });
}
