#include "foundation/widgets/help_window.h"

#include "foundation/widgets/product.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

help_window::help_window(const help_page& page) {
    setObjectName(page.name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QString::fromUtf8(page.title));
    setFixedSize(600, 400);

    TextArea1 = new QPlainTextEdit(this);
    TextArea1->setObjectName("TextArea1");
    TextArea1->setReadOnly(true);
    // No horizontal scroll bar, so a line wider than the area wraps.
    TextArea1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextArea1->setStyleSheet("QPlainTextEdit { color: black; background: white; }");
    // The copyright line sits below the text, not over its lower edge.
    TextArea1->setGeometry(20, page.text_top, 560, std::min(366, 378 - page.text_top));
    // Stored with CR between lines; the text area wants LF.
    TextArea1->setPlainText(QString::fromUtf8(page.text).replace(QChar('\r'), QChar('\n')));

    copyright_label = new QLabel(this);
    copyright_label->setObjectName("copyright_label");
    copyright_label->setAlignment(Qt::AlignCenter);
    copyright_label->setGeometry(439, 380, 141, 20);
    copyright_label->setText(QString::fromStdString(Module1::copyright));
}

help_window* help_window::find(const std::string& name) {
    const QString object_name = QString::fromStdString(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        // A closed window lingers hidden until it is deleted.
        if (auto* help = qobject_cast<help_window*>(w);
            help && help->isVisible() && help->objectName() == object_name)
            return help;
    return nullptr;
}

help_window* help_window::show_help(const help_page& page) {
    help_window* window = find(page.name);
    if (!window) window = new help_window(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void help_window::show_modal(const help_page& page) {
    QPointer<help_window> help = find(page.name);
    // Modality changes only while the window is hidden.
    if (help)
        help->hide();
    else
        help = new help_window(page);
    help->setWindowModality(Qt::ApplicationModal);
    help->show();
    help->raise();
    help->activateWindow();
    QEventLoop wait;
    connect(help, &QObject::destroyed, &wait, &QEventLoop::quit);
    if (help) wait.exec();
}

void help_window::close_help(const std::string& name) {
    if (help_window* window = find(name)) window->close();
}
