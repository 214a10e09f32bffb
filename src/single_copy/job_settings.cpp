/*
 * Single-copy settings logic: the checks before a run, the rule for the rotation caption, the
 * table that maps names to fields, and the window's opening values. Both tables are function
 * statics, built on first call and shared after that. set_job_setting and is_job_setting only
 * consult the field table. run_check_message runs the shared frame checks first and checks the
 * gutters only when those pass.
 */
#include "single_copy/job_settings.h"

#include "foundation/module1.h"
#include "imposition/run_checks.h"
#include "single_copy/single_copy_layout.h"

namespace tessarin::single_copy {

std::string gutter_check_message(const job_settings& s) {
    // A job with no unit of its own measures its gutters in Module1::pref_unit.
    const std::string& unit = s.unit.empty() ? Module1::pref_unit : s.unit;
    // The first problem found ends the check, so Gutter Y is examined only when Gutter X passes.
    if (std::string problem = gutter_problem("Gutter X", s.xg, unit); !problem.empty()) return problem;
    return gutter_problem("Gutter Y", s.yg, unit);
}

std::string run_check_message(const job_settings& s) {
    if (std::string problem = imposition::run_check_message(s); !problem.empty()) return problem;
    return gutter_check_message(s);
}

std::string rotation_caption(const std::string& rows, const std::string& columns) {
    // The caption is "Auto Rotate" only when both counts are empty; rows "2" with columns "" gives
    // "Rotate".
    return rows.empty() && columns.empty() ? "Auto Rotate" : "Rotate";
}

// This module's fields, then the shared ones. The rotation box's caption is
// derived, not set by name.
const imposition::setting_table<job_settings>& job_setting_table() {
    using S = job_settings;
    // This module's own entries come first, and the shared frame entries are added through
    // frame_setting_table.
    static const imposition::setting_table<S> table{{
                                                        {"duplex", nullptr, &S::duplex},
                                                        {"flip_back", nullptr, &S::flip_back},
                                                        {"cut_stack", nullptr, &S::cut_stack},
                                                        {"layout", &S::layout},
                                                        {"job_location", &S::job_location},
                                                    },
                                                    imposition::frame_setting_table()};
    return table;
}

bool set_job_setting(job_settings& settings, const std::string& name, const std::string& value) {
    return job_setting_table().set(settings, name, value);
}

bool is_job_setting(const std::string& name) { return job_setting_table().knows(name); }

const imposition::opening_table& window_opening() {
    // The opening values are texts with units, and job_location offers two rows, "Right Bottom"
    // and "Bottom Right"; the first of these is also its opening value.
    static const imposition::opening_table t = imposition::with_frame_values(
        {
            {"sh_wd", "320.00mm"},
            {"sh_ht", "475.00mm"},
            {"prt_wd", "315.00mm"},
            {"prt_ht", "450.00mm"},
            {"cut_stack", "1"},
            {"job_location", "Right Bottom"},
        },
        {{"job_location", {"Right Bottom", "Bottom Right"}}});
    return t;
}

} // namespace tessarin::single_copy
