#include "shell/registry/module_registry.h"

#include "imposition/run_checks.h"
#include "multiple_copies/job_settings.h"
#include "multiple_copies/ups_engine.h"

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
        {"defaults", 101, "help_defaults", {}},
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
