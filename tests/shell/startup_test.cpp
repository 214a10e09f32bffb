/*
 * Tests the main menu's start-up against a fresh temporary data folder. Each test first lays out
 * or blocks files under the application folder; start() then runs Event_Open. The test reads the
 * returned flag, the messages and questions recorded by the scripted dialogs, the Module1 shared
 * settings and the matching controls. Several tests then close the menu to check whether quitting
 * offers to save and whether pref.txt keeps the bytes written before start. The fallback font, the
 * window title and the installed font list are also checked as plain functions, with no menu.
 */
#include "shell_fixture.h"

#include "foundation/pdf/pdf_document.h"
#include "shell/startup.h"
#include "support/pdf_inspect.h"

#include <QFileInfo>
#include <QPushButton>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

TEST_F(shell_test, first_run_creates_the_folder_start_pdf_and_scripts) {
    main_menu& m = start();
    ASSERT_TRUE(started);
    EXPECT_TRUE(dialogs_.messages.empty());

    EXPECT_TRUE(fs::is_directory(app_folder()));
    EXPECT_TRUE(fs::is_directory(app_file("scripts")));
    // The scripts folder is made but left empty.
    EXPECT_TRUE(fs::is_empty(app_file("scripts")));
    const std::string pdf = app_file("start_pdfo.pdf");
    const auto check = test_support::qpdf_check(pdf);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(test_support::page_count(pdf), 1);
    const auto box = test_support::media_box(pdf, 1);
    // 595.28 by 841.89 points is A4, 210 by 297 mm.
    EXPECT_DOUBLE_EQ(box[2] - box[0], 595.28);
    EXPECT_DOUBLE_EQ(box[3] - box[1], 841.89);
    // The first nine bytes are the header followed by a carriage return, not a line feed.
    EXPECT_EQ(read_file(pdf).substr(0, 9), "%PDF-1.5\r");

    EXPECT_EQ(Module1::app_folder, app_folder());
    EXPECT_EQ(Module1::defaults_folder, app_file("defaults.txt"));
    EXPECT_EQ(Module1::pref_folder, app_file("pref.txt"));
    ASSERT_NE(Module1::pdfo, nullptr);

    // Defaults without preferences: 1 point in force, and the field shows it.
    EXPECT_EQ(Module1::pref_unit, "mm");
    EXPECT_EQ(unit_menu()->currentText(), "mm");
    EXPECT_DOUBLE_EQ(Module1::size_tol, 1.0);
    // A tolerance of 1.0 shows as "1", with no decimals.
    EXPECT_EQ(tolerance()->text(), "1");
    EXPECT_FALSE(Module1::view_imposed);
    EXPECT_FALSE(view_imposed_pdf()->isChecked());

    const QString title = m.windowTitle();
    EXPECT_TRUE(title.startsWith("TESSARIN Utilities - ")) << title.toStdString();
    EXPECT_TRUE(title.endsWith(TESSARIN_VERSION)) << title.toStdString();
    EXPECT_EQ(control<QTabWidget>("menu_panel")->tabText(0), title);

    // The first quit always offers to save.
    m.close();
    EXPECT_EQ(dialogs_.questions, std::vector<std::string>{"Save Preferences ?"});
}

// An empty file already at the start PDF's path counts as present: its size must still be 0 after
// start-up.
TEST_F(shell_test, existing_start_pdf_is_left_alone) {
    fs::create_directories(app_folder());
    write_file(app_file("start_pdfo.pdf"), "");
    start();
    ASSERT_TRUE(started);
    EXPECT_EQ(fs::file_size(app_file("start_pdfo.pdf")), 0u);
    // A start PDF that cannot be opened does not keep the shared document from being made.
    EXPECT_NE(Module1::pdfo, nullptr);
}

TEST_F(shell_test, start_pdf_that_cannot_be_written_is_reported_and_start_up_goes_on) {
    fs::create_directories(app_folder());
    // The link points into folders that do not exist, so writing through it fails while the path
    // itself stays taken.
    fs::create_symlink(data_home.file("missing/folder/start.pdf"), app_file("start_pdfo.pdf"));
    start();
    ASSERT_TRUE(started);
    EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Unable to create the start PDF file."});
    EXPECT_TRUE(fs::is_directory(app_file("scripts")));
    EXPECT_EQ(Module1::pref_unit, "mm");
    // No temporary file is left behind.
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(app_folder()))
        entries.push_back(e.path().filename().string());
    // Sorted because directory_iterator gives no set order. Only the scripts folder and the link
    // may remain.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"scripts", "start_pdfo.pdf"}));
}

