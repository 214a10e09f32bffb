/*
 * Tests the preset text format and the shared lists it fills. sheet_record writes one set as lines
 * of the form name:key:value joined by CR, reads back the lines of one set, checks which names the
 * format can hold and finds a name ignoring case. Module1::store_set fills four parallel static
 * lists: sheet names and values, and plate names and values. presets_file turns the font defaults
 * and those lists into presets or export text, parses such text and installs it into Module1.
 * Those lists are shared static state, so the presets_lists fixture empties them before and after
 * each test.
 */
#include "foundation/module1.h"
#include "foundation/presets_file.h"
#include "foundation/sheet_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using list = std::vector<std::string>;

// Sets every field except the plate ones; as the first test shows, write then emits empty pl_
// lines and a "sheet" type line.
sheet_record::values a4_values() {
    sheet_record::values v;
    v.pref_unit = "mm";
    v.sh_wd = "210.00";
    v.sh_ht = "297.00";
    v.prt_wd = "200.00";
    v.prt_ht = "287.00";
    v.bleed = "0.00";
    v.bleed_length = "1.00";
    v.bleed_offset = "-1.00";
    v.cut_mark_color = "Custom";
    return v;
}

TEST(sheet_record, written_record_reads_back_line_by_line) {
    const std::string text = sheet_record::write("A4", a4_values());
    // The type line comes first, then every field in a fixed order, each prefixed by the set name.
    // Lines are joined by CR with none after the last, and unset fields are still written with an
    // empty value.
    EXPECT_EQ(text, "A4:type:sheet\rA4:pref_unit:mm\rA4:pl_wd:\rA4:pl_ht:\rA4:pl_o:\rA4:pl_g:\r"
                    "A4:sh_wd:210.00\rA4:sh_ht:297.00\rA4:prt_wd:200.00\rA4:prt_ht:287.00\r"
                    "A4:bleed:0.00\rA4:bleed_length:1.00\rA4:bleed_offset:-1.00\rA4:cut_mark_color:Custom");
    // The set is asked for as "a4" yet all 14 "A4" lines come back, so the name match ignores
    // letter case.
    const std::vector<sheet_record::entry> e = sheet_record::read(text, "a4");
    ASSERT_EQ(e.size(), 14u);
    // The keys and values in the order write emitted them; the ASSERT above guarantees e has as
    // many entries as this array.
    const std::pair<const char*, const char*> expected[] = {{"type", "sheet"},
                                                            {"pref_unit", "mm"},
                                                            {"pl_wd", ""},
                                                            {"pl_ht", ""},
                                                            {"pl_o", ""},
                                                            {"pl_g", ""},
                                                            {"sh_wd", "210.00"},
                                                            {"sh_ht", "297.00"},
                                                            {"prt_wd", "200.00"},
                                                            {"prt_ht", "287.00"},
                                                            {"bleed", "0.00"},
                                                            {"bleed_length", "1.00"},
                                                            {"bleed_offset", "-1.00"},
                                                            {"cut_mark_color", "Custom"}};
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].key, expected[i].first);
        EXPECT_EQ(e[i].value, expected[i].second);
    }

    // Setting a plate field makes write emit type plate; the 13 characters are exactly
    // "P:type:plate\r".
    sheet_record::values plate;
    plate.pl_wd = "510.00";
    EXPECT_EQ(sheet_record::write("P", plate).substr(0, 13), "P:type:plate\r");
}

TEST(sheet_record, reading_keeps_only_the_sets_own_lines_and_three_fields) {
    // Lines split at CR, LF or CR LF. "X:sh_wd:1:2" is kept with value "1", "Y:sh_wd:5" is dropped
    // as another set, "x:bleed" matches ignoring case with an empty value, and a bare "X" gives an
    // entry with an empty key.
    const auto e = sheet_record::read("X:sh_wd:1:2\r\nY:sh_wd:5\nx:bleed\rX\rX:bleed_offset:12mm", "X");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].key, "sh_wd");
    EXPECT_EQ(e[0].value, "1"); // a value ends at a further ":"
    EXPECT_EQ(e[1].key, "bleed");
    EXPECT_EQ(e[1].value, "");
    EXPECT_EQ(e[2].key, "");
    EXPECT_EQ(e[3].value, "12mm");
}

TEST(sheet_record, names_the_format_can_carry_and_lookup_ignoring_case) {
    // Empty names and names holding ":", CR or LF are refused, since those characters separate
    // fields and lines; spaces, "~" and "," are allowed.
    for (const char* bad : {"", "a:b", "a\rb", "a\nb"}) EXPECT_FALSE(sheet_record::storable_name(bad)) << bad;
    for (const char* good : {"A4", " A4 ", "19x26", "a~b,c"}) EXPECT_TRUE(sheet_record::storable_name(good));
    const list names = {"A4", "B2", "a4"};
    // find returns the index of the first match ignoring case, so "a4" hits "A4" at 0 before the
    // exact "a4" at 2; with no match it returns nullopt.
    EXPECT_EQ(sheet_record::find(names, "a4"), 0u);
    EXPECT_EQ(sheet_record::find(names, "b2"), 1u);
    EXPECT_EQ(sheet_record::find(names, "A5"), std::nullopt);
}

