/*
 * Maps each of this module's setting names to a job_settings field through one table, which also
 * takes in the shared frame settings table. Setting a field by name and asking whether a name is
 * known both go through that table. Also gives the window's opening control values: the shared
 * frame values plus the sheet and print sizes.
 */
#include "multiple_copies/job_settings.h"

namespace tessarin::multiple_copies {

namespace {

const imposition::setting_table<job_settings>& table() {
    using S = job_settings;
    // Static, so the table is built once, on the first call, and both set_job_setting and
    // is_job_setting then read the same one.
    static const imposition::setting_table<S> t{{
                                                    {"duplex", nullptr, &S::duplex},
                                                    {"flip_back", nullptr, &S::flip_back},
                                                    {"head", nullptr, &S::head},
                                                    {"turn", nullptr, &S::turn},
                                                    {"tumble", nullptr, &S::tumble},
                                                    {"fill_blanks", nullptr, &S::fill_blanks},
                                                },
                                                imposition::frame_setting_table()};
    return t;
}

} // namespace

bool set_job_setting(job_settings& settings, const std::string& name, const std::string& value) {
    return table().set(settings, name, value);
}

bool is_job_setting(const std::string& name) { return table().knows(name); }

const imposition::opening_table& window_opening() {
    static const imposition::opening_table t = imposition::with_frame_values({
        {"sh_wd", "320.00mm"},
        {"sh_ht", "475.00mm"},
        {"prt_wd", "310.00mm"},
        {"prt_ht", "450.00mm"},
    });
    return t;
}

} // namespace tessarin::multiple_copies
