// Shared set-up of the multiple-copies engine tests: a temporary folder, a
// scripted dialog handler, settings in points on a 1000 × 800 sheet and the
// engine under test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "multiple_copies/ups_engine.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

using namespace tessarin::multiple_copies;
using tessarin::imposition::engine_frame;

class ups_fixture : public ::testing::Test {
public:
    test_support::temp_folder dir;
    scripted_dialogs answers;
    scoped_dialog_handler handler{answers};
    job_observer observer;
    job_settings s;
    ups_engine engine;
    std::string in = dir.file("in.pdf");
    std::string out = dir.file("in_ups.pdf");

    ups_fixture() {
        Module1::shared_pdf();
        Module1::pref_unit = "mm";
        Module1::size_tol = 0;
        Module1::default_font = "DejaVu Sans";
        s.unit = "pt";
        s.sh_wd = s.prt_wd = "1000";
        s.sh_ht = s.prt_ht = "800";
        s.cut_mark_color = "0 0 0 1";
    }
    ~ups_fixture() override { Module1::set_fixed_date(""); }

    // Pages of the given sizes in points, media box from the origin.
    void make_input(const std::vector<std::pair<double, double>>& sizes) {
        std::vector<test_support::page_spec> pages;
        for (const auto& [w, h] : sizes) {
            test_support::page_spec p;
            p.media = test_support::box{0, 0, w, h};
            pages.push_back(p);
        }
        test_support::make_pdf(in, pages);
    }

    bool run() {
        const bool ok = engine.write_pdf(s, in, observer);
        if (!ok) ADD_FAILURE() << "engine messages: " << ::testing::PrintToString(answers.messages);
        return ok;
    }

    test_support::content_ops ops(int page) const {
        return test_support::parse_content(test_support::page_content(out, page));
    }
    std::vector<test_support::placed_copy> copies(int page, double w, double h) const {
        return test_support::placed_copies(ops(page), w, h);
    }
    // Only the input is left in the folder.
    void expect_no_output() const { EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"}); }
};

inline double pt(double mm) { return Module1::val(Module1::mm(mm)); }
