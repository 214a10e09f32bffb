// The inspector's texts: the report (CR line ends, TAB cells) and the rows of
// the page-box table, in each unit.
#include "pdf_info/pdf_report.h"

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "support/comma_locale.h"
#include "support/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace test_support;
using namespace tessarin::pdf_info;

namespace {

struct report_test : ::testing::Test {
    temp_folder dir;
    scripted_dialogs answers;
    scoped_dialog_handler handler{answers};
    // Runs after every test: drops Module1::pdfo and puts pref_unit back to "mm". The cases set
    // pref_unit themselves, so without this the next test would start in whatever unit the last
    // case left.
    ~report_test() override {
        Module1::pdfo.reset();
        Module1::pref_unit = "mm";
    }

    // Each call rewrites the same in.pdf, so a later call replaces the file an earlier result came
    // from. EXPECT_TRUE is used, not ASSERT_TRUE, because gtest's ASSERT macros only work in
    // functions that return void; on failure the empty or partial data is still returned.
    page_data analysed(const std::vector<page_spec>& pages) {
        make_pdf(dir.file("in.pdf"), pages);
        page_data d;
        EXPECT_TRUE(analyze_pdf(dir.file("in.pdf"), d));
        return d;
    }
};

// A page whose media box starts at the origin, w by h points. The rotation stays empty unless one
// is passed.
page_spec sized(double w, double h, std::optional<double> rotate = {}) {
    page_spec p;
    p.media = box{0, 0, w, h};
    p.rotate = rotate;
    return p;
}

// A4 in points. For example 595.28 / 72 * 25.4 = 210.0016, shown as 210.002 mm, and 841.89 gives
// 297.0001, shown as 297.000.
const page_spec a4 = sized(595.28, 841.89);

} // namespace

// When every page has the same size and rotation, the report is one size line, an empty line (the
// "\r\r") and the count, with no table. A 90 degree rotation swaps the size shown, so turned A4
// reads 841.890 x 595.280.
TEST_F(report_test, one_size_and_rotation_gives_the_size_line_and_the_count) {
    const page_data one = analysed({a4});
    const page_data many = analysed({a4, a4, a4});
    const page_data turned = analysed({sized(595.28, 841.89, 90), sized(595.28, 841.89, 90)});
    struct case_ {
        const char* unit;
        const page_data& data;
        std::string text;
    };
    const case_ cases[] = {
        {"mm", one, "Page Size : 210.002 x 297.000 mm     Rotation : 0\r\rPage Count : 1"},
        {"in", one, "Page Size : 8.268 x 11.693 in     Rotation : 0\r\rPage Count : 1"},
        {"cm", one, "Page Size : 21.000 x 29.700 cm     Rotation : 0\r\rPage Count : 1"},
        {"pt", one, "Page Size : 595.280 x 841.890 pt     Rotation : 0\r\rPage Count : 1"},
        {"pt", many, "Page Size : 595.280 x 841.890 pt     Rotation : 0\r\rPage Count : 3"},
        {"pt", turned, "Page Size : 841.890 x 595.280 pt     Rotation : 90\r\rPage Count : 2"},
    };
    // The same analysed data is reported in each unit, so the unit is applied when the text is
    // built, from Module1::pref_unit at that moment.
    for (const case_& c : cases) {
        SCOPED_TRACE(c.unit);
        Module1::pref_unit = c.unit;
        EXPECT_EQ(report_text(c.data), c.text);
        EXPECT_FALSE(report_has_table(c.data));
    }
}

