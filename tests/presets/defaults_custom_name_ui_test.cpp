// The presets window and the name "Custom", which every sheet-set menu keeps
// for its own row: refused when typed, left out when imported.
#include "defaults_fixture.h"

namespace defaults_test {
namespace {

// The refusal text, expected word for word, as the only message.
const std::string refused = "The name \"Custom\" is kept for the windows' own Custom sheet size. "
                            "Please enter another name for the set.";

// A millimetre sheet set with only a width and the cut-mark colour filled in.
std::string sheet(const std::string& name, const std::string& width) {
    return record(name, {{"pref_unit", "mm"}, {"sh_wd", width}, {"cut_mark_color", "Black"}});
}

// Each name is tried once as a plate set (plate width filled, sheet width empty) and once as a
// sheet set (the other way round). Messages are cleared each round, so every attempt must show
// exactly the one refusal.
TEST_F(DefaultsWindow, custom_in_any_letter_case_is_refused_for_sheet_and_plate_sets) {
    presets({sheet("A4", "210.00")});
    open();
    for (const bool plate : {false, true}) {
        for (const char* name : {"Custom", "custom", "CUSTOM", "cUsToM"}) {
            SCOPED_TRACE(std::string(name) + (plate ? " plate" : " sheet"));
            script.messages.clear();
            set("set_name", name);
            set("pl_wd", plate ? "500" : "");
            set("sh_wd", plate ? "" : "320.00");
            press("add_button");
            EXPECT_EQ(script.messages, list{refused});
        }
    }
    // None of the refused adds stored anything, enabled Save or asked a question.
    EXPECT_EQ(Module1::default_group_name, list{"A4"});
    EXPECT_EQ(Module1::default_plate_name, list{});
    EXPECT_EQ(rows(), list{"A4"});
    EXPECT_FALSE(save_enabled());
    EXPECT_TRUE(script.questions.empty());

    // Names that only hold the word are sets like any other.
    for (const char* name : {"Custom A3", "Customer"}) {
        set("set_name", name);
        set("pl_wd", "");
        set("sh_wd", "420.00");
        press("add_button");
    }
    // Only the last round's refusal is still in messages, so these two adds produced no message of
    // their own.
    EXPECT_EQ(Module1::default_group_name, (list{"A4", "Custom A3", "Customer"}));
    EXPECT_EQ(script.messages, list{refused});
}

// The import file has the header line, a font line and five records. The two reserved names, one a
// sheet set and one a plate set, are named in file order in the message, and the rest load as
// usual. The font comes from the text before the first comma of the font line. The import is not
// yet saved, so Save is enabled.
TEST_F(DefaultsWindow, an_imported_custom_set_is_left_out_with_a_word_and_the_rest_comes_in) {
    const std::string file = dir.file("import.txt");
    test_support::write_file(file, "VANTREL Defaults\ndefault_font~Gamma Mono,Bold,12\n" +
                                       sheet("A4", "210.00") + "\n" + sheet("custom", "111.00") + "\n" +
                                       sheet("B2", "500.00") + "\n" + record("CUSTOM", {{"pl_wd", "5"}}) +
                                       "\n" + record("P", {{"pl_wd", "6"}}) + "\n");
    open();
    script.open_file_answers = {file};
    press("import_button");
    EXPECT_EQ(
        script.messages,
        list{"Defaults imported.\rLeft out: custom, CUSTOM. The name \"Custom\" is kept for the windows' own "
             "Custom sheet size.\rClick the Save Defaults Button to confirm."});
    EXPECT_EQ(Module1::default_group_name, (list{"A4", "B2"}));
    EXPECT_EQ(Module1::default_group_val, (list{sheet("A4", "210.00"), sheet("B2", "500.00")}));
    EXPECT_EQ(Module1::default_plate_name, list{"P"});
    EXPECT_EQ(Module1::default_plate_val, list{record("P", {{"pl_wd", "6"}})});
    EXPECT_EQ(Module1::default_font, "Gamma Mono");
    EXPECT_EQ(rows(), (list{"A4", "B2"}));
    EXPECT_EQ(rows("plate_names"), list{"P"});
    EXPECT_TRUE(save_enabled());
}

} // namespace
} // namespace defaults_test
