/*
 * Defines the notice and product name strings the header declares.
 */
#include "foundation/widgets/product.h"

namespace Module1 {

std::string copyright = "\xC2\xA9 TESSARIN";
std::string actual_product_name = "TESSARIN";

} // namespace Module1
