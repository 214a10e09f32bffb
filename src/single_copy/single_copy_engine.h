// The single-copy engine: every page of a file placed once on sheets of
// `ocol` × `orow` cells, in reading or cut-and-stack order, with duplex backs
// mirrored to their fronts, per-gap gutters and a job description beside the
// block of pages. Written beside the input as *_single.pdf.
#pragma once

#include <string>
#include <vector>

#include "imposition/engine_frame.h"
#include "single_copy/job_settings.h"

namespace tessarin::single_copy {

class single_copy_engine : public imposition::engine_frame {
public:
    bool write_pdf(const job_settings& settings, const std::string& input, job_observer& observer);

    // ---- working state beyond the shared frame's, kept for the caller -----
    job_settings js;                          // the settings of the job in progress
    double plmb = 0;                          // block's left margin on back sides
    std::vector<double> gax, gay;             // per-gap gutters of a gutter list; empty: ogx / ogy
    double gutter_x = 0, gutter_y = 0;        // their sums
    int file_count = 0;                       // "[stack]"
    std::vector<std::vector<int>> side_pages; // page of every cell of every side, 0 blank

private:
    bool run();
    bool layout_grid();
    bool plan_page_order();
    void side_description(int side, int sides);
    void place_side_cells(int side, const std::vector<int>& positions);
    std::vector<int> turns(int side) const;
    bool rotate_mode() const;
    bool back_side(int side) const { return js.duplex && side % 2 == 0; }
};

} // namespace tessarin::single_copy
