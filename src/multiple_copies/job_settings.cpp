#include "multiple_copies/job_settings.h"

#include "foundation/module1.h"

namespace {

struct text_field {
    const char* name;
    std::string job_settings::*field;
};
struct flag_field {
    const char* name;
    bool job_settings::*field;
};

constexpr text_field text_fields[] = {
    {"sh_wd", &job_settings::sh_wd},
    {"sh_ht", &job_settings::sh_ht},
    {"prt_wd", &job_settings::prt_wd},
    {"prt_ht", &job_settings::prt_ht},
    {"rows", &job_settings::rows},
    {"columns", &job_settings::columns},
    {"xg", &job_settings::xg},
    {"yg", &job_settings::yg},
    {"left_margin", &job_settings::left_margin},
    {"bottom_margin", &job_settings::bottom_margin},
    {"bleed", &job_settings::bleed},
    {"bleed_length", &job_settings::bleed_length},
    {"bleed_offset", &job_settings::bleed_offset},
    {"cut_mark_color", &job_settings::cut_mark_color},
    {"fold_h", &job_settings::fold_h},
    {"fold_v", &job_settings::fold_v},
    {"s_margin", &job_settings::s_margin},
    {"t_margin", &job_settings::t_margin},
    {"opa_dia", &job_settings::opa_dia},
    {"w_margin", &job_settings::w_margin},
    {"job_desc", &job_settings::job_desc},
    {"job_desc_size", &job_settings::job_desc_size},
    {"unit", &job_settings::unit},
};

constexpr flag_field flag_fields[] = {
    {"cut_marks", &job_settings::cut_marks},
    {"inner", &job_settings::inner},
    {"duplex", &job_settings::duplex},
    {"flip_back", &job_settings::flip_back},
    {"head", &job_settings::head},
    {"auto_rotate", &job_settings::auto_rotate},
    {"centre_page", &job_settings::centre_page},
    {"equal_margins", &job_settings::equal_margins},
    {"sheet_centre", &job_settings::sheet_centre},
    {"opa", &job_settings::opa},
    {"lmark", &job_settings::lmark},
    {"turn", &job_settings::turn},
    {"tumble", &job_settings::tumble},
    {"fill_blanks", &job_settings::fill_blanks},
};

} // namespace

bool set_job_setting(job_settings& settings, const std::string& name, const std::string& value) {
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
