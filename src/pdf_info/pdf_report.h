// The texts the PDF inspector shows, built from the page data of the last
// analysis in the unit in force (Module1::pref_unit): the report, whose lines
// end in CR and whose table cells are separated by TAB, and the rows of the
// page-box table.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pdf_info/pdf_analysis.h"

namespace tessarin::pdf_info {

// The report; empty when no page was analysed.
std::string report_text(const page_data& data);
// The report carries a per-page table, which reads best left-aligned.
bool report_has_table(const page_data& data);

// "Property", "Page", "Left", "Bottom", "Width", "Height"; an all-empty row
// closes each page's group.
using bbox_row = std::array<std::string, 6>;
// The rows for the page typed in `page_no`: every page when it is empty,
// otherwise the one page its numeric value names (fraction dropped); a page
// outside 1 to the page count lists nothing.
std::vector<bbox_row> bbox_rows(const page_data& data, const std::string& page_no);

// Both as one plain text, for the job runner: the report with each CR a line
// break, a line "--", then one line per table row, its cells joined by TAB.
// No line break at the end.
std::string job_text(const page_data& data, const std::string& page_no);

} // namespace tessarin::pdf_info
