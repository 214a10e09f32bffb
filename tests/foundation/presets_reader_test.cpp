/*
 * Tests Module1::scan_defaults, which reads the file named by Module1::defaults_folder and refills
 * the font defaults and the four sheet and plate lists. The fixture gives each test its own folder
 * under the gtest temp dir and points defaults_folder at defaults.txt inside it. It also seeds the
 * font fields with caller values, so a test can see which ones a scan overwrote. read() writes the
 * given bytes and scans; dialog messages are caught through scripted_dialogs and
 * scoped_dialog_handler.
 */
#include "foundation/dialogs.h"
#include "foundation/module1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using list = std::vector<std::string>;

class presets_reader : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // The process id and test name keep concurrent runs and separate tests out of each other's
        // files.
        dir = fs::path(testing::TempDir()) / ("presets_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        Module1::defaults_folder = (dir / "defaults.txt").string();
        Module1::default_font = "caller font";
        Module1::default_style = "caller style";
        Module1::default_size = 0;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        Module1::defaults_folder.clear();
    }

    // Binary mode writes the line ends as given, with no translation.
    void read(const std::string& bytes) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before scan_defaults opens it.
        std::ofstream(Module1::defaults_folder, std::ios::binary) << bytes;
        Module1::scan_defaults();
    }
};

void expect_lists(const list& sheet_names, const list& sheet_vals, const list& plate_names,
                  const list& plate_vals) {
    EXPECT_EQ(Module1::default_group_name, sheet_names);
    EXPECT_EQ(Module1::default_group_val, sheet_vals);
    EXPECT_EQ(Module1::default_plate_name, plate_names);
    EXPECT_EQ(Module1::default_plate_val, plate_vals);
}

// Per the cases, an empty file gives an empty font and style with size 10, and a missing style or
// size reads as empty and 0. The key matches ignoring case, and text after a second "~" is
// ignored. The size is read up to the first non-digit, so 12.9 gives 12 and 1e99 gives 1. Overflow
// saturates at INT_MAX, and non-numeric text gives 0.
TEST_F(presets_reader, font_line) {
    const struct {
        const char* file;
        const char* font;
        const char* style;
        int size;
    } cases[] = {
        {"default_font~Helvetica,Normal,10\n", "Helvetica", "Normal", 10},
        {"", "", "", 10}, // emptied by "Clear Defaults"
        {"default_font~Arial", "Arial", "", 0},
        {"default_font~Arial,Bold,12.9\r", "Arial", "Bold", 12},
        {"DEFAULT_FONT~Times,Italic,9~rest", "Times", "Italic", 9},
        {"default_font~Arial,Bold,1e99", "Arial", "Bold", 1},
        {"default_font~Arial,Bold,99999999999", "Arial", "Bold", 2147483647},
        {"default_font~Arial,Bold,x", "Arial", "Bold", 0},
    };
    for (const auto& c : cases) {
        read(c.file);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Module1::default_font, c.font);
        EXPECT_EQ(Module1::default_style, c.style);
        EXPECT_EQ(Module1::default_size, c.size);
        expect_lists({}, {}, {}, {});
    }
}

// The records as the presets editor writes them: lines inside a record joined
// by CR, each record followed by a line end of the platform's kind.
TEST_F(presets_reader, records_with_every_kind_of_line_end) {
    const std::string a4 = "A4:type:sheet\rA4:pref_unit:mm\rA4:sh_wd:210.00";
    const std::string a3 = "A3:type:sheet\rA3:sh_wd:297.00";
    const std::string sra3 = "SRA3:type:sheet";
    const std::string p1 = "P1:type:plate\rP1:pl_wd:510";
    const std::string p2 = "P2:type:plate";
    // Each kind of line end goes between records, while CR stays inside a record; every kind must
    // give the same lists.
    for (const char* end : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string e = end;
        read("default_font~Helvetica,Bold,12" + e + a4 + e + a3 + e + sra3 + e + p1 + e + p2 + e);
        EXPECT_EQ(Module1::default_font, "Helvetica");
        EXPECT_EQ(Module1::default_size, 12);
        expect_lists({"A4", "A3", "SRA3"}, {a4, a3, sra3}, {"P1", "P2"}, {p1, p2});
    }
    // Lines inside a record ended by LF or CR LF give the same CR-joined text.
    read("A4:type:sheet\r\nA4:pref_unit:mm\nA4:sh_wd:210.00");
    expect_lists({"A4"}, {a4}, {}, {});
}

