#include "shell/registry/module_registry.h"

#include <filesystem>

#include "book/book_engine.h"

#include "imposition/run_checks.h"
#include "multiple_copies/job_settings.h"
#include "multiple_copies/ups_engine.h"
#include "pdf_info/pdf_report.h"
#include "single_copy/job_settings.h"
#include "single_copy/single_copy_engine.h"

namespace tessarin::shell {

namespace {

using multiple_copies::ups_engine;
using single_copy::single_copy_engine;

// A run that starts from its window's opening values and takes of a choice
// setting only the rows the window offers.
template <const imposition::opening_table& (*opening)()>
class opened_job : public module_job {
public:
    void open(const std::string& unit) override {
        opening().open(unit, [this](const std::string& name, const std::string& value) { set(name, value); });
        set("unit", unit);
    }
    std::string value_problem(const std::string& name, const std::string& value) const override {
        return opening().choice_problem(name, value);
    }
};

// A module's run as its window makes it: its settings by name, what the
// window derives from them, the window's checks, then one engine call a file.
template <class Settings, class Engine,
          bool (Engine::*method)(const Settings&, const std::string&, job_observer&),
          const imposition::opening_table& (*opening)(), void (*derive)(Settings&) = nullptr,
          bool stops = true, std::string (*checks)(const Settings&) = nullptr>
class engine_job : public opened_job<opening> {
public:
    bool set(const std::string& name, const std::string& value) override {
        if (!set_job_setting(settings_, name, value)) return false;
        if (name == "rows" || name == "columns") imposition::follow_counts(settings_);
        if constexpr (derive != nullptr) derive(settings_);
        return true;
    }
    std::string check() const override {
        if constexpr (checks != nullptr) return checks(settings_);
        return imposition::run_check_message(settings_);
    }
    bool stops_at_failure() const override { return stops; }
    bool run(const std::string& input, job_observer& observer, std::string& output) override {
        Engine engine;
        const bool ok = (engine.*method)(settings_, input, observer);
        output = engine.pdf_out;
        return ok;
    }

private:
    Settings settings_;
};

// The inspector: its report and page-box rows as the job's output text.
class info_job : public module_job {
public:
    // Lengths show in the unit in force, pref_unit: the inspector has no
    // setting of its own for it.
    bool set(const std::string& name, const std::string& value) override {
        if (name == "page_no") page_no_ = value;
        return name == "page_no";
    }
    bool run(const std::string& input, job_observer& observer, std::string& output) override {
        pdf_info::page_data data;
        if (!pdf_info::analyze_pdf(input, data, &observer)) return false;
        output = pdf_info::job_text(data, page_no_);
        return true;
    }

private:
    std::string page_no_;
};
template <auto method>
using ups_job =
    engine_job<multiple_copies::job_settings, ups_engine, method, &multiple_copies::window_opening>;

// The rotation box reads "Rotate" while a count is given; a failed file does
// not stop the single-copy window's run, whose checks add the gutters'.
void single_copy_caption(single_copy::job_settings& s) {
    s.auto_rotate_caption = single_copy::rotation_caption(s.rows, s.columns);
}
// Of this file's own, as the caption is: a function the compiler can tell is
// there, which the sanitizers' build cannot of one defined elsewhere.
std::string single_copy_checks(const single_copy::job_settings& s) {
    return single_copy::run_check_message(s);
}
using single_job = engine_job<single_copy::job_settings, single_copy_engine, &single_copy_engine::write_pdf,
                              &single_copy::window_opening, &single_copy_caption, false, &single_copy_checks>;

class book_job : public opened_job<&book::window_opening> {
public:
    bool set(const std::string& name, const std::string& value) override {
        return book::set_book_setting(settings_, name, value);
    }
    std::string check() const override { return book::book_run_check(settings_); }
    bool run(const std::string& input, job_observer& observer, std::string& output) override {
        book::book_engine engine;
        const bool ok = settings_.hor ? engine.write_pdf_hor(settings_, input, observer)
                                      : engine.write_pdf_ver(settings_, input, observer);
        output = engine.pdf_out;
        last_output_ = std::filesystem::path(engine.pdf_out).filename().string();
        sec_details_ = engine.sec_details;
        return ok;
    }
    bool stops_at_failure() const override { return false; }
    std::string summary(int imposed, int listed) const override {
        return book::book_summary(imposed, listed, last_output_, sec_details_);
    }

private:
    book::book_settings settings_;
    std::string last_output_, sec_details_;
};

template <class Job>
std::unique_ptr<module_job> make() {
    return std::make_unique<Job>();
}

} // namespace

const std::vector<module_row>& module_rows() {
    static const std::vector<module_row> rows = {
        {"ups",
         1,
         "help_ups",
         {{"ups", &make<ups_job<&ups_engine::write_pdf>>},
          {"turn", &make<ups_job<&ups_engine::write_turn>>},
          {"tumble", &make<ups_job<&ups_engine::write_tumble>>}}},
        {"single_copy", 3, "help_single", {{"single", &make<single_job>}}},
        {"defaults", 101, "help_defaults", {}},
        {"pdf_info", 100, "help_pdf_info", {{"info", &make<info_job>}}},
        {"centre_pin", 2, "help_centre_pin", {{"book", &make<book_job>}}},
    };
    return rows;
}

const module_row* find_module(const std::string& name) {
    for (const module_row& row : module_rows())
        if (name == row.name) return &row;
    return nullptr;
}

const module_row* module_for_launcher(int index) {
    for (const module_row& row : module_rows())
        if (row.launcher == index) return &row;
    return nullptr;
}

const job_entry* find_job(const std::string& word) {
    for (const module_row& row : module_rows())
        for (const job_entry& job : row.jobs)
            if (word == job.word) return &job;
    return nullptr;
}

} // namespace tessarin::shell
