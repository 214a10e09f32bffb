#include "shell/registry/module_registry.h"

#include "imposition/run_checks.h"
#include "multiple_copies/job_settings.h"
#include "multiple_copies/ups_engine.h"
#include "pdf_info/pdf_report.h"

namespace tessarin::shell {

namespace {

using multiple_copies::job_settings;
using multiple_copies::ups_engine;

using ups_method = bool (ups_engine::*)(const job_settings&, const std::string&, job_observer&);

template <ups_method method>
class ups_job : public module_job {
public:
    bool set(const std::string& name, const std::string& value) override {
        return set_job_setting(settings_, name, value);
    }
    std::string check() const override { return imposition::run_check_message(settings_); }
    bool run(const std::string& input, job_observer& observer, std::string& output) override {
        ups_engine engine;
        const bool ok = (engine.*method)(settings_, input, observer);
        output = engine.pdf_out;
        return ok;
    }

private:
    job_settings settings_;
};

// The inspector: its report and page-box rows as the job's output text.
class info_job : public module_job {
public:
    bool set(const std::string& name, const std::string& value) override {
        if (name == "page_no") page_no_ = value;
        return name == "page_no" || name == "unit"; // the unit is the one in force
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
        {"single_copy", 3, "help_single", {}},
        {"defaults", 101, "help_defaults", {}},
        {"pdf_info", 100, "help_pdf_info", {{"info", &make<info_job>}}},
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