TEST_F(shell_test, application_folder_in_the_way_ends_start_up) {
    // A plain file where the application folder belongs makes start-up fail, with started left
    // false.
    write_file(app_folder(), "not a folder");
    main_menu& m = start();
    EXPECT_FALSE(started);
    EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Unable to install application."});
    EXPECT_FALSE(fs::exists(data_home.file("TESSARIN/scripts")));

    // Closing asks nothing and writes nothing.
    m.close();
    EXPECT_TRUE(dialogs_.questions.empty());
    // Quitting neither asks a question nor touches the file that blocked the folder.
    EXPECT_EQ(read_file(app_folder()), "not a folder");
}

// One pref.txt content and what start-up must make of it. field is the tolerance field's text,
// which can differ in form from size_tol: 8.5 is shown as "8.50".
struct pref_case {
    const char* name;
    std::string content;
    const char* unit;
    double size_tol;
    const char* field;
    bool view_imposed;
    bool asks_at_quit;   // no usable preferences: the first quit offers to save
    const char* message; // nullptr: none
};

void PrintTo(const pref_case& c, std::ostream* os) { *os << c.name; }

class preference_lines : public shell_test, public ::testing::WithParamInterface<pref_case> {};

TEST_P(preference_lines, give_unit_tolerance_and_box) {
    const pref_case& c = GetParam();
    fs::create_directories(app_folder());
    write_file(app_file("pref.txt"), c.content);
    main_menu& m = start();
    ASSERT_TRUE(started);

    EXPECT_EQ(Module1::pref_unit, c.unit);
    EXPECT_EQ(unit_menu()->currentText().toStdString(), c.unit);
    EXPECT_DOUBLE_EQ(Module1::size_tol, c.size_tol);
    EXPECT_EQ(tolerance()->text().toStdString(), c.field);
    EXPECT_EQ(Module1::view_imposed, c.view_imposed);
    EXPECT_EQ(view_imposed_pdf()->isChecked(), c.view_imposed);
    if (c.message)
        EXPECT_EQ(dialogs_.messages, std::vector<std::string>{c.message});
    else
        EXPECT_TRUE(dialogs_.messages.empty());

    // Saving is declined, so in every case, the damaged ones included, pref.txt must still hold
    // exactly the bytes written before start.
    dialogs_.default_answer = false;
    m.close();
    // The question is asked exactly when the case says the preferences gave nothing usable.
    EXPECT_EQ(!dialogs_.questions.empty(), c.asks_at_quit);
    EXPECT_EQ(read_file(app_file("pref.txt")), c.content);
}

// Shared by the three cases in which no known item can be read.
const char* const damaged = "The preferences file is damaged. Default settings are used.";

