/*
 * Maps a registry row's name to its module's window. module_window_for checks the name against the
 * registry, finds the matching entry in the local table, calls its opener and hands the window the
 * help page that the registry row names. windows_match_rows compares this table with the registry,
 * so that a check can catch a row without a window or a window without a row.
 */
#include "shell/module_windows.h"

#include "book/centre_pin_window.h"
#include "imposition/module_window_ui.h"
#include "multiple_copies/ups_window.h"
#include "pdf_info/pdf_info_window.h"
#include "presets/defaults_window.h"
#include "shell/help_texts.h"
#include "shell/registry/module_registry.h"
#include "single_copy/single_copy_window.h"

#include <algorithm>
#include <iterator>

namespace tessarin::shell {

namespace {

// The name is compared exactly with the registry row's name, so the spelling here must match
// module_rows().
struct window_row {
    const char* name; // the registry row's name
    imposition::module_window* (*open)();
};

// One line per registered module: its window's single instance.
const window_row windows[] = {
    {"ups", []() -> imposition::module_window* { return multiple_copies::ups::instance(); }},
    {"defaults", []() -> imposition::module_window* { return presets::defaults::instance(); }},
    {"pdf_info", []() -> imposition::module_window* { return pdf_info::pdf_info::instance(); }},
    {"single_copy", []() -> imposition::module_window* { return single_copy::single_copy::instance(); }},
    {"centre_pin", []() -> imposition::module_window* { return book::centre_pin::instance(); }},
};

} // namespace

imposition::module_window* module_window_for(const std::string& name) {
    const module_row* row = find_module(name);
    // A name the registry lacks gives nullptr even when this table lists it.
    if (!row) return nullptr;
    const auto it = std::find_if(std::begin(windows), std::end(windows),
                                 [&](const window_row& w) { return name == w.name; });
    if (it == std::end(windows)) return nullptr;
    imposition::module_window* window = it->open();
    // The row's help_page text, for example "help_ups" for "ups", is turned into the page the
    // window shows.
    window->set_help_page(help_page_for(row->help_page));
    return window;
}

bool windows_match_rows() {
    // Equal counts, together with every table name being found in the registry, means each row has
    // a window, as long as no name appears twice in the table.
    if (std::size(windows) != module_rows().size()) return false;
    return std::all_of(std::begin(windows), std::end(windows),
                       [](const window_row& w) { return find_module(w.name) != nullptr; });
}

} // namespace tessarin::shell
