/*
 * Maps each shared setting's name to its member of frame_settings, so a module's own table can
 * fall back on these names. It also keeps auto_rotate in step with the grid counts. A text setting
 * names its member in the second slot; a check box puts nullptr there and names its bool in the
 * third.
 */
#include "imposition/frame_settings.h"

#include "foundation/module1.h"

namespace tessarin::imposition {

// The text of a flag becomes a bool through Module1::true_false.
bool read_flag(const std::string& value) { return Module1::true_false(value); }

const setting_table<frame_settings>& frame_setting_table() {
    using S = frame_settings;
    // A function-local static: built once, on the first call, and returned by reference to every
    // later caller.
    static const setting_table<S> table{
        {"unit", &S::unit},
        {"sh_wd", &S::sh_wd},
        {"sh_ht", &S::sh_ht},
        {"prt_wd", &S::prt_wd},
        {"prt_ht", &S::prt_ht},
        {"rows", &S::rows},
        {"columns", &S::columns},
        {"xg", &S::xg},
        {"yg", &S::yg},
        {"left_margin", &S::left_margin},
        {"bottom_margin", &S::bottom_margin},
        {"auto_rotate", nullptr, &S::auto_rotate},
        {"centre_page", nullptr, &S::centre_page},
        {"equal_margins", nullptr, &S::equal_margins},
        {"bleed", &S::bleed},
        {"bleed_length", &S::bleed_length},
        {"bleed_offset", &S::bleed_offset},
        {"cut_mark_color", &S::cut_mark_color},
        {"cut_marks", nullptr, &S::cut_marks},
        {"inner", nullptr, &S::inner},
        {"fold_h", &S::fold_h},
        {"fold_v", &S::fold_v},
        {"sheet_centre", nullptr, &S::sheet_centre},
        {"opa", nullptr, &S::opa},
        {"lmark", nullptr, &S::lmark},
        {"s_margin", &S::s_margin},
        {"t_margin", &S::t_margin},
        {"opa_dia", &S::opa_dia},
        {"w_margin", &S::w_margin},
        {"job_desc", &S::job_desc},
        {"job_desc_size", &S::job_desc_size},
    };
    return table;
}

// Only empty texts count as unset: rows "" and columns "" give true; rows "3", or even a lone
// blank, gives false.
void follow_counts(frame_settings& s) { s.auto_rotate = s.rows.empty() && s.columns.empty(); }

} // namespace tessarin::imposition