// Traced through the cases. Keys and units match without regard to case ("IN" gives "in"). Once
// any item is known, a missing or empty tolerance is 0, not the default 1. "3mm" under unit cm
// gives 8.5, which is 3 mm in points to two decimals, shown as "8.50". A CR ends the line, and
// nothing after it is read. A later item overrides an earlier one. Text after a second tilde is
// dropped. An unknown unit is skipped while view_imposed still applies. The binary string is built
// with a length of 16, so the bytes after the NUL stay in.
INSTANTIATE_TEST_SUITE_P(
    shell, preference_lines,
    ::testing::Values(
        pref_case{"capitals", "PREF_UNIT~IN|TOLERANCE~2|VIEW_IMPOSED~1\n", "in", 2, "2", true, false,
                  nullptr},
        pref_case{"empty_values", "pref_unit~|tolerance~|view_imposed~0\n", "mm", 0, "0", false, false,
                  nullptr},
        pref_case{"tolerance_in_mm", "pref_unit~cm|tolerance~3mm|view_imposed~0\n", "cm", 8.5, "8.50", false,
                  false, nullptr},
        pref_case{"second_line_ignored",
                  "pref_unit~pt|tolerance~1.5|view_imposed~1\r\npref_unit~in|tolerance~9|view_imposed~0\n",
                  "pt", 1.5, "1.5", true, false, nullptr},
        pref_case{"cr_ends_the_line", "pref_unit~in\rpref_unit~cm", "in", 0, "0", false, false, nullptr},
        pref_case{"later_item_wins", "pref_unit~in|view_imposed~1|pref_unit~cm|view_imposed~0", "cm", 0, "0",
                  false, false, nullptr},
        pref_case{"text_after_second_tilde_dropped", "tolerance~4~9|pref_unit~in", "in", 4, "4", false, false,
                  nullptr},
        pref_case{"unknown_unit_and_keys_skipped", "colour~red|pref_unit~furlong|view_imposed~1", "mm", 0,
                  "0", true, false, nullptr},
        pref_case{"empty_file", "", "mm", 1.0, "1", false, true, damaged},
        pref_case{"no_known_item", "hello world\n", "mm", 1.0, "1", false, true, damaged},
        pref_case{"binary", std::string("pref_unit~in|\0\xff\xfe", 16), "mm", 1.0, "1", false, true,
                  damaged}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder at pref.txt's path cannot be read as a file. That gives its own message, different from
// the damaged-content one, and leaves the defaults in force.
TEST_F(shell_test, unreadable_preferences_are_reported_and_defaults_used) {
    fs::create_directories(app_file("pref.txt")); // a folder where the file should be
    start();
    ASSERT_TRUE(started);
    EXPECT_EQ(dialogs_.messages,
              std::vector<std::string>{"Unable to read the preferences file. Default settings are used."});
    EXPECT_EQ(Module1::pref_unit, "mm");
    EXPECT_DOUBLE_EQ(Module1::size_tol, 1.0);
}

// The cases show the choice. Helvetica comes first, then Arial, then Courier, each matched without
// regard to case and returned as spelled in the list. When none of those is installed, Nimbus Sans
// is taken over Nimbus Mono PS and C059, and Nimbus Mono PS over C059. With no known name, the
// first installed name is used, and "Helvetica" when the list is empty.
TEST(shell_startup, fallback_font_prefers_helvetica_then_arial_then_courier) {
    struct {
        std::vector<std::string> installed;
        const char* font;
    } cases[] = {
        {{"Arial", "Courier", "DejaVu Sans"}, "Arial"},
        {{"zapf", "courier"}, "courier"},
        {{"Courier", "HELVETICA", "Arial"}, "HELVETICA"},
        {{"C059", "Nimbus Mono PS", "Nimbus Sans"}, "Nimbus Sans"},
        {{"C059", "Nimbus Mono PS"}, "Nimbus Mono PS"},
        {{"DejaVu Sans", "Liberation Serif"}, "DejaVu Sans"},
        {{}, "Helvetica"},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::fallback_font(c.installed), c.font) << c.font;
}

TEST_F(shell_test, presets_file_font_settings_are_completed) {
    // Per the cases, a font name that is not installed is kept as given, an empty style becomes
    // Normal and a size of 0 becomes 10. A line with no default_font item falls back to the choice
    // among Module1::fonts.
    struct {
        const char* line;
        const char* font; // nullptr: the fallback among the installed fonts
        const char* style;
        int size;
    } cases[] = {
        {"default_font~Not Installed Face,,0\n", "Not Installed Face", "Normal", 10},
        {"default_font~Arial,Bold,12\n", "Arial", "Bold", 12},
        {"A4:type:sheet\n", nullptr, "Normal", 10},
    };
    // Each pass rewrites defaults.txt, and start() builds a new menu that replaces the previous
    // one and reads the new file.
    for (const auto& c : cases) {
        fs::create_directories(app_folder());
        write_file(app_file("defaults.txt"), c.line);
        start();
        ASSERT_TRUE(started);
        const std::string font = c.font ? c.font : shell::fallback_font(Module1::fonts);
        EXPECT_EQ(Module1::default_font, font) << c.line;
        EXPECT_EQ(Module1::default_style, c.style) << c.line;
        EXPECT_EQ(Module1::default_size, c.size) << c.line;
    }
}

// With no font in the presets file the default is Helvetica as fontconfig
// binds it: its installed metric twin, never the first family in the list.
TEST_F(shell_test, default_font_is_helvetica_as_fontconfig_binds_it_and_the_font_menu_shows_it) {
    fs::create_directories(app_folder());
    write_file(app_file("defaults.txt"), "");
    main_menu& m = start();
    ASSERT_TRUE(started);
    EXPECT_EQ(Module1::default_font, "Nimbus Sans") << "fonts-urw-base35's twin of Helvetica";

    m.show();
    m.menu_button(101)->click(); // SET DEFAULTS
    QWidget* defaults = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "defaults") defaults = w;
    ASSERT_NE(defaults, nullptr);
    auto* font_menu = defaults->findChild<QComboBox*>("font_menu");
    ASSERT_NE(font_menu, nullptr);
    // The font menu must open on the same name that start-up chose.
    EXPECT_EQ(font_menu->currentText().toStdString(), Module1::default_font);
    defaults->close();
    // The closed window's posted deletion is delivered before the menu is hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m.hide();
}

TEST(shell_startup, window_title_names_the_release_stage) {
    // The release stage picks the prefix: "final" puts nothing before "Version", while "beta" puts
    // "Beta" before it.
    EXPECT_EQ(shell::window_title("TESSARIN", "final", "1.2.3"), "TESSARIN Utilities - Version : 1.2.3");
    EXPECT_EQ(shell::window_title("TESSARIN", "beta", "0.9.0"), "TESSARIN Utilities - Beta Version : 0.9.0");
}

TEST(shell_startup, installed_fonts_are_listed_once_each) {
    const auto fonts = shell::installed_fonts();
    ASSERT_FALSE(fonts.empty());
    // A strict order of lower-cased neighbours means the list is sorted without regard to case,
    // and no two names are equal or differ only in case.
    for (std::size_t i = 1; i < fonts.size(); ++i)
        EXPECT_LT(Module1::lower(fonts[i - 1]), Module1::lower(fonts[i]));
}
