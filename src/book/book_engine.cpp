// The book engines' steps: the frame's opening and page table, then section
// planning, page order, and one output page per sheet side.
#include "book/book_engine.h"

#include <cmath>

#include "foundation/module1.h"
#include "imposition/frame_helpers.h"

namespace tessarin::book {

using imposition::detail::pdf;

// The settings are copied into bs before run_job, because write_book and every helper it calls
// read bs rather than the argument.
bool book_engine::write_pdf_hor(const book_settings& settings, const std::string& input,
                                job_observer& observer) {
    bs = settings;
    return run_job(settings, input, observer, [this] { return write_book(true); });
}

bool book_engine::write_pdf_ver(const book_settings& settings, const std::string& input,
                                job_observer& observer) {
    bs = settings;
    return run_job(settings, input, observer, [this] { return write_book(false); });
}

// The result fields are cleared first so a refused job leaves no report or section starts from the
// job before; ipage is rebuilt only for "Hor" jobs and otherwise keeps its old list.
bool book_engine::write_book(bool horizontal) {
    hor = horizontal;
    sec_details.clear();
    section_sizes.clear();
    section_starts.clear();
    // The window checks these before the run; a settings value that slips
    // past it must not drop pages or divide by nothing. The check and the
    // planning read the section fields once, alike.
    const section_fields fields = read_section_fields(bs);
    if (const std::string problem = book_run_check(fields); !problem.empty()) {
        Module1::msg_box(problem);
        return false;
    }
    if (!prepare_output("_imposed.pdf")) return false;
    const int n = open_input();
    // A negative count means the input could not be opened, and the job stops here.
    if (n < 0) return false;
    // Every page goes into a half of page 1's size, so every page is held against page 1.
    const auto same_as_page_1 = [this](int i, double w, double h) {
        return check_against_first(i, w, h,
                                   "Cannot impose files with different page sizes. Use Resize module to make "
                                   "all pages the same size.");
    };
    if (!read_page_sizes(n, same_as_page_1, "Checking page sizes.")) return false;
    // Planning may add blank positions to the page table, so the ordering below reads the padded
    // p_p, while the placement check counts only the file's own n pages.
    if (!plan_sections(n, fields)) return false;

    const page_order order = order_pages(p_p, section_sizes, hor);
    section_starts = order.section_starts;
    if (hor) {
        ipage.clear();
        for (const book_side& side : order.sides) ipage.push_back(side_entry(side));
    }
    if (!has_pages(order)) return abort_pdf("No pages to impose.");
    // No page leaves the book without a word, whatever the plan came to.
    if (const std::string problem = placement_problem(order, n); !problem.empty()) return abort_pdf(problem);

    // Sheet geometry reads page 1's size, so it needs the page sizes read first; each side then
    // becomes one output page, in plan order.
    read_sheet_settings();
    caption("Laying out pages.");
    for (std::size_t i = 0; i < order.sides.size(); ++i) {
        if (!write_side(i, order.sides[i])) return false;
        yield();
    }
    return finish_pdf("Writing imposed PDF");
}

bool book_engine::plan_sections(int n, const section_fields& fields) {
    book_pages table{p_p, p_w, p_h, p_r};
    const auto pad = [&](double blanks, bool before_last) {
        if (blanks <= 0) return true;
        if (blanks + table.p_p.size() - 1 > max_book_positions)
            return abort_pdf("Too many pages for one book.");
        if (!before_last && !Module1::confirm(padding_question(blanks))) return abort_pdf("");
        add_blanks(table, static_cast<int>(blanks), before_last);
        return true;
    };
    section_plan plan;
    switch (binding_mode(fields)) {
    case book_binding::saddle_stitch:
        if (!pad(saddle_blanks(n), bs.before_last)) return false;
        plan = plan_saddle_stitch(static_cast<int>(table.p_p.size()) - 1);
        break;
    case book_binding::section_sewn:
        if (!pad(sewn_blanks(n, fields.sec_pages, fields.min_pages), false)) return false;
        plan = plan_section_sewn(static_cast<int>(table.p_p.size()) - 1, fields);
        break;
    case book_binding::custom_sections:
        if (custom_positions(fields) > max_book_positions) return abort_pdf("Too many pages for one book.");
        plan = plan_custom_sections(fields);
        break;
    }
    p_p = std::move(table.p_p);
    p_w = std::move(table.p_w);
    p_h = std::move(table.p_h);
    p_r = std::move(table.p_r);
    section_sizes = std::move(plan.section_sizes);
    sec_details = std::move(plan.sec_details);
    return true;
}

void book_engine::read_sheet_settings() {
    // The margin is 11 points for cut marks, raised to the extra space when that is wider, so
    // external marks stay on the page: extra 20 pt with cut marks gives m = 20.
    m = bs.cut_marks ? 11 : 0;
    E = length(bs.extra);
    if (E > m) m = E;
    W = p_w[1];
    H = p_h[1];
    b = length(bs.bleed);
    half = hor ? W : H;
    // Each page gets a whole page width ("Hor") or height ("Ver"); centre bleed takes b off each
    // half so the inner bleeds fall outside the clip. W = 420 and b = 9 give half = 411 and
    // sheet_w = 822.
    if (bs.centre_bleed) half -= b;
    sheet_w = hor ? 2 * half : W;
    sheet_h = hor ? H : 2 * half;

    // One marker step per section, the steps together running the spine's length.
    marker_offset = 0;
    marker_step = 0;
    if (bs.sec_mark && !section_starts.empty())
        marker_step = (hor ? H : W) / static_cast<double>(section_starts.size());

    c = length(bs.thick);
    shift = narrow = 0;
    // creep() names narrow when creep_scale is set, otherwise shift; starting at -c lets the first
    // even side's increment bring it to 0, so the first sheet has no creep.
    if (c > 0) creep() = -c;

    description = fill_name_and_date(bs.desc, input_name());
    section_no = sheet_no = 0;
}

bool book_engine::write_side(std::size_t i, const book_side& side) {
    // Each section starts its creep again; the reset comes before this side's increment.
    if (starts_section(side, section_starts) && c > 0) creep() = -c;
    if (!new_sheet(sheet_w + 2 * m, sheet_h + 2 * m)) return false;
    pdf().translate_coords(m, m);
    // Creep grows by c on even sides only, that is once per two sides.
    if (i % 2 == 0) creep() += c;

    // Narrowing past the page's own size would turn it inside out.
    if (narrow > 0 && narrow >= (hor ? W : H) && (side.first != 0 || side.second != 0))
        return abort_pdf("Creep value is too large for this page size.");
    if (side.first != 0) place_page(side.first, false, false);
    // Only a "Ver" job's first side can have its second page turned, and only with last_rotate.
    if (side.second != 0) place_page(side.second, true, !hor && i == 0 && bs.last_rotate);
    section_marker(side);
    if (bs.cut_marks) marks(side);
    return true;
}

// Each page is clipped to its own half so nothing crosses the fold; saving and restoring the
// graphic state keeps the clip, translation and turn from reaching the next page or the marks.
void book_engine::place_page(int page, bool second, bool turned) {
    pdf_template t = pdf().import_page(page);
    const int r = p_r[static_cast<std::size_t>(page)];
    if (r > 0) t = pdf().rotate_template(t, r);
    const double inset = second && bs.centre_bleed ? b : 0;
    pdf().save_graphic_state();
    if (hor) {
        const double x0 = second ? half : 0;
        pdf().rectangle(x0, 0, half, H, fill_path_only);
        pdf().clip_path(1, fill_path_only);
        // shift moves both pages toward the fold alike; narrow trims the width from the outer edge
        // so the fold-side edge stays. With centre bleed the second page moves left by b, its
        // inner bleed falling outside its clip.
        const double x = second ? half - inset - shift : shift + narrow;
        pdf().place_template(t, x, 0, W - narrow, H);
    } else {
        pdf().translate_coords(0, second ? half : 0);
        if (turned) pdf().rotate_coords(180, W, half);
        pdf().rectangle(0, 0, W, half, fill_path_only);
        pdf().clip_path(1, fill_path_only);
        // A turned page is placed at 0 with neither creep nor inset.
        const double y = turned ? 0 : second ? -inset - shift : shift + narrow;
        pdf().place_template(t, 0, y, W, H - narrow);
    }
    pdf().restore_graphic_state();
}

} // namespace tessarin::book
