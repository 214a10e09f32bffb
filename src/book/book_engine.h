// The book engines: each input file becomes a book of folded sheets, two pages
// on every sheet side, side by side ("Hor") or one above the other ("Ver").
// Saddle stitch, section sewn or custom sections; creep, centre bleed, section
// markers, cut marks and a description line. Written beside the input as
// *_imposed.pdf.
#pragma once

#include <string>
#include <vector>

#include "book/book_plan.h"
#include "book/book_settings.h"
#include "imposition/engine_frame.h"

namespace tessarin::book {

class book_engine : public imposition::engine_frame {
public:
    bool write_pdf_hor(const book_settings& settings, const std::string& input, job_observer& observer);
    bool write_pdf_ver(const book_settings& settings, const std::string& input, job_observer& observer);

    // ---- results, kept after the job for the caller to read ----------------
    std::string sec_details;           // section report; empty for saddle stitch
    std::vector<std::string> ipage;    // side list "first,second" of the last "Hor" job
    std::vector<double> section_sizes; // pages of each section in binding order
    std::vector<int> section_starts;   // first position of each section

    // ---- sheet geometry (points), set once per job -------------------------
    double m = 0;        // margin around the sheet on the output page
    double W = 0, H = 0; // page 1 as displayed
    double half = 0;     // w ("Hor") or h ("Ver"): one page's place on the sheet
    double sheet_w = 0, sheet_h = 0;
    double b = 0; // bleed
    double c = 0; // creep per sheet
    double E = 0; // extra space

private:
    book_settings bs;
    bool hor = true;

    bool write_book(bool horizontal);
    bool plan_sections(int n, const section_fields& fields);
    void read_sheet_settings();
    bool write_side(std::size_t i, const book_side& side);
    void place_page(int page, bool second, bool turned);

    // creep accumulator: shift and narrowing
    double shift = 0, narrow = 0;
    double& creep() { return bs.creep_scale ? narrow : shift; }

    // section markers
    double marker_step = 0, marker_offset = 0;
    void section_marker(const book_side& side);

    // cut marks and description
    std::string description;
    int section_no = 0, sheet_no = 0;
    void marks(const book_side& side);
};

} // namespace tessarin::book
