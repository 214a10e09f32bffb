// A message box's title as a real window manager draws it: openbox on a
// virtual X server (Xvfb). The test starts both and runs itself again on that
// display (the xcb platform); that run shows the program's short message
// boxes and compares the title openbox drew on each with the same title drawn
// in a wide window: a title cut short is drawn narrower, with an ellipsis.
// What openbox drew is read back from the screen, the title alone being what
// changes when the window's title is replaced by a blank.
//
// Without Xvfb and openbox (scripts/install-deps.sh installs them) the test
// is skipped. The second run can also measure, on a display that is already
// running, the narrowest window in which openbox draws the program's title
// whole: TESSARIN_TITLE_RUN=measure (tests/trial/edit_menu_trial.sh).
#include "foundation/widgets/product.h"
#include "foundation/widgets/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

const char* const run_variable = "TESSARIN_TITLE_RUN";

// ---- the run on the X display ----------------------------------------------------------------

// The window in its frame, as the X server has it.
QRect frame_of(QWidget* w) {
    const QWindow* window = w->windowHandle();
    return window ? window->geometry().marginsAdded(window->frameMargins()) : QRect();
}

int title_bar_height(QWidget* w) {
    const QWindow* window = w->windowHandle();
    return window ? window->frameMargins().top() : 0;
}

// The title bar of a framed window, as on the screen.
QImage grab_title_bar(QWidget* w) {
    const QRect frame = frame_of(w);
    const int bar = title_bar_height(w);
    if (bar <= 0) return {};
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, frame.left(), frame.top(), frame.width(), bar)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The title bar once the window manager has drawn it and it holds still for
// a quarter of a second, different from `before` when that is given.
QImage settled_title_bar(QWidget* w, const QImage& before = {}) {
    QImage last;
    int same = 0;
    for (int i = 0; i < 200; ++i) {
        QTest::qWait(50);
        const QImage now = grab_title_bar(w);
        if (now.isNull() || (!before.isNull() && now == before)) {
            same = 0;
            continue;
        }
        same = now == last ? same + 1 : 0;
        last = now;
        if (same >= 5) return now;
    }
    return {};
}

// Where the title's text is drawn: the pixels that change when the title
// becomes a blank, cut to their bounding box.
struct title_ink {
    QImage mask; // set where the text is drawn
    int frame_width = 0;
};

// The title as drawn, or why it could not be seen.
struct seen_title {
    std::optional<title_ink> ink;
    std::string trouble;
};

// Waits until the window is shown active inside a window manager's frame.
bool framed(QWidget* w, int milliseconds = 10000) {
    return QTest::qWaitFor([w] { return w->isActiveWindow() && title_bar_height(w) > 0; }, milliseconds);
}

