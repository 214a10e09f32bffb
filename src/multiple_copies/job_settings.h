// The settings of one imposition run: one field per control of the
// multiple-copies window, named after it. Lengths are the texts as typed, in
// `unit`; counts and sizes are texts as typed; check boxes are bools. A window
// fills one value per file at the start of the run; engines read nothing else.
#pragma once

#include <string>

struct job_settings {
    // The unit the length texts are in; empty means Module1::pref_unit.
    std::string unit;

    std::string sh_wd, sh_ht;                      // sheet size
    std::string prt_wd, prt_ht;                    // print area
    std::string rows, columns;                     // empty: as many as fit
    std::string xg, yg;                            // gutters
    std::string left_margin, bottom_margin;        // empty: centred
    std::string bleed, bleed_length, bleed_offset; // offset may be negative
    std::string cut_mark_color;                    // colour text "c m y k"
    bool cut_marks = false;
    bool inner = false;
    std::string fold_h, fold_v; // fold counts
    bool duplex = false;
    bool flip_back = false;
    bool head = false;
    bool auto_rotate = false;
    bool centre_page = false;
    bool equal_margins = false;
    bool sheet_centre = false;
    bool opa = false;
    bool lmark = false;
    std::string s_margin, t_margin, opa_dia, w_margin; // corner marks
    std::string job_desc;                              // with placeholders
    std::string job_desc_size;                         // points, as typed
    bool turn = false;
    bool tumble = false;
    bool fill_blanks = false;
};

// Sets the field called `name` from a text as a settings file holds it (check
// boxes "1" or "0"); false when no field has that name.
bool set_job_setting(job_settings& settings, const std::string& name, const std::string& value);
