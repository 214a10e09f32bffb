// The PDF inspector as a job: `tessarin_job info SETTINGS INPUT.pdf` prints the
// report as the window shows it (each CR a line break), a line "--", then the
// page-box rows, their six cells joined by TAB.
#pragma once

#include <string>

struct info_settings {
    std::string page_no; // the table's page field; empty lists every page
};

// Reads `pref_unit` and `page_no` lines; an error text when it cannot.
std::string read_info_settings(const std::string& path, info_settings& settings);
// 0 when the file was analysed, 1 when it could not be (its message shown).
int run_info_job(const info_settings& settings, const std::string& input);
