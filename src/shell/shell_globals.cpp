/*
 * Defines the shell's program-wide globals, each starting from the default given here.
 */
#include "shell/shell_globals.h"

namespace Module1 {

std::string actual_product_version = TESSARIN_VERSION;

std::string pref_folder;
std::string scripts_folder;
std::string start_pdf_folder;

std::string start_units;
bool start_view_imposed = false;
double start_size_tol = 1.0;
bool pref_change = false;

} // namespace Module1
