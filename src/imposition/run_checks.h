// The checks a module's window makes on the sheet and print sizes before it
// runs an engine; the job runner makes the same ones.
#pragma once

#include <string>

#include "imposition/frame_settings.h"

namespace tessarin::imposition {

// "Please specify Sheet size and Print area" when the sheet width or height
// or the print width or height reads as 0 (empty, 0 or no number); empty
// text when all four are given. Made at a drop, at a press and before a run.
std::string size_check_message(const frame_settings& s);

// Before a run: the size check, then "Improper Print area" when the print
// area is wider or taller than the sheet, compared as typed, in size too (so
// a negative value larger than the sheet is refused); empty text when the
// run may go on.
std::string run_check_message(const frame_settings& s);

} // namespace tessarin::imposition
