// What an engine tells the outside world while it runs: the status caption,
// the progress bar, and a chance for the event loop to run.
#pragma once

#include <string>

class job_observer {
public:
    virtual ~job_observer() = default;
    virtual void set_caption(const std::string& /*caption*/) {}
    virtual void set_progress_maximum(int /*maximum*/) {}
    virtual void set_progress(int /*value*/) {}
    virtual void show_progress(bool /*visible*/) {}
    // Called once per page, row and copy: a window lets its event loop run here.
    virtual void yield() {}
};