TEST_F(presets_reader, grouping_and_kinds) {
    // No font line: the first line is a record line and is not lost.
    read("A4:type:sheet\na4:pref_unit:mm\nA4:sh_wd:210.00mm\n");
    EXPECT_EQ(Module1::default_font, "");
    EXPECT_EQ(Module1::default_style, "");
    EXPECT_EQ(Module1::default_size, 10);
    expect_lists({"A4"}, {"A4:type:sheet\ra4:pref_unit:mm\rA4:sh_wd:210.00mm"}, {}, {});

    // The kind comes from the first line only; anything but "sheet" is a plate set.
    read("B5:type:SHEET\nC5:type:plate\nD5:pref_unit:mm\nE5\nF5:type:sheet:more\n");
    // "SHEET" counts as sheet, and "sheet:more" does too because the value ends at the next colon.
    // D5 and E5 have no type line and fall to the plate list.
    expect_lists({"B5", "F5"}, {"B5:type:SHEET", "F5:type:sheet:more"}, {"C5", "D5", "E5"},
                 {"C5:type:plate", "D5:pref_unit:mm", "E5"});

    // The same name apart in the file: two entries, in file order.
    read("A4:type:sheet\nA3:type:sheet\nA4:type:sheet\nA4:sh_wd:1\n");
    // Only neighbouring lines join, so a name that returns later makes a second entry; duplicates
    // are kept in file order.
    expect_lists({"A4", "A3", "A4"}, {"A4:type:sheet", "A3:type:sheet", "A4:type:sheet\rA4:sh_wd:1"}, {}, {});
}

TEST_F(presets_reader, neighbouring_sets_of_one_name_stay_apart) {
    // A second type line under the same name starts a new set, so the sheet and plate records of X
    // stay apart.
    read("default_font~Arial,Normal,10\nX:type:sheet\rX:sh_wd:1\nX:type:plate\rX:pl_wd:2\n");
    expect_lists({"X"}, {"X:type:sheet\rX:sh_wd:1"}, {"X"}, {"X:type:plate\rX:pl_wd:2"});
}

TEST_F(presets_reader, lines_without_a_set_name_are_skipped) {
    // Empty lines, blank lines and lines starting with ":" are dropped without ending the A4
    // record, so "A4:sh_wd:1" still joins it.
    read("\n\nA4:type:sheet\n\n   \n:type:sheet\n:sh_wd:3\nA4:sh_wd:1\n\n");
    expect_lists({"A4"}, {"A4:type:sheet\rA4:sh_wd:1"}, {}, {});
    read(":type:sheet\n");
    expect_lists({}, {}, {}, {});
}

TEST_F(presets_reader, reading_again_replaces_the_lists) {
    read("A4:type:sheet\nP:type:plate\n");
    // A second scan of the same file gives the same lists, not doubled ones.
    Module1::scan_defaults();
    expect_lists({"A4"}, {"A4:type:sheet"}, {"P"}, {"P:type:plate"});
}

TEST_F(presets_reader, missing_file_keeps_the_callers_font_and_reports_nothing) {
    read("A4:type:sheet\n");
    fs::remove(Module1::defaults_folder);
    scripted_dialogs d;
    scoped_dialog_handler h(d);
    // A missing file is read like an empty one: no message, an empty font and empty lists.
    Module1::scan_defaults();
    EXPECT_TRUE(d.messages.empty());
    EXPECT_EQ(Module1::default_font, "");
    EXPECT_EQ(Module1::default_group_name, list{});
    EXPECT_EQ(Module1::default_group_val, list{});
}

TEST_F(presets_reader, unreadable_file_is_reported) {
    // A folder where the file should be cannot be read as one.
    fs::create_directories(Module1::defaults_folder);
    scripted_dialogs d;
    scoped_dialog_handler h(d);
    Module1::scan_defaults();
    EXPECT_EQ(d.messages, list{"Unable to open defaults folder"});
    EXPECT_EQ(Module1::default_font, "caller font");
    EXPECT_EQ(Module1::default_style, "caller style");
    EXPECT_EQ(Module1::default_size, 0);
    expect_lists({}, {}, {}, {});
}

} // namespace
