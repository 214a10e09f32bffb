// The settings of one book run: the shared part (the unit, `bleed` and
// `cut_marks` are the book's too) plus one field per control of the book
// window, named after it. Lengths are the texts as typed, in `unit`; counts
// are texts as typed; colours are colour texts ("c m y k", or "None",
// "Gradient", "Random"); check boxes are bools.
#pragma once

#include <string>

#include "book/book_plan.h"
#include "imposition/frame_settings.h"
#include "imposition/opening_values.h"

namespace tessarin::book {

struct book_settings : imposition::frame_settings {
    std::string sec_pages;  // empty: saddle stitch
    std::string min_pages;  // pages of each remainder section
    std::string odd_sec_no; // full sections after the remainder sections
    std::string custom_sec; // "8x16,1x8,1x16"; wins over sec_pages
    bool before_last = false;
    bool hor = true; // "Hor": pages side by side; false: "Ver", one above the other
    bool last_rotate = false;
    std::string desc; // with [filename] and [date]
    bool centre_bleed = false;
    std::string extra; // space around the sheet
    std::string thick; // creep per sheet
    bool creep_scale = false;
    std::string cut_color;
    bool ecut_marks = false;
    std::string ecut_color;
    bool sec_mark = false;
    std::string scut_color;
    std::string sm_width;
};

// Sets the field called `name` from a text as a settings file holds it (check
// boxes "1" or "0", `hor` "Hor" or "Ver"); false when no field has that name
// or `hor` holds another text.
bool set_book_setting(book_settings& settings, const std::string& name, const std::string& value);

// The window's controls as it opens; `hor` is the choice of its radio pair.
const imposition::opening_table& window_opening();

// The section fields of these settings, read as the planning reads them.
section_fields read_section_fields(const book_settings& settings);

// The checks made before a run: the first refusal's message, empty when the
// settings may run. Counts must be multiples of 4; a section-sewn book needs
// remainder sections of at least one page, and every custom section too.
std::string book_run_check(const book_settings& settings);
std::string book_run_check(const section_fields& fields);

// The message after a run whose last file succeeded: for one file its output
// name and, when the book is in sections, the section details; for several
// the number of files imposed.
std::string book_summary(int files_imposed, int files_in_list, const std::string& output_name,
                         const std::string& sec_details);

} // namespace tessarin::book
