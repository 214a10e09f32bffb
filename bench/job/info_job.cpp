/*
 * Runs the PDF inspector from a settings file: read_info_settings fills the page field and the
 * program-wide unit from name=value lines, then run_info_job analyses the input and prints the
 * report.
 */
#include "info_job.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "foundation/module1.h"
#include "pdf_info/pdf_report.h"

using namespace tessarin::pdf_info;

std::string read_info_settings(const std::string& path, info_settings& settings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : Module1::split_line(text)) {
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        // The split is at the first '=', so a value may contain '='; settings read before a bad
        // line stay applied.
        if (eq == std::string::npos) return "not a name=value line: " + line;
        const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        if (name == "pref_unit")
            Module1::pref_unit = value;
        else if (name == "page_no")
            settings.page_no = value;
        else
            return "unknown setting " + name;
    }
    return {};
}

int run_info_job(const info_settings& settings, const std::string& input) {
    page_data data;
    if (!analyze_pdf(input, data)) return 1;
    std::printf("%s\n", job_text(data, settings.page_no).c_str());
    std::fflush(stdout);
    return 0;
}
