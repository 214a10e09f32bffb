#include "book/book_settings.h"

#include <cmath>

#include "book/book_plan.h"
#include "foundation/module1.h"

namespace {

struct text_field {
    const char* name;
    std::string book_settings::*field;
};
struct flag_field {
    const char* name;
    bool book_settings::*field;
};

constexpr text_field text_fields[] = {
    {"unit", &book_settings::unit},
    {"sec_pages", &book_settings::sec_pages},
    {"min_pages", &book_settings::min_pages},
    {"odd_sec_no", &book_settings::odd_sec_no},
    {"custom_sec", &book_settings::custom_sec},
    {"desc", &book_settings::desc},
    {"bleed", &book_settings::bleed},
    {"extra", &book_settings::extra},
    {"thick", &book_settings::thick},
    {"cut_color", &book_settings::cut_color},
    {"ecut_color", &book_settings::ecut_color},
    {"scut_color", &book_settings::scut_color},
    {"sm_width", &book_settings::sm_width},
};

constexpr flag_field flag_fields[] = {
    {"before_last", &book_settings::before_last},   {"last_rotate", &book_settings::last_rotate},
    {"centre_bleed", &book_settings::centre_bleed}, {"creep_scale", &book_settings::creep_scale},
    {"cut_marks", &book_settings::cut_marks},       {"ecut_marks", &book_settings::ecut_marks},
    {"sec_mark", &book_settings::sec_mark},
};

double whole(const std::string& text) { return std::trunc(Module1::val(text)); }

// The window's rule: a count passes when its whole part leaves no remainder by 4.
bool multiple_of_4(const std::string& text) { return std::fmod(whole(text), 4) == 0; }

} // namespace

bool set_book_setting(book_settings& settings, const std::string& name, const std::string& value) {
    if (name == "hor") {
        if (Module1::equals_ci(value, "Hor"))
            settings.hor = true;
        else if (Module1::equals_ci(value, "Ver"))
            settings.hor = false;
        else
            return false;
        return true;
    }
    for (const auto& f : text_fields) {
        if (name == f.name) {
            settings.*f.field = value;
            return true;
        }
    }
    for (const auto& f : flag_fields) {
        if (name == f.name) {
            settings.*f.field = Module1::true_false(value);
            return true;
        }
    }
    return false;
}

std::string book_run_check(const book_settings& s) {
    if (!s.sec_pages.empty() && !multiple_of_4(s.sec_pages))
        return "Pages per section should be in multiples of 4.";
    const bool sewn = binding_mode(s.custom_sec, s.sec_pages) == book_binding::section_sewn;
    // A remainder section of no page would leave the pages after the full
    // sections out of the book without a word.
    if ((!s.min_pages.empty() && !multiple_of_4(s.min_pages)) || (sewn && whole(s.min_pages) <= 0))
        return "Minimum pages per section should be in multiples of 4.";
    if (!s.custom_sec.empty()) {
        for (const custom_item& item : custom_items(s.custom_sec)) {
            if (std::fmod(whole(item.pages_text), 4) > 0 || (!item.blank && whole(item.pages_text) <= 0))
                return "Pages/Section should be in multiples of 4.";
        }
    }
    return {};
}

std::string book_summary(int files_imposed, int files_in_list, const std::string& output_name,
                         const std::string& sec_details) {
    if (files_in_list > 1) return std::to_string(files_imposed) + " files imposed.";
    std::string text = "Imposed file " + output_name + " created.";
    if (!sec_details.empty()) text += "\nSection details : " + sec_details;
    return text;
}
