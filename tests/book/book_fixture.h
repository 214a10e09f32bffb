// Shared set-up of the book engine tests: a temporary folder, a scripted
// dialog handler, settings in points, generated inputs of 600 × 800 point
// pages labelled "Page N", and readers that tell which input page stands in
// which half of each sheet side.
#pragma once
#define POINTERHOLDER_TRANSITION 4

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "book/book_engine.h"
#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

using namespace tessarin::book;
using tessarin::imposition::engine_frame;

class caption_log : public job_observer {
public:
    std::vector<std::string> captions;
    void set_caption(const std::string& c) override { captions.push_back(c); }
};

class book_fixture : public ::testing::Test {
public:
    test_support::temp_folder dir;
    scripted_dialogs answers;
    scoped_dialog_handler handler{answers};
    caption_log observer;
    book_settings s;
    book_engine engine;
    std::string in = dir.file("in.pdf");
    std::string out = dir.file("in_imposed.pdf");

    book_fixture() {
        if (!Module1::pdfo) Module1::pdfo = std::make_unique<pdf_document>();
        Module1::pref_unit = "mm";
        Module1::size_tol = 0;
        Module1::default_font = "DejaVu Sans";
        s.unit = "pt";
        s.cut_color = s.ecut_color = s.scut_color = "0 0 0 1";
    }
    ~book_fixture() override { Module1::set_fixed_date(""); }

    // `n` pages of w × h points (media box from the origin).
    void make_pages(int n, double w = 600, double h = 800) {
        std::vector<test_support::page_spec> pages(static_cast<std::size_t>(n));
        for (auto& p : pages) p.media = test_support::box{0, 0, w, h};
        test_support::make_pdf(in, pages);
    }

    bool run(book_engine& e) {
        return s.hor ? e.write_pdf_hor(s, in, observer) : e.write_pdf_ver(s, in, observer);
    }
    bool run() { return run(engine); }

    test_support::content_ops ops(int page) const {
        return test_support::parse_content(test_support::page_content(out, page));
    }
    // Only the input is left in the folder.
    void expect_no_output() const { EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"}); }

    // The label each placement of output page `page` shows, in drawing order.
    std::vector<std::string> placed_labels(int page) const {
        QPDF q;
        q.processFile(out.c_str());
        QPDFObjectHandle p =
            QPDFPageDocumentHelper(q).getAllPages().at(static_cast<std::size_t>(page - 1)).getObjectHandle();
        QPDFObjectHandle xobjects = p.getKey("/Resources").getKey("/XObject");
        std::vector<std::string> labels;
        for (const auto& placed : ops(page).placements)
            labels.push_back(label_of(xobjects.getKey("/" + placed.name)));
        return labels;
    }

    // Every side as "first,second" by input page number (0: blank), telling
    // the halves apart by the clip that comes with each page.
    std::string sides_text() const {
        std::string text;
        const int pages = test_support::page_count(out);
        for (int k = 1; k <= pages; ++k) {
            const auto o = ops(k);
            const auto labels = placed_labels(k);
            int first = 0, second = 0;
            for (std::size_t i = 0; i < labels.size() && i < o.clip_boxes.size(); ++i) {
                const int number = std::stoi(labels[i].substr(5));
                // The first half starts at the sheet's lower-left corner.
                const bool is_first = s.hor ? o.clip_boxes[i][0] < engine.m + engine.half - 0.5
                                            : o.clip_boxes[i][1] < engine.m + engine.half - 0.5;
                (is_first ? first : second) = number;
            }
            text += (text.empty() ? "" : " ") + std::to_string(first) + "," + std::to_string(second);
        }
        return text;
    }

private:
    static std::string label_of(QPDFObjectHandle form) {
        if (!form.isStream()) return "?";
        auto data = form.getStreamData(qpdf_dl_generalized);
        const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        std::smatch m;
        if (std::regex_search(content, m, std::regex(R"(\((Page \d+)\) Tj)"))) return m[1];
        // A turned page draws the page it turns.
        if (std::regex_search(content, m, std::regex(R"(/(\w+) Do)")))
            return label_of(form.getDict().getKey("/Resources").getKey("/XObject").getKey("/" + m[1].str()));
        return "?";
    }
};
