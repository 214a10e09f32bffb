/*
 * Builds the uninstaller's fixed-geometry window: a logo, two centred question lines, and YES and
 * QUIT buttons. The constructor lays out the widgets, wires the buttons and calls Event_Open,
 * which sets the product name, the second question line, the logo and the title. YES takes the
 * data folder from app_data_path, hands it to remove_installation, shows the outcome through
 * show_message and closes; QUIT only closes. show_message is a replaceable callback whose default
 * is a modal box, so by default the window closes only after the message has been read.
 */
#include "uninstaller/uninstall_window.h"

#include "app_data/app_data_path.h"
#include "uninstaller/uninstall_steps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

// The logo lives in this library's resources, which a static library must load.
static void load_resources() { Q_INIT_RESOURCE(uninstaller); }

namespace {

// Each question line is 440 wide from x 80, so it is centred in the 600-wide window; its text is
// blue, 20 points, and cannot be selected or copied.
QLabel* question_label(QWidget* parent, const char* name, const QString& text, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(80, top, 440, 33);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QPushButton* bold_button(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Both buttons share the row at y 221 and the same 80 by 44 size; only the left edge passed in
    // differs.
    button->setGeometry(left, 221, 80, 44);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    // Return and Escape press neither button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

uninstall::uninstall(QWidget* parent) : QWidget(parent) {
    setObjectName("uninstall");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    resize(600, 400);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    Canvas1 = new QLabel(this);
    Canvas1->setObjectName("Canvas1");
    Canvas1->setGeometry(275, 22, 50, 50);
    Canvas1->setAttribute(Qt::WA_TranslucentBackground);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->setScaledContents(true);

    Label1 = question_label(this, "Label1", "Are you sure you wish to delete", 119);
    // Left empty here; Event_Open writes the product name into it.
    Label2 = question_label(this, "Label2", QString(), 164);
    // Made in focus order: "YES" first, although it stands on the right.
    PushButton1 = bold_button(this, "PushButton1", "YES", 314);
    PushButton2 = bold_button(this, "PushButton2", "QUIT", 207);

    // Titled with the product name, as every message box of the application.
    show_message = [this](const QString& text) {
        // exec blocks until OK is pressed, so the close in PushButton1_Action runs only after the
        // message is dismissed.
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(actual_product_name), text,
                        QMessageBox::Ok, this);
        box.exec();
    };
    connect(PushButton1, &QPushButton::clicked, this, &uninstall::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &uninstall::PushButton2_Action);
    // Called last, because it writes into Label2 and Canvas1, which must already exist.
    Event_Open();
}

void uninstall::Event_Open() {
    actual_product_name = "TESSARIN";
    const QString product = QString::fromStdString(actual_product_name);
    Label2->setText(product + " installation files ?");
    // The resources are registered before the pixmap is read from the resource path below.
    load_resources();
    Canvas1->setPixmap(QPixmap(":/uninstaller/logo.png"));
    setWindowTitle(product + " Uninstaller");
}

void uninstall::PushButton1_Action() {
    // The same folder text goes to the removal and to the message, which names it when something
    // is left.
    const std::string folder = app_data_path();
    const uninstall_outcome outcome = remove_installation(folder);
    show_message(QString::fromStdString(uninstall_message(outcome, actual_product_name, folder)));
    // The window closes whatever the outcome, so YES runs at most once.
    close();
}

void uninstall::PushButton2_Action() { close(); }

void uninstall::closeEvent(QCloseEvent* event) {
    // The only window: closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
    event->accept();
}
