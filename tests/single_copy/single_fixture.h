// Shared set-up of the single-copy engine tests: a temporary folder, a
// scripted dialog handler, settings in points on a 600 × 800 sheet with a
// 580 × 780 print area and a tolerance of 1 point, and ways to read the
// imposed sheets back as placed pages and marks.
#pragma once

#define POINTERHOLDER_TRANSITION 4

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "single_copy/single_copy_engine.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

using tessarin::single_copy::job_settings;
using tessarin::single_copy::single_copy_engine;

namespace single_test {

inline constexpr double eps = 0.01;

// One input page as placed on a sheet: which page (its label "Page N"), the
// box it covers and its quarter turn (anticlockwise).
struct placed_page {
    int page = 0;
    double left = 0, bottom = 0, right = 0, top = 0;
    int turn = 0;
};

// The page number a form XObject shows, looking through the forms it places.
inline int form_page(QPDFObjectHandle form) {
    static const std::regex label(R"(\(Page (\d+)\))");
    for (int depth = 0; depth < 4 && form.isStream(); ++depth) {
        auto data = form.getStreamData(qpdf_dl_generalized);
        const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        std::smatch m;
        if (std::regex_search(text, m, label)) return std::stoi(m[1]);
        QPDFObjectHandle inner = form.getDict().getKey("/Resources").getKey("/XObject");
        if (!inner.isDictionary() || inner.getKeys().empty()) return 0;
        form = inner.getKey(*inner.getKeys().begin());
    }
    return 0;
}

// Placed pages of output page `page` of `path`, in drawing order; w × h is the
// size of the placed template (input page 1 as displayed).
inline std::vector<placed_page> placed_pages(const std::string& path, int page, double w, double h) {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processFile(path.c_str());
    auto pages = QPDFPageDocumentHelper(q).getAllPages();
    QPDFObjectHandle xobjects = pages.at(static_cast<std::size_t>(page - 1))
                                    .getObjectHandle()
                                    .getKey("/Resources")
                                    .getKey("/XObject");
    const auto ops = test_support::parse_content(test_support::page_content(path, page));
    std::vector<placed_page> out;
    for (const auto& c : test_support::placed_copies(ops, w, h))
        out.push_back({form_page(xobjects.getKey("/" + c.name)), c.left, c.bottom, c.right, c.top, c.turn});
    return out;
}

struct line {
    double x0, y0, x1, y1;
};
// Stroked segments as lines, each drawn from its lower-left end, sorted.
inline std::vector<line> lines_of(const std::vector<test_support::segment>& segments) {
    std::vector<line> v;
    for (const auto& s : segments) {
        line l{s.x0, s.y0, s.x1, s.y1};
        if (std::tie(l.x1, l.y1) < std::tie(l.x0, l.y0)) l = {l.x1, l.y1, l.x0, l.y0};
        v.push_back(l);
    }
    std::sort(v.begin(), v.end(), [](const line& a, const line& b) {
        return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
    });
    return v;
}
inline void expect_same_lines(const std::vector<test_support::segment>& actual, std::vector<line> expected) {
    const auto a = lines_of(actual);
    std::vector<test_support::segment> e;
    for (const line& l : expected) e.push_back({l.x0, l.y0, l.x1, l.y1, {}, 1});
    const auto b = lines_of(e);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].x0, b[k].x0, eps) << "line " << k;
        EXPECT_NEAR(a[k].y0, b[k].y0, eps) << "line " << k;
        EXPECT_NEAR(a[k].x1, b[k].x1, eps) << "line " << k;
        EXPECT_NEAR(a[k].y1, b[k].y1, eps) << "line " << k;
    }
}

struct recording_observer : job_observer {
    std::vector<std::string> captions;
    bool progress_shown = false;
    void set_caption(const std::string& c) override { captions.push_back(c); }
    void show_progress(bool v) override { progress_shown = progress_shown || v; }
};

} // namespace single_test

class single_fixture : public ::testing::Test {
public:
    test_support::temp_folder dir;
    scripted_dialogs answers;
    scoped_dialog_handler handler{answers};
    single_test::recording_observer observer;
    job_settings s;
    single_copy_engine engine;
    std::string in = dir.file("in.pdf");
    std::string out = dir.file("in_single.pdf");

    single_fixture() {
        Module1::shared_pdf();
        Module1::pref_unit = "mm";
        Module1::size_tol = 1;
        Module1::default_font = "DejaVu Sans";
        s.unit = "pt";
        s.sh_wd = "600";
        s.sh_ht = "800";
        s.prt_wd = "580";
        s.prt_ht = "780";
        s.xg = s.yg = "0";
        s.cut_mark_color = "0 0 0 1";
        s.job_desc_size = "10";
    }
    ~single_fixture() override { Module1::set_fixed_date(""); }

    // `n` pages of w × h points, media box from the origin, labelled "Page N".
    void make_pages(int n, double w, double h) {
        test_support::page_spec p;
        p.media = test_support::box{0, 0, w, h};
        test_support::make_pdf(in, std::vector<test_support::page_spec>(static_cast<std::size_t>(n), p));
    }

    bool run() {
        const bool ok = engine.write_pdf(s, in, observer);
        if (!ok) ADD_FAILURE() << "engine messages: " << ::testing::PrintToString(answers.messages);
        if (ok) expect_valid_output(); // every file the engine writes passes qpdf --check
        return ok;
    }

    test_support::content_ops ops(int page) const {
        return test_support::parse_content(test_support::page_content(out, page));
    }
    std::vector<single_test::placed_page> placed(int page) const {
        return single_test::placed_pages(out, page, engine.p_w[1], engine.p_h[1]);
    }
    void expect_valid_output() const {
        const auto check = test_support::qpdf_check(out);
        EXPECT_TRUE(check.ok) << check.output;
    }
    // Only the input is left in the folder.
    void expect_no_output() const { EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"}); }
};
