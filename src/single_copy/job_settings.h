// The settings of one single-copy run: the shared part every engine reads plus
// this module's own controls, each named after its control. The gutter fields
// `xg` and `yg` may hold lists ("5,10"), one gutter per gap. A window fills one
// value per file at the start of the run; the engine reads nothing else.
#pragma once

#include <string>

#include "imposition/frame_settings.h"
#include "imposition/opening_values.h"

namespace tessarin::single_copy {

struct job_settings : imposition::frame_settings {
    bool duplex = false;
    bool flip_back = false;
    bool cut_stack = false; // cut-and-stack order; unticked: reading order
    // The rotation box's caption: "Auto Rotate" turns the grid when that fits
    // more pages, "Rotate" turns every page; the window derives it from
    // whether `rows` or `columns` hold text.
    std::string auto_rotate_caption = "Auto Rotate";
    std::string layout;                        // "Manual Layout"; read by no engine
    std::string job_location = "Right Bottom"; // the chosen row's text, or "Bottom Right"
};

// Every entry of the gutter fields, in the job's unit: the message for the
// first one that is not a length, or empty.
std::string gutter_check_message(const job_settings& s);
// The window's checks before a run, which the job runner makes too: the
// shared ones on the sheet and print sizes, then the gutters; empty when the
// run may go on.
std::string run_check_message(const job_settings& s);

// The caption the window gives the rotation box for these counts.
std::string rotation_caption(const std::string& rows, const std::string& columns);

// Every field by its name: this module's own, then the shared ones.
const imposition::setting_table<job_settings>& job_setting_table();
// Sets the field called `name` from a text as a settings file holds it (check
// boxes "1" or "0"); false when no field has that name.
bool set_job_setting(job_settings& settings, const std::string& name, const std::string& value);
// Whether a field of that name exists.
bool is_job_setting(const std::string& name);
// The window's controls as it opens with no sheet set but "Custom"; the rows
// of `job_location` are a choice.
const imposition::opening_table& window_opening();

} // namespace tessarin::single_copy