// When pages differ, Min and Max are taken per dimension, so the pair need not match any page. A4
// plus A4 turned 90 shows 595.280 x 841.890 and 841.890 x 595.280, which gives Min 595.280 x
// 595.280 and Max 841.890 x 841.890. The "& Orientation" header and the rotation cell appear only
// when rotations differ. Each row is the page number followed by two tabs.
TEST_F(report_test, pages_that_differ_get_the_extremes_and_a_page_table) {
    struct case_ {
        const char* name;
        std::vector<page_spec> pages;
        const char* unit;
        std::string text;
    };
    const case_ cases[] = {
        {"sizes and rotations differ",
         {a4, sized(595.28, 841.89, 90)},
         "pt",
         "Page Size - Min : 595.280 x 595.280 pt     Max : 841.890 x 841.890 pt\r"
         "Page Count : 2     Different Page Orientation\r"
         "\r"
         "Page\tSize (pt) & Orientation\r"
         "1\t\t595.280 x 841.890\t0\r"
         "2\t\t841.890 x 595.280\t90\r"},
        {"only sizes differ",
         {a4, sized(72, 144), a4},
         "in",
         "Page Size - Min : 1.000 x 2.000 in     Max : 8.268 x 11.693 in\r"
         "Page Count : 3\r"
         "\r"
         "Page\tSize (in)\r"
         "1\t\t8.268 x 11.693\r"
         "2\t\t1.000 x 2.000\r"
         "3\t\t8.268 x 11.693\r"},
        {"only rotations differ",
         {a4, sized(595.28, 841.89, 180)},
         "mm",
         "Page Size - Min : 210.002 x 297.000 mm     Max : 210.002 x 297.000 mm\r"
         "Page Count : 2     Different Page Orientation\r"
         "\r"
         "Page\tSize (mm) & Orientation\r"
         "1\t\t210.002 x 297.000\t0\r"
         "2\t\t210.002 x 297.000\t180\r"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        const page_data d = analysed(c.pages);
        Module1::pref_unit = c.unit;
        EXPECT_EQ(report_text(d), c.text);
        EXPECT_TRUE(report_has_table(d));
    }
}

TEST_F(report_test, pages_that_read_alike_are_one_size_in_the_unit_shown) {
    // A5 measured through user units 1, 2 and 10: equal pages whose sizes
    // in points differ only in the last bits of a double.
    std::vector<page_spec> a5_in_units;
    // The fourth page repeats unit 1, so the pages analysed with other units sit between two plain
    // ones.
    for (const double unit : {1.0, 2.0, 10.0, 1.0}) {
        page_spec p = sized(419.53 / unit, 595.28 / unit);
        // The page is stored divided by its user unit and carries /UserUnit, so multiplying back
        // gives the A5 size in points, give or take rounding.
        p.extra_entries = "/UserUnit " + Module1::str(unit);
        a5_in_units.push_back(p);
    }
    const page_data a5 = analysed(a5_in_units);
    // A thousandth of a point shows in points, not in millimetres.
    const page_data nearly = analysed({sized(200, 300), sized(200.001, 300)});
    struct case_ {
        const char* name;
        const page_data& data;
        const char* unit;
        std::string text;
    };
    const case_ cases[] = {
        {"A5 in points", a5, "pt", "Page Size : 419.530 x 595.280 pt     Rotation : 0\r\rPage Count : 4"},
        {"A5 in millimetres", a5, "mm",
         "Page Size : 148.001 x 210.002 mm     Rotation : 0\r\rPage Count : 4"},
        {"a thousandth of a point in millimetres", nearly, "mm",
         "Page Size : 70.556 x 105.833 mm     Rotation : 0\r\rPage Count : 2"},
        {"a thousandth of a point in points", nearly, "pt",
         "Page Size - Min : 200.000 x 300.000 pt     Max : 200.001 x 300.000 pt\r"
         "Page Count : 2\r"
         "\r"
         "Page\tSize (pt)\r"
         "1\t\t200.000 x 300.000\r"
         "2\t\t200.001 x 300.000\r"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        Module1::pref_unit = c.unit;
        EXPECT_EQ(report_text(c.data), c.text);
        // The table flag must agree with the text: a tab appears only in table rows.
        EXPECT_EQ(report_has_table(c.data), c.text.find('\t') != std::string::npos);
    }
}

TEST_F(report_test, numbers_do_not_follow_a_decimal_comma_locale) {
    const page_data d = analysed({a4, sized(100.5, 200.25)});
    Module1::pref_unit = "pt";
    // The expected text is built before the locale changes, so it is the plain-C result to compare
    // against.
    const std::string expected = report_text(d);
    // setlocale's returned pointer can be overwritten by a later call, so the name is copied into
    // a string before switching.
    const std::string old_locale = std::setlocale(LC_ALL, nullptr);
    if (!use_comma_locale()) GTEST_SKIP() << "no decimal-comma locale";
    EXPECT_EQ(report_text(d), expected);
    EXPECT_NE(expected.find("100.500 x 200.250"), std::string::npos) << expected;
    // EXPECT failures do not return early, so this restore runs whether or not the checks above
    // pass.
    std::setlocale(LC_ALL, old_locale.c_str());
}

TEST_F(report_test, nothing_analysed_gives_no_report_and_no_rows) {
    const page_data none;
    EXPECT_EQ(report_text(none), "");
    EXPECT_FALSE(report_has_table(none));
    // With nothing analysed, no page text gives rows: not all pages (""), not page 1, not page 0.
    for (const char* page_no : {"", "1", "0"}) EXPECT_TRUE(bbox_rows(none, page_no).empty()) << page_no;
}

// The box rows hold the label, the page, then left, bottom, width and height, with two decimals.
// The trim box 1,0,96,100 pt is 0.35 mm left; its width is 95 pt, which is 33.51 mm. Subtracting
// the rounded right and left edges would give 33.87 - 0.35 = 33.52 instead.
TEST_F(report_test, box_rows_in_each_unit) {
    page_spec shifted = a4;
    shifted.trim = box{1, 0, 96, 100}; // Width from the points, not from the rounded Left and Right
    const page_data d = analysed({shifted});
    struct case_ {
        const char* unit;
        bbox_row media, trim;
    };
    const case_ cases[] = {
        {"mm",
         {"Media Box", "1", "0.00", "0.00", "210.00", "297.00"},
         {"Trim Box", "1", "0.35", "0.00", "33.51", "35.28"}},
        {"in",
         {"Media Box", "1", "0.00", "0.00", "8.27", "11.69"},
         {"Trim Box", "1", "0.01", "0.00", "1.32", "1.39"}},
        {"cm",
         {"Media Box", "1", "0.00", "0.00", "21.00", "29.70"},
         {"Trim Box", "1", "0.04", "0.00", "3.35", "3.53"}},
        {"pt",
         {"Media Box", "1", "0.00", "0.00", "595.28", "841.89"},
         {"Trim Box", "1", "1.00", "0.00", "95.00", "100.00"}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.unit);
        Module1::pref_unit = c.unit;
        const auto rows = bbox_rows(d, "");
        ASSERT_EQ(rows.size(), 3u); // media, trim, closing row: no crop, art or bleed box
        EXPECT_EQ(rows[0], c.media);
        EXPECT_EQ(rows[1], c.trim);
        // The closing row is a default, all-empty bbox_row.
        EXPECT_EQ(rows[2], bbox_row{});
    }
}

// Per page the rows come in the order Media, Crop, Art, Trim, Bleed, followed by an empty row. A
// box a page lacks is simply left out.
TEST_F(report_test, the_page_field_chooses_every_page_one_page_or_none) {
    page_spec full = a4;
    full.crop = box{5, 5, 590, 836};
    full.art = box{10, 10, 580, 830};
    full.trim = box{9, 9, 586, 832};
    full.bleed = box{0, 0, 595.28, 841.89};
    page_spec no_trim = full;
    no_trim.trim.reset();
    const page_data d = analysed({full, no_trim, full});
    Module1::pref_unit = "pt";

    const auto all = bbox_rows(d, "");
    ASSERT_EQ(all.size(), 17u); // 6 + 5 (page 2 has no trim box) + 6
    const char* const labels[] = {"Media Box", "Crop Box", "Art Box", "Trim Box", "Bleed Box", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(all[i][0], labels[i]);
        // Every box row carries the page number, but the closing row's page cell is empty.
        EXPECT_EQ(all[i][1], i < 5 ? "1" : "");
    }
    const char* const page2[] = {"Media Box", "Crop Box", "Art Box", "Bleed Box", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(all[6 + i][0], page2[i]);
    EXPECT_EQ(all[16], bbox_row{});
    // This is page 2's crop box, 5,5,590,836: width 590 - 5 = 585 and height 836 - 5 = 831.
    EXPECT_EQ(all[7], (bbox_row{"Crop Box", "2", "5.00", "5.00", "585.00", "831.00"}));

    struct case_ {
        const char* page_no;
        std::size_t rows;
        const char* page;
    };
    // The page field is read as a number: "2.9" drops its fraction and "02" its leading zero, both
    // giving page 2. Zero, negative, past-the-end, blank or non-numeric text gives no rows. Page
    // 2's five rows count its closing row, so one page still ends with the empty row.
    const case_ cases[] = {
        {"2", 5, "2"}, {"2.9", 5, "2"}, {"02", 5, "2"}, {"3", 6, "3"}, {"1", 6, "1"},
        {"0", 0, ""},  {"-1", 0, ""},   {"4", 0, ""},   {" ", 0, ""},  {"abc", 0, ""},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.page_no);
        const auto rows = bbox_rows(d, c.page_no);
        ASSERT_EQ(rows.size(), c.rows);
        if (c.rows) {
            EXPECT_EQ(rows[0][1], c.page);
        }
    }
}
