// Every window as the user meets it, in the program's font: each length field
// shows the widest value a sheet can take, in any unit, whole, and no control
// sits on or past the border of the panel that holds it.
#include "foundation/module1.h"
#include "foundation/widgets/cmyk_values.h"
#include "foundation/widgets/get_input.h"
#include "foundation/widgets/help_window.h"
#include "foundation/widgets/measure.h"
#include "imposition/module_window_ui.h"
#include "shell/help_texts.h"
#include "shell/module_windows.h"
#include "shell_fixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <map>
#include <sstream>

namespace {

using tessarin::imposition::module_window;

// The largest sheet a PDF page can be, 200 inches, in each unit the program
// offers, as a length field writes it: the integer digits of that size and two
// decimals. Any digit may stand in each place, so the field must hold the
// font's widest digit there; signed fields also a minus sign.
QString widest_value(const QFontMetrics& fm, bool is_signed) {
    QChar widest = '0';
    for (QChar d = '1'; d <= '9'; d = QChar(d.unicode() + 1))
        if (fm.horizontalAdvance(d) > fm.horizontalAdvance(widest)) widest = d;
    int digits = 0;
    for (const std::string& unit : Module1::unit_array) {
        const double size = 14400.0 / Module1::to_points(1.0, unit);
        digits = std::max(digits, static_cast<int>(QString::number(static_cast<long long>(size)).size()));
    }
    return QString(is_signed ? "-" : "") + QString(digits, widest) + '.' + QString(2, widest);
}

// The room QLineEdit gives its text: the style's contents rectangle less the
// text margins and its own horizontal margin of 2 pixels at each side, less
// the pixel it keeps for the cursor and any overhang of the last glyph.
int text_room(const QLineEdit& field) {
    QStyleOptionFrame panel;
    panel.initFrom(&field);
    panel.rect = field.rect();
    panel.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &field) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    panel.features = QStyleOptionFrame::None;
    QRect r = field.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &field);
    r = r.marginsRemoved(field.textMargins());
    const int overhang = std::max(0, -field.fontMetrics().minRightBearing());
    return r.width() - 2 * 2 - 1 - overhang;
}

std::string describe(const QRect& r) {
    std::ostringstream s;
    s << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return s.str();
}

std::string name_of(const QWidget* w) {
    const QString n = w->objectName();
    return (n.isEmpty() ? QString(w->metaObject()->className()) : n).toStdString();
}

// What a control covers of its panel: a label only its text, placed as its
// alignment puts it; any other control its whole rectangle.
QRect covered(const QWidget* c) {
    const auto* label = qobject_cast<const QLabel*>(c);
    if (!label || label->text().isEmpty() || label->wordWrap()) return c->geometry();
    const QRect inside = label->contentsRect();
    const QSize text(std::min(label->fontMetrics().horizontalAdvance(label->text()), inside.width()),
                     std::min(label->fontMetrics().height(), inside.height()));
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, inside)
        .translated(label->pos());
}

// A holder of controls: a window's body, a tab page, a group box or a plain
// frame; the inner parts of composite controls are not looked into.
bool is_panel(const QWidget* w) {
    if (qobject_cast<const QStackedWidget*>(w->parentWidget()) &&
        qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget()))
        return true;
    if (qobject_cast<const QGroupBox*>(w)) return true;
    const char* cls = w->metaObject()->className();
    return w->isWindow() || qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
}

// What a window shows wrong: length fields too narrow for the widest value,
// controls that reach the border of their panel.
std::vector<std::string> layout_faults(QWidget* window) {
    std::vector<std::string> faults;
    const std::string where = name_of(window) + ": ";
    for (auto* field : window->findChildren<measure*>()) {
        if (!field->isVisibleTo(window)) continue;
        for (QObject* o : field->parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (other && other != field && other->isVisibleTo(window) &&
                covered(other).intersects(field->geometry()))
                faults.push_back(where + "length field " + name_of(field) + " at " +
                                 describe(field->geometry()) + " runs into " + name_of(other) + " at " +
                                 describe(covered(other)));
        }
        const bool is_signed = qobject_cast<measure_n*>(field) != nullptr;
        const QString widest = widest_value(field->fontMetrics(), is_signed);
        const int need = field->fontMetrics().horizontalAdvance(widest);
        const int room = text_room(*field);
        if (need > room)
            faults.push_back(where + "length field " + name_of(field) + " shows " + std::to_string(room) +
                             " px of the " + std::to_string(need) + " px \"" + widest.toStdString() + "\"");
    }
    std::function<void(QWidget*)> walk = [&](QWidget* panel) {
        // A tab page fills its panel's frame; elsewhere the holder's own frame and margins count.
        const bool page = !panel->isWindow() && qobject_cast<QStackedWidget*>(panel->parentWidget());
        const QRect room = page ? panel->rect().adjusted(1, 1, -1, -1) : panel->contentsRect();
        for (QObject* o : panel->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c || c->isWindow() || !c->isVisibleTo(window)) continue;
            if (!room.contains(covered(c)))
                faults.push_back(where + name_of(c) + " at " + describe(covered(c)) + " reaches past " +
                                 name_of(panel) + "'s room " + describe(room));
            if (is_panel(c)) walk(c);
            if (auto* tabs = qobject_cast<QTabWidget*>(c))
                for (int i = 0; i < tabs->count(); ++i) walk(tabs->widget(i));
        }
    };
    walk(window);
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

class layout_fit : public shell_test {};

// The layout faults of the modal dialog `open` shows.
std::vector<std::string> modal_faults(const std::function<void()>& open) {
    std::vector<std::string> faults{"no dialog shown"};
    QTimer::singleShot(0, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            faults = layout_faults(d);
            d->close();
        }
    });
    open();
    return faults;
}

// The main menu and every module window, in each unit the main menu offers
// (a unit label is as wide as its unit's name) and with the controls that
// options show, then the dialogs the windows open: text entry, the custom
// colour and a help page.
TEST_F(layout_fit, every_window_shows_its_lengths_whole_within_its_panels) {
    start();
    ASSERT_TRUE(started);
    // What shows the controls a window hides as it opens.
    const std::map<std::string, std::function<void(QWidget*)>> showing_all = {
        {"ups", [](QWidget* w) { w->findChild<QCheckBox*>("turn")->click(); }},
        {"centre_pin", [](QWidget* w) { w->findChild<QLineEdit*>("sec_pages")->setText("8"); }},
    };
    for (const std::string& unit : Module1::unit_array) {
        SCOPED_TRACE(unit);
        Module1::pref_unit = unit;
        menu->show();
        EXPECT_EQ(joined(layout_faults(menu.get())), "");
        for (const char* name : {"ups", "single_copy", "centre_pin", "defaults", "pdf_info"}) {
            SCOPED_TRACE(name);
            module_window* w = tessarin::shell::module_window_for(name);
            ASSERT_NE(w, nullptr);
            w->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(joined(layout_faults(w)), "");
            if (const auto it = showing_all.find(name); it != showing_all.end()) {
                it->second(w);
                QCoreApplication::processEvents();
                EXPECT_EQ(joined(layout_faults(w)), "") << "with the options' controls shown";
            }
            w->close();
            delete w;
            Module1::openwindows.clear();
        }
    }

    EXPECT_EQ(joined(modal_faults([] { get_input::run(nullptr); })), "");
    EXPECT_EQ(joined(modal_faults([] { cmyk_values::ask(nullptr); })), "");
    help_window* help = help_window::show_help(help_pages[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(joined(layout_faults(help)), "");
    help->close();
}

} // namespace
