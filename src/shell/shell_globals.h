// Program-wide state owned by the application shell: who we are, where our
// files live and the preferences as they stood at start-up.
#pragma once

#include <string>

#include "foundation/widgets/product.h"

namespace Module1 {

extern std::string actual_product_version; // "major.minor.patch" of the build

extern std::string pref_folder;      // path of pref.txt
extern std::string scripts_folder;   // path of the scripts folder
extern std::string start_pdf_folder; // path of start_pdfo.pdf

// Preferences right after start-up read them; compared when the program quits.
extern std::string start_units; // empty when there was no usable pref.txt
extern bool start_view_imposed;
extern double start_size_tol;
extern bool pref_change; // the user agreed to save the preferences

} // namespace Module1
