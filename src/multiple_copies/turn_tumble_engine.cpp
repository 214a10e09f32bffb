// Work-and-turn and work-and-tumble: the pages of a file go out in pairs so
// that one plate prints both sides of every sheet. One output page per sheet;
// the backs stand mirrored across the vertical (turn) or horizontal (tumble)
// centre line of the grid. The frame, the grid, the sheet set-up, the cells
// and the marks are the shared steps of engine_frame.
#include "multiple_copies/ups_engine.h"

#include <cmath>
#include <cstddef>

#include "foundation/module1.h"
#include "multiple_copies/turn_tumble_layout.h"

namespace tessarin::multiple_copies {

namespace {

std::string joined(const std::vector<int>& positions) {
    std::string s;
    for (int p : positions) {
        if (!s.empty()) s += ' ';
        s += std::to_string(p);
    }
    return s;
}

class turn_tumble_job {
public:
    turn_tumble_job(ups_engine& engine, turn_kind kind, job_observer& observer)
        : e(engine), kind(kind), obs(observer) {}

    bool run() {
        if (!e.prepare_output("_ups.pdf")) return false;
        const int n = e.open_input();
        if (n < 0) return false;
        if (n % 2 == 1) return e.abort_pdf("Page count is not even.");

        // Unlike the multiple-copies engine, the bar shows while the sizes are read.
        obs.set_progress(0);
        obs.set_progress_maximum(n);
        obs.show_progress(true);
        if (!e.read_page_sizes(n, [this](int i, double w, double h) { return same_as_page_1(i, w, h); }))
            return false;

        e.compute_sheet_area(2);
        const imposition::engine_frame::grid_rules rules = turn_tumble_grid_rules(kind);
        if (!e.fit_grid(e.p_w[1], e.p_h[1], rules)) return false;
        if (e.total > imposition::engine_frame::max_cells_per_sheet) // refused like a grid that holds nothing
            return e.abort_pdf(rules.too_small);
        e.place_grid(false);

        const std::vector<std::vector<int>> sheets = assign_pages(n);
        obs.set_caption("Laying out pages.");
        obs.set_progress(0);
        obs.set_progress_maximum(static_cast<int>(sheets.size()) - 1);
        obs.show_progress(true);

        // Turn takes the typed size; tumble always writes its description at 10 points.
        const double desc_size = kind == turn_kind::turn ? Module1::val(e.js.job_desc_size) : 10;
        templates.assign(static_cast<std::size_t>(n) + 1, 0);
        const long long sheet_total = static_cast<long long>(sheets.size());
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            obs.set_progress(static_cast<int>(s));
            if (!e.new_sheet(e.osx, e.osy, rules.too_small)) return false;
            // One vertical line through the middle of the sheet, in both modes.
            e.draw_sheet_marks(e.osx, e.osy, 2, 1, e.js.sheet_centre, e.js.cut_mark_color);
            e.job_description(static_cast<long long>(s) + 1, sheet_total, desc_size);
            place_sheet_cells(sheets[s]);
            obs.yield();
        }
        return e.finish_pdf(kind == turn_kind::turn ? "Writing PDF." : "Writing PDF");
    }

private:
    ups_engine& e;
    turn_kind kind;
    job_observer& obs;
    std::vector<pdf_template> templates; // per input page, upright, made once

    // Every page goes into a cell of page 1's size, so every page is held
    // against page 1; the message names the page before the one that differs.
    bool same_as_page_1(int i, double w, double h) {
        return e.check_against_first(i, w, h, imposition::engine_frame::pages_differ(i));
    }

    // Pads the page table to whole sheets and says which position stands in
    // which cell; keeps the sheets' positions in `ipage` for the caller.
    std::vector<std::vector<int>> assign_pages(int n) {
        const int q = e.ocol * e.orow;
        for (int page : padding_pages(n, q, e.js.fill_blanks)) {
            e.p_p.push_back(page);
            e.p_w.push_back(e.p_w[1]);
            e.p_h.push_back(e.p_h[1]);
            e.p_r.push_back(e.p_r[1]);
        }
        const int positions = static_cast<int>(e.p_p.size()) - 1;
        std::vector<std::vector<int>> sheets = build_ipage(kind, positions, e.ocol, e.orow);
        e.ipage.clear();
        for (const auto& sheet : sheets) e.ipage.push_back(joined(sheet));
        return sheets;
    }

    pdf_template upright_template(int page) {
        pdf_template& t = templates[static_cast<std::size_t>(page)];
        if (t == 0) {
            t = Module1::shared_pdf().import_page(page);
            if (e.p_r[page] > 0) t = Module1::shared_pdf().rotate_template(t, e.p_r[page]);
        }
        return t;
    }

    void place_sheet_cells(const std::vector<int>& positions) {
        const bool landscape = !e.pmode.upright();
        const double w = e.p_w[1];
        const double h = e.p_h[1];
        for (std::size_t k = 0; k < positions.size(); ++k) {
            const cell_index c = visited_cell(kind, static_cast<int>(k), e.ocol, e.orow);
            const int page = e.p_p[static_cast<std::size_t>(positions[k])];
            if (page == 0) continue; // a blank: no page and no marks
            const double x = e.plm + (c.col - 1) * (e.cw + e.ogx);
            const double y = e.pbm + (c.row - 1) * (e.ch + e.ogy);
            if (e.js.cut_marks) e.fb = imposition::sheet_side::front;
            e.place_cell(upright_template(page), x, y, c.col, c.row, w, h,
                         turn_angles(kind, landscape, e.js.head, e.js.flip_back,
                                     in_second_half(kind, c, e.ocol, e.orow)));
            obs.yield();
        }
        if (e.js.opa || e.js.lmark) e.draw_opa();
    }
};

} // namespace

bool ups_engine::write_turn(const job_settings& settings, const std::string& input, job_observer& observer) {
    return run_job(settings, input, observer, [&] {
        js = settings;
        return turn_tumble_job(*this, turn_kind::turn, observer).run();
    });
}

bool ups_engine::write_tumble(const job_settings& settings, const std::string& input,
                              job_observer& observer) {
    return run_job(settings, input, observer, [&] {
        js = settings;
        return turn_tumble_job(*this, turn_kind::tumble, observer).run();
    });
}

} // namespace tessarin::multiple_copies
