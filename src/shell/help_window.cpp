/*
 * Looks up fixed help pages by name and shows each one in a read-only text window that deletes
 * itself when it closes. show_help reuses the visible window whose objectName is the page's name,
 * or else builds one from the page, and then brings it to the front. close_help closes that
 * visible window. Because find skips hidden windows, a closed window that has not yet been deleted
 * is never reused.
 */
#include "shell/help_window.h"

#include "foundation/module1.h"
#include "shell/shell_globals.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

// Linear search over the five pages, returning the first whose name matches exactly. An unknown
// name gives nullptr.
const help_page* help_page_for(const std::string& name) {
    for (const help_page& page : help_pages)
        if (name == page.name) return &page;
    return nullptr;
}

help_window::help_window(const help_page& page) {
    // find matches on this objectName, so each page's window can be found by its name.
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

    // The label's top at 380 stays below the text area, which ends at text_top plus its height.
    // For example, text_top 20 gives height 358 and a bottom edge at 378, while text_top 10 is
    // capped at height 366 and ends at 376.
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

help_window* help_window::show_help(const std::string& name) {
    const help_page* page = help_page_for(name);
    // An unknown name returns before any window is made.
    if (!page) return nullptr;
    help_window* window = find(name);
    if (!window) window = new help_window(*page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void help_window::close_help(const std::string& name) {
    // Does nothing when no window of that name is visible.
    if (help_window* window = find(name)) window->close();
}