seen_title title_drawn(QWidget* w) {
    if (!framed(w)) return {std::nullopt, "the window was not framed and active"};
    const QString title = w->windowTitle();
    const QImage with_title = settled_title_bar(w);
    if (with_title.isNull()) return {std::nullopt, "its title bar did not hold still"};
    w->setWindowTitle(QStringLiteral(" "));
    const QImage blank = settled_title_bar(w, with_title);
    w->setWindowTitle(title);
    if (blank.isNull()) return {std::nullopt, "its title bar did not change with the title"};
    if (blank.size() != with_title.size()) return {std::nullopt, "its frame changed size"};
    QRect box;
    QImage mask(with_title.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (with_title.pixel(x, y) != blank.pixel(x, y)) {
                mask.setPixel(x, y, 1);
                box |= QRect(x, y, 1, 1);
            }
    return {title_ink{mask.copy(box), frame_of(w).width()}, {}};
}

// A fixed-size dialog over the program's window, as the message boxes are,
// titled as they are: openbox gives it the same frame.
class title_window : public QDialog {
public:
    explicit title_window(QWidget* parent) : QDialog(parent) {
        setWindowTitle(QString::fromStdString(Module1::actual_product_name));
        setFixedSize(800, 60);
        show();
    }

    // The title drawn in a frame `width` wide.
    seen_title drawn_at(int width) {
        const int client = width - (frame_of(this).width() - this->width());
        setFixedSize(client, 60);
        if (!QTest::qWaitFor([&] { return frame_of(this).width() == width; }, 5000))
            return {std::nullopt, "openbox did not make it " + std::to_string(width) + " px wide"};
        return title_drawn(this);
    }
};

// The narrowest frame in which the title is drawn as in a wide one, found by
// halving; 0 when a width could not be seen.
int narrowest_whole(title_window& w, const QImage& whole, std::string& trouble) {
    int cut = 60, fits = 800;
    while (fits - cut > 1) {
        const int mid = (cut + fits) / 2;
        const seen_title seen = w.drawn_at(mid);
        if (!seen.ink) {
            trouble = seen.trouble;
            return 0;
        }
        (seen.ink->mask == whole ? fits : cut) = mid;
    }
    return fits;
}

void run_on_display(const std::string& what) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // The boxes open over a window of the program, as they do in use.
    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.resize(600, 400);
    // A window mapped while the window manager starts may be left as it is;
    // shown again once it runs, it is framed and given the focus.
    bool ready = false;
    for (int attempt = 0; attempt < 10 && !ready; ++attempt) {
        main.show();
        ready = framed(&main, 2000);
        if (!ready) main.hide();
    }
    ASSERT_TRUE(ready) << "no window manager framed the window and gave it the focus";

    std::optional<title_ink> wide;
    int narrowest = 0;
    {
        title_window reference(&main);
        const seen_title seen = title_drawn(&reference);
        ASSERT_TRUE(seen.ink) << "the title in a wide window: " << seen.trouble;
        wide = seen.ink;
        std::string trouble;
        narrowest = narrowest_whole(reference, wide->mask, trouble);
        ASSERT_GT(narrowest, 0) << "the title in a narrower window: " << trouble;
    }
    std::printf("openbox draws the title \"%s\" (%d px of text) whole in a frame from %d px wide\n",
                Module1::actual_product_name.c_str(), wide->mask.width(), narrowest);
    if (what == "measure") return;

    qt_dialogs handler;
    for (const char* text : {"Improper Print area", "Invalid Default File"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(framed(&main)) << "the program's window is not active again";
        seen_title in_box{std::nullopt, "the box did not open"};
        QTimer::singleShot(0, [&] {
            const auto open_box = [] {
                return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            };
            if (!QTest::qWaitFor([&] { return open_box() != nullptr; }, 10000)) return;
            QMessageBox* box = open_box();
            in_box = title_drawn(box);
            box->button(QMessageBox::Ok)->click();
        });
        handler.message(text);
        ASSERT_TRUE(in_box.ink) << in_box.trouble;
        std::printf("\"%s\": frame %d px wide, title drawn %d px wide (%d px whole)\n", text,
                    in_box.ink->frame_width, in_box.ink->mask.width(), wide->mask.width());
        EXPECT_EQ(in_box.ink->mask, wide->mask)
            << "openbox cut the title: " << in_box.ink->mask.width() << " px of text in a frame "
            << in_box.ink->frame_width << " px wide, " << wide->mask.width() << " px whole from a frame "
            << narrowest << " px wide";
        EXPECT_GE(in_box.ink->frame_width, narrowest);
    }
}

// ---- the test: Xvfb, openbox, and this program again on their display ------------------------

// A started program, ended with the test.
class process {
public:
    QProcess p;
    ~process() {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(5000)) p.kill();
        p.waitForFinished(5000);
    }
};

// openbox's title font: as installed, and at the size GNOME's title font has.
struct wm_case {
    const char* how;
    int title_points; // 0: openbox's own configuration
};

std::string openbox_config(const QString& folder, int points) {
    const QString path = QDir(folder).filePath(QStringLiteral("rc.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QString fonts;
    for (const char* place : {"ActiveWindow", "InactiveWindow"})
        fonts += QStringLiteral("<font place=\"%1\"><name>sans</name><size>%2</size><weight>bold</weight>"
                                "<slant>normal</slant></font>")
                     .arg(QLatin1String(place))
                     .arg(points);
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                              "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><theme>"
                              "<name>Clearlooks</name><titleLayout>NLIMC</titleLayout>%1</theme>"
                              "</openbox_config>\n")
                   .arg(fonts)
                   .toUtf8());
    return path.toStdString();
}

TEST(message_box_title, is_drawn_whole_by_openbox) {
    if (const QByteArray run = qgetenv(run_variable); !run.isEmpty())
        return run_on_display(run.toStdString());

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh installs them)";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    process server;
    // Xvfb picks a free display and writes its number once it accepts clients.
    server.p.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && server.p.waitForReadyRead(10000))
        number += server.p.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n'))
        << "Xvfb did not start: " << server.p.readAllStandardError().toStdString();
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    const wm_case cases[] = {{"openbox as installed", 0}, {"an 11-point title font", 11}};
    for (const wm_case& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path()); // no user's own configuration
        QStringList wm_arguments = {QStringLiteral("--sm-disable")};
        if (c.title_points) {
            const std::string rc = openbox_config(config.path(), c.title_points);
            ASSERT_FALSE(rc.empty());
            wm_arguments << QStringLiteral("--config-file") << QString::fromStdString(rc);
        }
        process wm;
        wm.p.setProcessEnvironment(env);
        wm.p.start(openbox, wm_arguments);
        ASSERT_TRUE(wm.p.waitForStarted(10000));

        process run;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QString::fromLatin1(run_variable), QStringLiteral("check"));
        run.p.setProcessEnvironment(env);
        run.p.setProcessChannelMode(QProcess::MergedChannels);
        run.p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=message_box_title.is_drawn_whole_by_openbox")});
        ASSERT_TRUE(run.p.waitForFinished(120000)) << "the run on the display did not end";
        const std::string output = run.p.readAll().toStdString();
        std::printf("-- %s\n%s", c.how, output.c_str());
        EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.p.exitCode(), 0) << output;
        EXPECT_EQ(wm.p.state(), QProcess::Running)
            << "openbox ended: " << wm.p.readAllStandardError().toStdString();
    }
}

} // namespace
