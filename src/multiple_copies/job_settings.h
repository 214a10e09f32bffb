// The settings of one multiple-copies run: the shared part every engine reads
// plus this module's own controls, each named after its control. A window
// fills one value per file at the start of the run; engines read nothing else.
#pragma once

#include <string>

#include "imposition/frame_settings.h"
#include "imposition/opening_values.h"

namespace tessarin::multiple_copies {

struct job_settings : imposition::frame_settings {
    bool duplex = false;
    bool flip_back = false;
    bool head = false;
    bool turn = false;
    bool tumble = false;
    bool fill_blanks = false;
};

// Sets the field called `name` from a text as a settings file holds it (check
// boxes "1" or "0"); false when no field has that name.
bool set_job_setting(job_settings& settings, const std::string& name, const std::string& value);
// Whether a field of that name exists.
bool is_job_setting(const std::string& name);
// The window's controls as it opens with no sheet set but "Custom".
const imposition::opening_table& window_opening();

} // namespace tessarin::multiple_copies
