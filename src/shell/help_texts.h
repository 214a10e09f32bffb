// The help pages of the module windows: "help_ups", "help_centre_pin",
// "help_single", "help_pdf_info" and "help_defaults". The module registry
// names each window's page.
#pragma once

#include "foundation/widgets/help_window.h"

#include <string>

extern const help_page help_pages[5];
// The page of that name, or nullptr.
const help_page* help_page_for(const std::string& name);
