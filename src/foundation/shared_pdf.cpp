// The one PDF document object of the program run. Kept apart from the other
// globals so that code which never draws does not pull in the PDF layer.
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"

namespace Module1 {

std::unique_ptr<pdf_document> pdfo;

} // namespace Module1
