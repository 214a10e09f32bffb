// Set-up of the single-copy window tests: the window opened as the main menu
// opens it, driven through the shared window fixture.
#pragma once

#include "single_copy/single_copy_window.h"
#include "support_ui/window_fixture.h"

namespace single_window_test {

using namespace window_test;
using tessarin::single_copy::single_copy;

class SingleCopyWindow : public module_window_fixture<single_copy> {
protected:
    SingleCopyWindow() : module_window_fixture("single_copy") {}

    void close() {
        w->close();
        flush_deletes();
    }

    // Sheet sets as the presets file reader leaves them: name, then the
    // record's lines without the name.
    static void sheet_sets(const std::vector<std::pair<std::string, std::string>>& sets) {
        Module1::default_group_name.clear();
        Module1::default_group_val.clear();
        for (const auto& [name, lines] : sets) {
            std::string record;
            std::istringstream in(lines);
            for (std::string line; std::getline(in, line);)
                record += (record.empty() ? "" : "\r") + name + ":" + line;
            Module1::default_group_name.push_back(name);
            Module1::default_group_val.push_back(record);
        }
    }
};

} // namespace single_window_test
