/*
 * Turns the book window's typed settings into checked input for a run. set_book_setting sends
 * `hor` through the opening table's radio choices and every other name through the static setting
 * table. read_section_fields reads the four section texts once into section_fields, and
 * book_run_check tests those fields. book_summary builds the closing message from what the run
 * reports.
 */
#include "book/book_settings.h"

#include <cmath>

#include "book/book_plan.h"
#include "foundation/module1.h"

namespace tessarin::book {

namespace {

// Built once on first call; text fields sit in the second slot and check boxes in the third, then
// the shared frame settings are added.
const imposition::setting_table<book_settings>& table() {
    using S = book_settings;
    static const imposition::setting_table<S> t{{
                                                    {"sec_pages", &S::sec_pages},
                                                    {"min_pages", &S::min_pages},
                                                    {"odd_sec_no", &S::odd_sec_no},
                                                    {"custom_sec", &S::custom_sec},
                                                    {"before_last", nullptr, &S::before_last},
                                                    {"last_rotate", nullptr, &S::last_rotate},
                                                    {"desc", &S::desc},
                                                    {"centre_bleed", nullptr, &S::centre_bleed},
                                                    {"extra", &S::extra},
                                                    {"thick", &S::thick},
                                                    {"creep_scale", nullptr, &S::creep_scale},
                                                    {"cut_color", &S::cut_color},
                                                    {"ecut_marks", nullptr, &S::ecut_marks},
                                                    {"ecut_color", &S::ecut_color},
                                                    {"sec_mark", nullptr, &S::sec_mark},
                                                    {"scut_color", &S::scut_color},
                                                    {"sm_width", &S::sm_width},
                                                },
                                                imposition::frame_setting_table()};
    return t;
}

// The window's rule: a count passes when it leaves no remainder by 4.
bool multiple_of_4(double count) { return std::fmod(count, 4) == 0; }

} // namespace

// The values each control starts with, plus the captions of the `hor` radio pair; both the window
// and set_book_setting read the captions from here.
const imposition::opening_table& window_opening() {
    // The colour text the colour list gives "Black", looked up once and shared by all three cut
    // colours.
    static const std::string black = Module1::named_color_text("Black");
    static const imposition::opening_table t{
        {
            {"hor", "Hor"},
            {"odd_sec_no", "1"},
            {"extra", "0"},
            {"sm_width", "1mm"},
            {"cut_color", black},
            {"ecut_color", black},
            {"scut_color", black},
        },
        {{"hor", {"Hor", "Ver"}}},
    };
    return t;
}

bool set_book_setting(book_settings& settings, const std::string& name, const std::string& value) {
    if (name == "hor") {
        // The radio pair: its first caption is "Hor", side by side.
        if (!window_opening().choice_problem(name, value).empty()) return false;
        // Compares without regard to case against the first caption, "Hor": "hor" sets true and
        // "Ver" sets false.
        settings.hor = Module1::equals_ci(value, window_opening().rows("hor")->front());
        return true;
    }
    return table().set(settings, name, value);
}

// Reads the fields the same way the planning does, so the check and the plan agree on counts such
// as "16.9" being 16.
section_fields read_section_fields(const book_settings& s) {
    return read_section_fields(s.sec_pages, s.min_pages, s.odd_sec_no, s.custom_sec);
}

std::string book_run_check(const book_settings& s) { return book_run_check(read_section_fields(s)); }

std::string book_run_check(const section_fields& f) {
    // Empty fields read as 0, which passes: 12 passes, and 10 leaves 2 and is refused.
    if (!multiple_of_4(f.sec_pages)) return "Pages per section should be in multiples of 4.";
    // A remainder section of no page would leave the pages after the full
    // sections out of the book without a word.
    if (!multiple_of_4(f.min_pages) || (binding_mode(f) == book_binding::section_sewn && f.min_pages <= 0))
        return "Minimum pages per section should be in multiples of 4.";
    // A blank item from a trailing "," has pages 0 and passes; any other item with 0 pages is
    // refused.
    for (const custom_item& item : f.items)
        if (!multiple_of_4(item.pages) || (!item.blank && item.pages <= 0))
            return "Pages/Section should be in multiples of 4.";
    return {};
}

std::string book_summary(int files_imposed, int files_in_list, const std::string& output_name,
                         const std::string& sec_details) {
    // With several files only the count is reported, and no output name or section details.
    if (files_in_list > 1) return std::to_string(files_imposed) + " files imposed.";
    std::string text = "Imposed file " + output_name + " created.";
    if (!sec_details.empty()) text += "\nSection details : " + sec_details;
    return text;
}

} // namespace tessarin::book
