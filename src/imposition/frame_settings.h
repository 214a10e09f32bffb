// The settings every imposition engine shares: sheet and print area, the grid,
// cut and fold marks, sheet centre lines, corner marks, the job description
// and the unit. A module's own settings derive from it. Fields are named
// after the controls that hold them; lengths are the texts as typed, in
// `unit`; counts are texts as typed; check boxes are bools.
#pragma once

#include <string>

#include "imposition/setting_table.h"

namespace tessarin::imposition {

struct frame_settings {
    // The unit the length texts are in; empty means Module1::pref_unit.
    std::string unit;

    std::string sh_wd, sh_ht;                      // sheet size
    std::string prt_wd, prt_ht;                    // print area
    std::string rows, columns;                     // empty: as many as fit
    std::string xg, yg;                            // gutters
    std::string left_margin, bottom_margin;        // empty: centred
    bool auto_rotate = false;                      // turn the grid when more cells fit
    bool centre_page = false;                      // "Center Individual page"
    bool equal_margins = false;                    // margins equal to the gutters
    std::string bleed, bleed_length, bleed_offset; // offset may be negative
    std::string cut_mark_color;                    // colour text "c m y k"
    bool cut_marks = false;
    bool inner = false;                                // marks on every cell, not just the block's outside
    std::string fold_h, fold_v;                        // fold counts
    bool sheet_centre = false;                         // centre lines across the sheet
    bool opa = false;                                  // corner dots
    bool lmark = false;                                // L marks
    std::string s_margin, t_margin, opa_dia, w_margin; // corner marks
    std::string job_desc;                              // with placeholders
    std::string job_desc_size;                         // points, as typed
};

// The shared settings by name, for a module's own table to fall back on.
const setting_table<frame_settings>& frame_setting_table();

// What the windows do when `rows` or `columns` changes: the grid turns by
// itself only while neither holds a count.
void follow_counts(frame_settings& s);

} // namespace tessarin::imposition
