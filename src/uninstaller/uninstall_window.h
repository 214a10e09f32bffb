// The uninstaller's one window: asks whether to delete the application's
// installation files, and on "YES" removes them and says how it went. The
// program ends when the window closes.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

class uninstall : public QWidget {
    Q_OBJECT
public:
    explicit uninstall(QWidget* parent = nullptr);

    std::string actual_product_name;

    // Shows a message and returns when it has been read; a modal box with OK
    // unless replaced (tests).
    std::function<void(const QString&)> show_message;

    void PushButton1_Action(); // YES
    void PushButton2_Action(); // QUIT

    QLabel* Canvas1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* PushButton1;
    QPushButton* PushButton2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
};
