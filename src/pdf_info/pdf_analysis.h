// The PDF inspector's analysis: page count, displayed page sizes and
// rotations, the five page boxes of every page, the extremes of the sizes and
// whether sizes or rotations vary. Plain C++ on the shared PDF document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/pdf/pdf_document.h"

class job_observer;

namespace tessarin::pdf_info {

// What the last analysis found; all lengths in PDF points. Empty (numbers 0,
// flags false, lists empty) before any analysis and after a failed one.
struct page_data {
    int pc = 0;         // page count; the last page of the page-box table
    int page_count = 0; // the count the report shows
    // 1-based: element 0 is a placeholder 0, element i is page i.
    std::vector<double> pg_w, pg_h, pg_r;
    // 0-based: element i-1 is page i's box, empty where the page has none.
    std::vector<std::optional<pdf_rect>> mediabox, cropbox, artbox, trimbox, bleedbox;
    double max_wd = 0, max_ht = 0, min_wd = 0, min_ht = 0;
    // Some page's displayed size differs from page 1's in any digit; the
    // report shows a size as different only where it reads differently.
    bool diff_size = false;
    bool diff_rot = false; // some page's rotation differs from page 1's
};

// Reads the PDF at `path` on Module1::pdfo and replaces `data` with what it
// finds; the document is freed again before it returns. A file that cannot be
// read as a PDF (or has no pages) shows "Unable to open <name> as a PDF file."
// with the reason on a second line, as the engines do, and leaves `data`
// empty; while another job holds the document nothing is read and `data` is
// kept. True when the file was analysed. `observer` (may be null) gets one
// yield per page.
bool analyze_pdf(const std::string& path, page_data& data, job_observer* observer = nullptr);

} // namespace tessarin::pdf_info
