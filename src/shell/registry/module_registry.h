// The program's modules, one row each: the window's name, the main-menu
// button that opens it, its help page and the job runner's module words with
// the runs they make. Plain C++, so the job runner reads the same rows as the
// main menu; the windows are added on the Qt side (shell/module_windows.cpp),
// keyed by the row's name. A module not yet built has no row.
#pragma once

#include <memory>
#include <string>
#include <vector>

class job_observer;

namespace tessarin::shell {

// One job-runner run of a module, made as its window makes it.
class module_job {
public:
    virtual ~module_job() = default;
    // Gives every setting the value its window opens with, lengths in `unit`
    // (and `unit` itself): a setting a settings file leaves out keeps it.
    virtual void open(const std::string& /*unit*/) {}
    // Sets the setting of that name from a text as a settings file holds it
    // (check boxes "1" or "0"); false when the module has no such setting.
    virtual bool set(const std::string& name, const std::string& value) = 0;
    // Why `value` cannot be given to the setting `name` (a choice that offers
    // no such row); empty when it can.
    virtual std::string value_problem(const std::string& /*name*/, const std::string& /*value*/) const {
        return {};
    }
    // The window's checks before a run: the message that stops it, or empty.
    virtual std::string check() const { return {}; }
    // Whether a file that fails ends the run (else the next file is imposed).
    virtual bool stops_at_failure() const { return true; }
    // Imposes one file; `output` names the file written (or meant to be).
    virtual bool run(const std::string& input, job_observer& observer, std::string& output) = 0;
    // The message the window shows after a run whose last file succeeded, with
    // `imposed` files written of `listed`; empty when it shows none.
    virtual std::string summary(int /*imposed*/, int /*listed*/) const { return {}; }
};

struct job_entry {
    const char* word; // MODULE on the job runner's command line
    std::unique_ptr<module_job> (*make)();
};

struct module_row {
    const char* name;      // the window's name and its entry in Module1::openwindows
    int launcher;          // index of the main-menu button that opens the window
    const char* help_page; // the page its HELP button shows
    std::vector<job_entry> jobs;
};

const std::vector<module_row>& module_rows();
// The row of that window name, or of that launcher index; nullptr when none.
const module_row* find_module(const std::string& name);
const module_row* module_for_launcher(int index);
// The job-runner entry of that word, or nullptr.
const job_entry* find_job(const std::string& word);

} // namespace tessarin::shell
