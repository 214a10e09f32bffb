// The module windows behind the registry's rows: opening one creates it when
// none is open and hands it its help page.
#pragma once

#include <string>

namespace tessarin::imposition {
class module_window;
}

namespace tessarin::shell {

// The window of the registered module of that name, created (its opening run,
// not yet shown) when none is open; nullptr for a name without a row or window.
imposition::module_window* module_window_for(const std::string& name);

// Whether every registry row has a window and every window a row.
bool windows_match_rows();

} // namespace tessarin::shell
