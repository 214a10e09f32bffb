// Who we are, as every window and message box shows it.
#pragma once

#include <string>

namespace Module1 {

extern std::string copyright;           // one-line notice shown by every copyright_label
extern std::string actual_product_name; // "TESSARIN": also the title of every message box

} // namespace Module1
