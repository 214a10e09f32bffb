// The product's small logo, drawn by the program: a press sheet holding four
// pages in the process colours. Any window may show it.
#pragma once

#include <QWidget>

class tessarin_logo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
