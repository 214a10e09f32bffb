/*
 * Drives one imposition module from the command line as its window would. run_job_command parses
 * the options and looks the module up. read_settings then fills a fresh job from the settings file
 * before any dialog handler is installed. After the job's checks pass, each input file goes to the
 * job in order: output names are printed and failures become the exit status.
 */
#include "job_runner.h"
#include "window_names.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/dialogs.h"
#include "foundation/job_observer.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "foundation/text_file.h"
#include "imposition/opening_values.h"
#include "shell/registry/module_registry.h"

namespace {

using tessarin::shell::module_job;

int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "tessarin_job: %s\n"
                 "usage: tessarin_job [--yes|--no] [--date DD-MM-YYYY] [--] MODULE SETTINGS INPUT.pdf...\n",
                 problem.c_str());
    return 2;
}

// Reads the settings file into the job and the program-wide values; an error
// text when it cannot, or when it names a setting the module's window does
// not hold. The job starts from its window's opening values in the
// file's unit, so a setting the file leaves out is what the window shows.
std::string read_settings(const std::string& path, const std::string& module, module_job& job) {
    std::string text;
    if (read_text_file(path, text) != text_read::read) return "cannot read " + path;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3); // a byte-order mark is no part of the first name
    std::vector<std::pair<std::string, std::string>> lines;
    for (const std::string& line : text_lines(text)) {
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return "not a name=value line: " + line;
        lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        // The first pass only collects lines and applies pref_unit, so the job opens in the file's
        // unit wherever that line stands; given twice, the last one wins.
        if (lines.back().first != "pref_unit") continue;
        static const tessarin::imposition::setting_choice units{"pref_unit", Module1::unit_array};
        if (std::string problem = choice_problem(units, lines.back().second); !problem.empty())
            return problem;
        Module1::pref_unit = lines.back().second;
    }
    // Opening fills every setting with the window's opening values, which the second pass
    // overrides line by line in file order.
    job.open(Module1::pref_unit);
    for (const auto& [name, value] : lines) {
        const bool program_wide = name == "pref_unit" || name == "size_tol" || name == "default_font";
        if (!program_wide && !window_holds(module, name)) return "unknown setting " + name;
        // Every value is checked before it is applied, program-wide ones included; pref_unit was
        // already applied in the first pass and is skipped below.
        if (const std::string problem = job.value_problem(name, value); !problem.empty()) return problem;
        if (name == "pref_unit") {
            continue;
        } else if (name == "size_tol") {
            Module1::size_tol = Module1::val(value);
        } else if (name == "default_font") {
            Module1::default_font = value;
        } else if (!job.set(name, value)) {
            return "unknown setting " + name;
        }
    }
    return {};
}

// A date as "[date]" prints it: DD-MM-YYYY, a day that the month has.
bool is_date(const std::string& text) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
    // All eight digit positions are checked first, so stoi below only ever sees digits.
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    const int day = std::stoi(text.substr(0, 2)), month = std::stoi(text.substr(3, 2));
    const int year = std::stoi(text.substr(6));
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February gets a 29th day only in a leap year: 29-02-2024 passes, 29-02-1900 fails, as 1900
    // divides by 100 but not by 400.
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace

int run_job_command(const std::vector<std::string>& args) {
    scripted_dialogs answers;
    answers.echo = true;
    answers.default_answer = true;
    std::vector<std::string> positional;
    bool options = true; // until "--"
    // Options and positional arguments may be mixed; after "--" everything is positional, even
    // words starting with "--".
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!options) {
            positional.push_back(args[i]);
        } else if (args[i] == "--") {
            options = false;
        } else if (args[i] == "--yes") {
            answers.default_answer = true;
        } else if (args[i] == "--no") {
            answers.default_answer = false;
        } else if (args[i] == "--date") {
            if (i + 1 >= args.size() || !is_date(args[i + 1])) return usage("--date needs DD-MM-YYYY");
            // ++i consumes the date so it is not also taken as a positional argument.
            Module1::set_fixed_date(args[++i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() < 3) return usage("too few arguments");

    const tessarin::shell::job_entry* module = tessarin::shell::find_job(positional[0]);
    if (!module) return usage("unknown module " + positional[0]);

    const std::unique_ptr<module_job> job = module->make();
    if (const std::string problem = read_settings(positional[1], positional[0], *job); !problem.empty())
        return usage(problem);

    // From here questions get the scripted answer, yes unless --no; settings errors above went out
    // as usage text instead.
    scoped_dialog_handler handler(answers);
    if (const std::string problem = job->check(); !problem.empty()) {
        Module1::msg_box(problem);
        return 1;
    }
    Module1::shared_pdf();
    Module1::files.assign(positional.begin() + 2, positional.end());
    job_observer observer;
    int status = 0;
    int imposed = 0;
    bool last_ok = false;
    for (const std::string& input : Module1::files) {
        std::string output;
        last_ok = job->run(input, observer, output);
        if (!last_ok) {
            status = 1;
            // A failure either ends the run or moves on to the next file, as the job decides;
            // either way the exit status becomes 1.
            if (job->stops_at_failure()) break;
            continue;
        }
        ++imposed;
        std::printf("%s\n", output.c_str());
        std::fflush(stdout);
    }
    // The summary appears only when the last file tried succeeded, with the number imposed out of
    // all files given.
    if (last_ok)
        if (const std::string text = job->summary(imposed, static_cast<int>(Module1::files.size()));
            !text.empty())
            Module1::msg_box(text);
    return status;
}