class presets_lists : public testing::Test {
protected:
    void SetUp() override { Module1::clear_sets(); }
    void TearDown() override { Module1::clear_sets(); }
};

// The first argument picks the plate list when true and the sheet list when false, so "A4" can sit
// in both. store_set returns true when it appends and false when it replaces an entry of the same
// kind.
TEST_F(presets_lists, store_appends_or_replaces_the_first_of_its_kind) {
    EXPECT_TRUE(Module1::store_set(false, "A4", "A4:type:sheet"));
    EXPECT_TRUE(Module1::store_set(true, "A4", "A4:type:plate"));
    EXPECT_TRUE(Module1::store_set(false, "B2", "B2:type:sheet"));
    // Another letter case replaces the record; the name keeps its first text.
    EXPECT_FALSE(Module1::store_set(false, "a4", "a4:type:sheet\ra4:sh_wd:1"));
    EXPECT_EQ(Module1::default_group_name, (list{"A4", "B2"}));
    EXPECT_EQ(Module1::default_group_val, (list{"a4:type:sheet\ra4:sh_wd:1", "B2:type:sheet"}));
    EXPECT_EQ(Module1::default_plate_name, list{"A4"});
    EXPECT_EQ(Module1::default_plate_val, list{"A4:type:plate"});
}

TEST_F(presets_lists, export_then_import_gives_the_same_presets) {
    Module1::default_font = "DejaVu Sans";
    Module1::default_style = "Bold";
    // A negative size checks that the font line carries the sign through export and back.
    Module1::default_size = -3;
    // Z is stored before A4, and the expected head starts with Z's record, so the export keeps
    // list order rather than sorting.
    Module1::store_set(false, "Z", sheet_record::write("Z", a4_values()));
    Module1::store_set(false, "A4", sheet_record::write("A4", a4_values()));
    sheet_record::values plate;
    plate.pl_wd = "510.00";
    plate.pref_unit = "in";
    Module1::store_set(true, "P1", sheet_record::write("P1", plate));
    const list names = Module1::default_group_name, vals = Module1::default_group_val,
               plate_names = Module1::default_plate_name, plate_vals = Module1::default_plate_val;

    const std::string exported = presets_file::current_export_text();
    // A header line, then the font line with font, style and size after "~" joined by commas, then
    // the records; the header with its LF is 17 bytes.
    const std::string head = "VANTREL Defaults\ndefault_font~DejaVu Sans,Bold,-3\nZ:type:sheet\r";
    EXPECT_EQ(exported.substr(0, head.size()), head);
    // The presets file is the exported file without its header.
    EXPECT_EQ(presets_file::current_text(), exported.substr(17));

    // The lists and the font name are cleared, so the checks after install show that install
    // restored them.
    Module1::clear_sets();
    Module1::default_font.clear();
    const std::optional<presets_file> back = presets_file::parse_export(exported);
    ASSERT_TRUE(back);
    back->install();
    EXPECT_EQ(Module1::default_group_name, names);
    EXPECT_EQ(Module1::default_group_val, vals);
    EXPECT_EQ(Module1::default_plate_name, plate_names);
    EXPECT_EQ(Module1::default_plate_val, plate_vals);
    EXPECT_EQ(Module1::default_font, "DejaVu Sans");
    EXPECT_EQ(Module1::default_style, "Bold");
    EXPECT_EQ(Module1::default_size, -3);
}

// Per the cases, the header matches ignoring case and may end in LF, CR LF or CR. A space before
// or after it, a missing header or empty text makes parse_export refuse.
TEST(presets_file, export_header_and_font_line) {
    const struct {
        const char* text;
        bool accepted;
        bool font;
        list sheets;
    } cases[] = {
        {"VANTREL Defaults\n", true, false, {}},
        {"vantrel defaults\r\ndefault_font~A,B,9\r\nX:type:sheet\r\n", true, true, {"X"}},
        {"VANTREL Defaults\rX:type:sheet\rX:sh_wd:1\r", true, false, {"X"}}, // records from the second line
        {" VANTREL Defaults\n", false, false, {}},
        {"VANTREL Defaults \n", false, false, {}},
        {"default_font~A,B,9\nX:type:sheet\n", false, false, {}}, // defaults.txt itself
        {"", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::optional<presets_file> p = presets_file::parse_export(c.text);
        // ASSERT stops the loop at the first case whose acceptance differs, so the optional is
        // never read when it is unexpectedly empty.
        ASSERT_EQ(p.has_value(), c.accepted);
        if (!p) continue;
        // font is present only when the text has a font line.
        EXPECT_EQ(p->font.has_value(), c.font);
        EXPECT_EQ(p->sheet_names, c.sheets);
    }
    // Saving with no sets writes the font line alone.
    EXPECT_EQ(presets_file::text({"Arial", "Normal", 10}, {}, {}), "default_font~Arial,Normal,10\n");
    // A font line without a style or size reads as empty and 0.
    const presets_file f = presets_file::parse_text("default_font~Arial\n");
    ASSERT_TRUE(f.font);
    EXPECT_EQ(f.font->style, "");
    EXPECT_EQ(f.font->size, 0);
}

} // namespace
