#include "imposition/module_window_ui.h"

#include "foundation/module1.h"
#include "foundation/widgets/help_window.h"
#include "foundation/widgets/menu_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace tessarin::imposition {

namespace {

// A run of some window is in progress (between its files too).
bool run_in_progress = false;

bool is_user_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Whether `target` belongs to the modal dialog now open (a message or a
// question the job shows), which must still be answerable.
bool in_active_modal(QObject* target) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    if (auto* widget = qobject_cast<QWidget*>(target)) return widget->window() == modal;
    if (auto* window = qobject_cast<QWindow*>(target)) return window == modal->windowHandle();
    return false;
}

// Drops user input addressed to any window while a job runs. The run also
// yields without user input, so the window system's own events wait; this
// catches what is delivered directly.
class input_block : public QObject {
public:
    input_block() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        return is_user_input(event->type()) && !in_active_modal(target);
    }
};

} // namespace

module_window::module_window(const char* name, QWidget* parent) : QWidget(parent), body_(new QWidget(this)) {
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
    body_->setObjectName("body");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(new MenuBar1(this));
    column->addWidget(body_);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

module_window::~module_window() = default;

bool module_window::job_busy() { return run_in_progress || Module1::job_running(); }

void module_window::set_frame(const char* title, int width, int height) {
    setWindowTitle(QString::fromLatin1(title));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    body_->setFixedSize(width, height);
}

void module_window::help_button_Action() {
    if (help_page_) help_window::show_modal(*help_page_);
}

void module_window::Event_Close() {
    auto& open = Module1::openwindows;
    const auto it = std::find(open.begin(), open.end(), name());
    if (it != open.end()) open.erase(it);
    if (help_page_) help_window::close_help(help_page_->name);
}

void module_window::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    Event_Close();
    QWidget::closeEvent(event);
}

void module_window::showEvent(QShowEvent* event) {
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button->focusPolicy() & Qt::ClickFocus) button->setFocusPolicy(Qt::TabFocus);
    QWidget::showEvent(event);
}

module_window::job_guard::job_guard(module_window& window)
    : window_(window), input_block_(std::make_unique<input_block>()) {
    window_.running_ = true;
    run_in_progress = true;
}

module_window::job_guard::~job_guard() {
    // Input that waited for the run is delivered now and dropped: a click made
    // during a run changes nothing, not even once the run is over.
    QCoreApplication::processEvents();
    input_block_.reset();
    run_in_progress = false;
    window_.running_ = false;
}

} // namespace tessarin::imposition
