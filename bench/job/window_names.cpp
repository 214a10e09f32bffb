/*
 * Maps each module word of the job runner to the control names its window holds. The lists are
 * plain vectors, and the windows table ties module words to them; ups, turn and tumble share one
 * list. window_names walks that table for a matching word, and window_holds searches the list
 * found. This check keeps a settings file to the window's controls.
 */
#include "window_names.h"

#include <algorithm>
#include <vector>

namespace {

// An engine's settings record holds more than its window shows (the book's
// has the shared sheet fields its window derives); a name the window lacks
// would be taken and then ignored, so the runner keeps to the window's
// controls. The bench window test checks that each list names exactly the
// controls of its window.
const std::vector<std::string> ups_window = {"sh_wd",        "sh_ht",          "prt_wd",       "prt_ht",
                                             "rows",         "columns",        "xg",           "yg",
                                             "left_margin",  "bottom_margin",  "bleed",        "bleed_length",
                                             "bleed_offset", "cut_mark_color", "fold_h",       "fold_v",
                                             "s_margin",     "t_margin",       "opa_dia",      "w_margin",
                                             "job_desc",     "job_desc_size",  "cut_marks",    "inner",
                                             "duplex",       "flip_back",      "head",         "auto_rotate",
                                             "centre_page",  "equal_margins",  "sheet_centre", "opa",
                                             "lmark",        "turn",           "tumble",       "fill_blanks"};

const std::vector<std::string> single_copy_window = {"sh_wd",        "sh_ht",
                                                     "prt_wd",       "prt_ht",
                                                     "rows",         "columns",
                                                     "xg",           "yg",
                                                     "left_margin",  "bottom_margin",
                                                     "bleed",        "bleed_length",
                                                     "bleed_offset", "cut_mark_color",
                                                     "fold_h",       "fold_v",
                                                     "s_margin",     "t_margin",
                                                     "opa_dia",      "w_margin",
                                                     "job_desc",     "job_desc_size",
                                                     "job_location", "layout",
                                                     "cut_marks",    "inner",
                                                     "duplex",       "flip_back",
                                                     "cut_stack",    "auto_rotate",
                                                     "centre_page",  "equal_margins",
                                                     "sheet_centre", "opa",
                                                     "lmark"};

// The book's names differ from the grid windows' (desc, not job_desc; cut_color, not
// cut_mark_color), so grid settings given for book are refused.
const std::vector<std::string> book_window = {
    "hor",       "sec_pages",  "min_pages",    "odd_sec_no", "custom_sec", "before_last", "last_rotate",
    "desc",      "bleed",      "centre_bleed", "extra",      "thick",      "creep_scale", "cut_marks",
    "cut_color", "ecut_marks", "ecut_color",   "sec_mark",   "scut_color", "sm_width"};

// The inspector's window holds only its page field.
const std::vector<std::string> info_window = {"page_no"};

struct module_window {
    const char* module;
    const std::vector<std::string>* names;
};

// Looked up by a linear scan comparing whole words, so "Ups" or "up" finds nothing.
const module_window windows[] = {
    {"ups", &ups_window},   {"turn", &ups_window},  {"tumble", &ups_window}, {"single", &single_copy_window},
    {"book", &book_window}, {"info", &info_window},
};

} // namespace

const std::vector<std::string>& window_names(const std::string& module) {
    // A static empty list lets an unknown module return a reference that stays valid, and makes
    // window_holds false for every name.
    static const std::vector<std::string> none;
    for (const module_window& w : windows)
        if (module == w.module) return *w.names;
    return none;
}

bool window_holds(const std::string& module, const std::string& name) {
    const std::vector<std::string>& names = window_names(module);
    // The search is exact and case-sensitive: "Rows" is not "rows".
    return std::find(names.begin(), names.end(), name) != names.end();
}
