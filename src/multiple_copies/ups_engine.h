// The multiple-copies engine: each input page becomes one sheet holding a grid
// of its copies; also the work-and-turn and work-and-tumble engines.
#pragma once

#include <string>
#include <vector>

#include "imposition/engine_frame.h"
#include "multiple_copies/job_settings.h"

namespace tessarin::multiple_copies {

class ups_engine : public imposition::engine_frame {
public:
    // One output sheet per input page, written beside the input as *_ups.pdf.
    bool write_pdf(const job_settings& settings, const std::string& input, job_observer& observer);
    // Pairs of pages for one plate printing both sides (turn_tumble_engine.cpp).
    bool write_turn(const job_settings& settings, const std::string& input, job_observer& observer);
    bool write_tumble(const job_settings& settings, const std::string& input, job_observer& observer);

    // The settings of the job in progress, this module's own included.
    job_settings js;

    std::vector<std::string> ipage; // cells of each sheet (work and turn/tumble)

    // Fills the grid of sheet `page` with copies of `t` (front or mirrored back).
    void fill_sheet(int page, pdf_template t, double w, double h, int rotation);
};

} // namespace tessarin::multiple_copies
