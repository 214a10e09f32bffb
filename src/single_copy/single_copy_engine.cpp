/*
 * Imposes every page of one PDF once onto sheets of a grid of cells. write_pdf copies the settings
 * into js and runs run. run rejects gutter fields with bad entries, opens the input and holds
 * every page to page 1's size. It then fits the grid, plans which page goes in each cell of each
 * side, and draws each side in turn. layout_grid leaves the margins, the back margin plmb and the
 * per-gap gutters gax/gay that side_description and place_side_cells read, and plan_page_order
 * pads the page tables and fills side_pages, so these steps must run in this order.
 */
#include "single_copy/single_copy_engine.h"

#include <cstddef>
#include <filesystem>
#include <numeric>

#include "foundation/module1.h"
#include "single_copy/single_copy_layout.h"

namespace tessarin::single_copy {

namespace {

pdf_document& pdf() { return Module1::shared_pdf(); }

const char* const different_sizes =
    "Cannot impose pages with different page sizes. Please use Scale of Resize module to set it right.";
const char* const too_small = "Sheet size is small.";

} // namespace

bool single_copy_engine::write_pdf(const job_settings& settings, const std::string& input,
                                   job_observer& observer) {
    return run_job(settings, input, observer, [&] {
        js = settings;
        return run();
    });
}

bool single_copy_engine::rotate_mode() const {
    return js.auto_rotate && Module1::equals_ci(js.auto_rotate_caption, "Rotate");
}

bool single_copy_engine::run() {
    side_pages.clear();
    // side_pages is emptied before anything can fail. Any gutter entry that is not a length stops
    // the job here, before an output file is prepared.
    if (std::string problem = gutter_check_message(js); !problem.empty()) return abort_pdf(problem);
    // The single gutters are the lists' first entries, read as lengths with
    // their units like every entry.
    fs.xg = gutter_in_unit(js.xg.substr(0, js.xg.find(',')), unit).value_or("0");
    fs.yg = gutter_in_unit(js.yg.substr(0, js.yg.find(',')), unit).value_or("0");
    if (!prepare_output("_single.pdf")) return false;
    const int n = open_input();
    // open_input reports failure with a negative count, and nothing further runs.
    if (n < 0) return false;
    // Every page goes into a cell of page 1's size, so every page is held against page 1.
    const auto same_as_page_1 = [this](int i, double w, double h) {
        return check_against_first(i, w, h, different_sizes);
    };
    if (!read_page_sizes(n, same_as_page_1)) return false;
    if (!layout_grid()) return false;
    if (!plan_page_order()) return false;

    caption("Laying out pages.");
    // file_count is what "[stack]" becomes in the job description; this engine writes one file, so
    // it stays 1.
    file_count = 1;
    const int sides = static_cast<int>(side_pages.size());
    // Sides are numbered from 1, and side i draws side_pages[i − 1]; in duplex the even sides are
    // backs, as back_side decides.
    for (int i = 1; i <= sides; ++i) {
        if (!new_sheet(osx, osy, too_small)) return false;
        draw_sheet_marks(osx, osy, ocol, orow, js.sheet_centre, js.cut_mark_color);
        side_description(i, sides);
        place_side_cells(i, side_pages[static_cast<std::size_t>(i - 1)]);
        yield();
    }
    return finish_pdf("Writing Imposed PDF");
}

bool single_copy_engine::layout_grid() {
    // The mark allowance comes off the print area once, not on both sides.
    compute_sheet_area(1);
    // Every cell takes page 1's size, which read_page_sizes has already held every page to.
    const double w = p_w[1], h = p_h[1];
    grid_rules rules;
    rules.too_small = too_small;
    // Turning is allowed when the rotation box's caption reads "Auto Rotate"; turn_every_page is
    // set only when the box is ticked and its caption reads "Rotate".
    rules.may_turn = Module1::equals_ci(js.auto_rotate_caption, "Auto Rotate");
    rules.turn_every_page = rotate_mode();
    if (!fit_grid(w, h, rules)) return false;
    // A grid with more cells than max_cells_per_sheet is refused with the same message as a sheet
    // that is too small.
    if (total > max_cells_per_sheet) return abort_pdf(too_small);
    place_grid(true);

    // The back's block mirrors the front's about the sheet's centre line.
    const auto back_margin = [this](double gutters) {
        // In duplex the back's left margin is what the front leaves on its right. For example,
        // osx=300, ocol=2, cw=100, gutters=10 and plm=40 give 300 − 200 − 10 − 40 = 50, so the
        // back block spans 50 to 260 and leaves the front's 40 on its right.
        return js.duplex ? osx - ocol * cw - gutters - plm : plm;
    };
    // Centred and equal-margin layouts keep plm on backs; otherwise the uniform gutter ogx is used
    // here, until a gutter list below replaces it.
    plmb = js.centre_page || js.equal_margins ? plm : back_margin((ocol - 1.0) * ogx);

    const auto points = [this](const std::string& entry) {
        // An entry that is not a length counts as "0" before length turns it into a number.
        return length(gutter_in_unit(entry, unit).value_or("0"));
    };
    gax.clear();
    gay.clear();
    gutter_x = gutter_y = 0;
    // A comma marks a gutter list with one gutter per gap. Their sum recentres the block when the
    // left margin field is blank, and the back margin is recomputed with that sum, even for
    // centred layouts.
    if (js.xg.find(',') != std::string::npos) {
        gax = gutter_list(js.xg, ocol - 1, points);
        gutter_x = std::accumulate(gax.begin(), gax.end(), 0.0);
        if (js.left_margin.empty()) plm = (osx - ocol * cw - gutter_x) / 2;
        plmb = back_margin(gutter_x);
    }
    if (js.yg.find(',') != std::string::npos) {
        gay = gutter_list(js.yg, orow - 1, points);
        gutter_y = std::accumulate(gay.begin(), gay.end(), 0.0);
        if (js.bottom_margin.empty()) pbm = (osy - orow * ch - gutter_y) / 2;
    }
    return true;
}

bool single_copy_engine::plan_page_order() {
    const long long entries = static_cast<long long>(p_p.size()) - 1;
    const long long blanks = blanks_to_fill(entries, total, js.duplex);
    // Declining the offer aborts with an empty message. Each blank is page 0 with page 1's width,
    // height and rotation, so all four tables grow together.
    if (blanks > 0) {
        if (!Module1::confirm("Add " + std::to_string(blanks) + " pages at end and proceed ?"))
            return abort_pdf("");
        for (long long k = 0; k < blanks; ++k) {
            p_p.push_back(0);
            p_w.push_back(p_w[1]);
            p_h.push_back(p_h[1]);
            p_r.push_back(p_r[1]);
        }
    }
    // The padded table now holds whole sheets, so plan_sides places every entry.
    side_pages = plan_sides(p_p, ocol, orow, js.duplex, js.cut_stack);
    return true;
}

void single_copy_engine::side_description(int side, int sides) {
    if (js.job_desc.empty()) return;
    std::string text =
        fill_placeholders(js.job_desc, std::filesystem::path(pdf_in).filename().string(), side, sides);
    // The other placeholders are filled first from the file name and the side numbers; then
    // "[stack]" becomes file_count and "[stackpage]" is removed.
    text = Module1::replace_all_ci(text, "[stack]", std::to_string(file_count));
    text = Module1::replace_all_ci(text, "[stackpage]", "");

    const double size = Module1::val(js.job_desc_size);
    pdf().set_font(Module1::default_font, size);
    const double descent = pdf().get_descent();
    // The block's right edge as the cells use it, on fronts and backs alike.
    const double right = plm + ocol * cw + (gax.empty() ? (ocol - 1.0) * ogx : gutter_x);
    const double marks = blo + bll; // outside the cut marks
    // "Bottom Right" ends the text the marks' width before the block's right edge, with its
    // baseline below pbm. Any other location stands the text past the right edge and the marks,
    // with write_job_desc's last flag set.
    if (Module1::equals_ci(js.job_location, "Bottom Right")) {
        const double width = pdf().get_text_width(text);
        write_job_desc(text, size, right - marks - width, pbm - marks - size + descent, false);
    } else {
        write_job_desc(text, size, right + marks + size - descent, pbm + marks + size - descent, true);
    }
}

// Collects the turns for a side's cells, in order; rotate mode puts 90 before all others. For
// example, when pmode is not upright, a duplex job with Flip Back gives side 1 {270} and side 2
// {90, 180}, and every simplex side gets 270, plus 180 with Flip Back.
std::vector<int> single_copy_engine::turns(int side) const {
    std::vector<int> t;
    if (rotate_mode()) t.push_back(90);
    const bool even = side % 2 == 0;
    if (pmode.upright()) {
        if (even && js.flip_back) t.push_back(180);
    } else if (!even && js.duplex) {
        t.push_back(270);
    } else {
        t.push_back(js.duplex ? 90 : 270);
        if (js.flip_back) t.push_back(180);
    }
    return t;
}

void single_copy_engine::place_side_cells(int side, const std::vector<int>& positions) {
    const double w = p_w[1], h = p_h[1];
    const std::vector<int> turned = turns(side);
    std::size_t k = 0;
    // Rows go up from the bottom margin, which is the order plan_sides lists positions in, so k
    // walks the plan row by row.
    double y = pbm;
    for (int row = 1; row <= orow; ++row) {
        const bool back = back_side(side);
        double x = back ? plmb : plm;
        for (int col = 1; col <= ocol; ++col, ++k) {
            // Positions past the end of the plan are treated as blanks.
            const int page = k < positions.size() ? positions[k] : 0;
            if (page > 0) {
                pdf_template t = pdf().import_page(page);
                const int r = p_r[static_cast<std::size_t>(page)];
                // The page's own rotation from p_r is applied before the side's turns.
                if (r > 0) t = pdf().rotate_template(t, r);
                place_cell(t, x, y, col, row, w, h, turned);
            } else if (js.cut_marks) {
                draw_cut_marks(x, y, col, row); // blank cells are cut like the others
            }
            if (col < ocol) {
                // Backs take the listed gaps from the right, so they mirror their fronts.
                const std::size_t gap = static_cast<std::size_t>(back ? ocol - col - 1 : col - 1);
                x += cw + (gax.empty() ? ogx : gax[gap]);
            }
            yield();
        }
        if (row < orow) y += ch + (gay.empty() ? ogy : gay[static_cast<std::size_t>(row - 1)]);
    }
    // OPA or L marks are drawn once per side, after all of its cells.
    if (js.opa || js.lmark) draw_opa();
}

} // namespace tessarin::single_copy
