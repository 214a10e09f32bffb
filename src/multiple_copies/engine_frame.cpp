/*
 * Runs one imposition job against the shared PDF document in Module1::pdfo. run_job claims the
 * program's single job slot, puts the job's unit in force, runs the engine's body and turns PDF
 * and allocation errors into a message. Every failing step goes through abort_pdf, which frees the
 * document, deletes the output file it owns and returns false, so callers can return its result
 * directly. The body's steps share the object's fields: prepare_output sets pdf_out,
 * read_page_sizes fills p_w/p_h, compute_sheet_area sets the sheet and print area that fit_grid
 * reads, and fit_grid sets the grid (ocol, orow, cw, ch, gutters, margins) that place_grid and
 * every drawing step use.
 */
#include "multiple_copies/engine_frame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

#include "foundation/dialogs.h"
#include "foundation/module1.h"

namespace fs = std::filesystem;

namespace {

// One flag for the whole program, shared by every engine_frame: at most one job at a time.
// `claimed` records which object holds it.
bool running = false;

// A difference of exactly the tolerance must pass although the two sizes
// went through binary fractions.
constexpr double tolerance_slack = 1e-9;

// A typed fold count is not limited by the cell; past this a run would only
// grind through marks nobody could tell apart.
constexpr int max_folds = 1000;

std::string file_name(const std::string& path) { return fs::path(path).filename().string(); }

// Largest n with n × size + (n − 1) × gap ≤ space.
int fit_count(double space, double size, double gap) {
    const double step = size + gap;
    if (!(step > 0)) return 0;
    return Module1::to_int(std::floor((space + gap) / step));
}

// Dereferences Module1::pdfo, which begin_job creates when it is missing.
pdf_document& pdf() { return *Module1::pdfo; }

void stroke_color(const std::string& text) {
    const Module1::cmyk_color c = Module1::read_color(text);
    pdf().set_stroke_color(c.c, c.m, c.y, c.k);
}

} // namespace


engine_frame::~engine_frame() {
    // Releases the slot and restores the unit when an object is destroyed while still holding a
    // job, for instance when the body throws something run_job does not catch.
    if (claimed) end_job();
}

bool engine_frame::job_running() { return running; }

double engine_frame::length(const std::string& text) const {
    // The typed number is converted with Module1::points and the result read back as a number;
    // signed_length does the same through Module1::spoints.
    return Module1::val(Module1::points(Module1::val(text)));
}

double engine_frame::signed_length(const std::string& text) const {
    return Module1::val(Module1::spoints(Module1::val(text)));
}

// Truncates toward zero: "3.7" gives 3 and "-2.5" gives −2; text with no number reads as 0.
int engine_frame::count(const std::string& text) { return Module1::to_int(std::trunc(Module1::val(text))); }

std::string engine_frame::unable_to_open() const {
    return "Unable to open " + file_name(pdf_in) + " as a PDF file.";
}

void engine_frame::caption(const std::string& text) {
    if (obs) obs->set_caption(text);
}

void engine_frame::yield() {
    if (obs) obs->yield();
}

// ---- job frame ----------------------------------------------------------------

bool engine_frame::begin_job(const job_settings& settings, const std::string& input, job_observer& observer) {
    // A second job is refused without touching any state of the running one.
    if (running) return false;
    running = true;
    claimed = true;
    js = settings;
    obs = &observer;
    pdf_in = input;
    pdf_out.clear();
    // The unit in force is kept for end_job to restore; an empty job unit leaves it as it is.
    saved_unit = Module1::pref_unit;
    if (!js.unit.empty()) Module1::pref_unit = js.unit;
    // The document object is made once and reused by later jobs; free_pdf clears it between jobs.
    if (!Module1::pdfo) Module1::pdfo = std::make_unique<pdf_document>();
    return true;
}

void engine_frame::end_job() {
    // Does nothing when this object holds no job, so a second call or the destructor after it is
    // harmless.
    if (!claimed) return;
    Module1::pref_unit = saved_unit;
    claimed = false;
    running = false;
}

bool engine_frame::run_job(const job_settings& settings, const std::string& input, job_observer& observer,
                           const std::function<bool()>& body) {
    // Refused while a job runs: false with no message.
    if (!begin_job(settings, input, observer)) return false;
    bool ok = false;
    try {
        ok = body();
    } catch (const pdf_error& e) {
        // Only a write failure names the output; every other PDF error and running out of memory
        // are reported as failing to open the input.
        ok = abort_pdf(e.what_kind == pdf_error::cannot_write ? "Unable to write " + file_name(pdf_out) + "."
                                                              : unable_to_open());
    } catch (const std::bad_alloc&) {
        ok = abort_pdf(unable_to_open());
    }
    // Reached after either catch, so the unit is restored and the slot freed on these failures
    // too.
    end_job();
    return ok;
}

std::string engine_frame::output_name(const std::string& input, const std::string& suffix) {
    const fs::path in(input);
    std::string name = in.filename().string();
    // The first ".pdf", in any case, ends the base name: "/a/Book.PDF" with suffix "_out.pdf"
    // gives "/a/Book_out.pdf", and "x.pdf.pdf" gives "x_out.pdf".
    const std::size_t at = Module1::find_ci(name, ".pdf");
    if (at != std::string::npos) name.erase(at);
    return (in.parent_path() / (name + suffix)).string();
}

bool engine_frame::prepare_output(const std::string& suffix) {
    pdf_out = output_name(pdf_in, suffix);
    std::error_code ec;
    // symlink_status also sees a link whose target is gone, so that link is removed rather than
    // followed. The error code is cleared so only a failed removal aborts.
    const bool present = fs::exists(fs::symlink_status(pdf_out, ec)); // ec: not found
    ec.clear();
    if (present) fs::remove(pdf_out, ec);
    if (ec) {
        Module1::msg_box("Unable to delete existing " + file_name(pdf_out) + "\n" +
                         "I/O Error Code : " + std::to_string(ec.value()));
        pdf_out.clear(); // not ours: nothing may remove it later
        return false;
    }
    return true;
}

int engine_frame::open_input() {
    try {
        // The output is created before the input is opened; a failure in either is reported as an
        // input that cannot be opened.
        pdf().create_new_pdf(pdf_out);
        pdf().open_import_file(pdf_in);
    } catch (const pdf_error&) {
        abort_pdf(unable_to_open());
        return -1;
    }
    const int n = pdf().get_in_page_count();
    // A document with no pages is treated as one that cannot be opened.
    if (n < 1) {
        abort_pdf(unable_to_open());
        return -1;
    }
    return n;
}

bool engine_frame::read_page_sizes(int n, const page_check& check) {
    caption("Reading page sizes.");
    // Index 0 is a placeholder so that entry i holds page i, as the PDF numbers its pages.
    p_w.assign(1, 0.0);
    p_h.assign(1, 0.0);
    p_r.assign(1, 0);
    p_p.assign(1, 0);
    for (int i = 1; i <= n; ++i) {
        const auto media = pdf().get_in_bbox(i, box_media);
        const auto crop = pdf().get_in_bbox(i, box_crop);
        // Brings any orientation into 0..359: −90 becomes 270, 450 becomes 90.
        const int r = ((pdf().get_in_orientation(i) % 360) + 360) % 360;
        double w = crop ? crop->width() : 0;
        double h = crop ? crop->height() : 0;
        // The crop box is used unless it is missing or narrower than 1 point; then the media box
        // is used.
        if (w < 1) {
            w = media ? media->width() : 0;
            h = media ? media->height() : 0;
        }
        // A quarter turn exchanges the sides, so w and h are as the page is shown.
        if (r == 90 || r == 270) std::swap(w, h);
        // A zero, negative, infinite or NaN size aborts the job.
        if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return abort_pdf(unable_to_open());
        p_w.push_back(w);
        p_h.push_back(h);
        p_r.push_back(r);
        p_p.push_back(i);
        // A refusing check has already aborted and reported, so nothing more is said here.
        if (check && !check(i, w, h)) return false;
        // Lets the event loop run once per page so the window keeps repainting.
        yield();
    }
    return true;
}

bool engine_frame::check_page_pairs(int i, double w, double h) {
    // Odd pages are references and each even page is compared with the page before it: 1 with 2, 3
    // with 4; a last odd page is never compared.
    return check_page_size(i, w, h, i % 2 == 1);
}

bool engine_frame::check_page_size(int i, double w, double h, bool reference) {
    if (reference) {
        // The reference size stays in cw/ch until the next reference page replaces it.
        cw = w;
        ch = h;
        return true;
    }
    // A difference of exactly size_tol passes despite rounding in the binary fractions.
    const double tol = Module1::size_tol + tolerance_slack;
    if (std::fabs(w - cw) > tol || std::fabs(h - ch) > tol)
        return abort_pdf("Pages " + std::to_string(i - 1) + " and " + std::to_string(i) +
                         " are of different sizes.");
    return true;
}

// Reads the bleed, gutters, sheet and print area from the job settings; must run before fit_grid,
// which reads the print area and the sheet size.
void engine_frame::compute_sheet_area(double allowance_sides) {
    if (js.cut_marks) {
        bl = length(js.bleed);
        bll = length(js.bleed_length);
        blo = signed_length(js.bleed_offset);
    } else {
        bl = bll = blo = 0;
    }
    ogx = length(js.xg);
    ogy = length(js.yg);
    osx = length(js.sh_wd);
    osy = length(js.sh_ht);
    opx = length(js.prt_wd) + Module1::size_tol;
    opy = length(js.prt_ht) + Module1::size_tol;
    // Room for marks on `allowance_sides` sides: with 2 sides, length 3 and offset 1, each print
    // dimension loses 8.
    if (js.cut_marks && bll + blo > 0) {
        opx -= allowance_sides * (bll + blo);
        opy -= allowance_sides * (bll + blo);
    }
}

bool engine_frame::finish_pdf(const std::string& text) {
    caption(text);
    if (obs) {
        // The progress bar is emptied and hidden before the file is written, so it never stays
        // visible after the job.
        obs->set_progress(0);
        obs->show_progress(false);
    }
    try {
        // Writing happens at close; a failure is reported against the output and abort_pdf then
        // frees the document and removes the file.
        pdf().close_file();
    } catch (const pdf_error&) {
        return abort_pdf("Unable to write " + file_name(pdf_out) + ".");
    }
    pdf().free_pdf();
    return true;
}

bool engine_frame::abort_pdf(const std::string& message) {
    // An empty message aborts silently, for a step whose caller has already reported.
    if (!message.empty()) Module1::msg_box(message);
    pdf().free_pdf();
    // pdf_out is cleared when the file is not this job's (see prepare_output), so such a file is
    // never removed.
    if (!pdf_out.empty()) {
        std::error_code ec;
        fs::remove(pdf_out, ec);
    }
    return false;
}

// ---- grid -----------------------------------------------------------------------

bool engine_frame::fit_grid(double w, double h, const grid_rules& rules) {
    // The gutters are reread so each call starts from the typed values, not from a previous
    // exchange.
    ogx = length(js.xg);
    ogy = length(js.yg);
    const auto even = [](int n, bool rule) { return rule && n % 2 != 0 ? n - 1 : n; };

    ocol = js.columns.empty() ? fit_count(opx, w, ogx) : count(js.columns);
    orow = js.rows.empty() ? fit_count(opy, h, ogy) : count(js.rows);
    ocol = even(ocol, rules.even_columns);
    orow = even(orow, rules.even_rows);

    rocol = rorow = 0;
    // With automatic rotation off the turned counts stay 0 and the upright grid is always kept.
    if (js.auto_rotate) {
        const double gap_across = rules.exchange_gutters ? ogy : ogx;
        const double gap_up = rules.exchange_gutters ? ogx : ogy;
        const bool typed_cols = rules.typed_counts_for_turned && !js.columns.empty();
        const bool typed_rows = rules.typed_counts_for_turned && !js.rows.empty();
        rocol = typed_cols ? count(js.columns) : fit_count(opx, h, gap_across);
        rorow = typed_rows ? count(js.rows) : fit_count(opy, w, gap_up);
        rocol = even(rocol, rules.even_columns);
        rorow = even(rorow, rules.even_rows);
    }

    // The turned grid wins only with strictly more cells; a tie keeps the upright one.
    if (static_cast<long long>(rocol) * rorow > static_cast<long long>(ocol) * orow) {
        // pmode holds the letter as text; draw_cut_marks compares it with "p" without regard to
        // case.
        pmode = std::string(1, rules.turned_letter);
        ocol = rocol;
        orow = rorow;
        if (rules.exchange_gutters) std::swap(ogx, ogy);
        cw = h;
        ch = w;
    } else {
        pmode = std::string(1, rules.upright_letter);
        cw = w;
        ch = h;
    }

    // Centres the grid; a grid wider than the sheet gives a negative margin, and a zero count
    // aborts just after.
    plm = (osx - ocol * cw - (ocol - 1.0) * ogx) / 2;
    pbm = (osy - orow * ch - (orow - 1.0) * ogy) / 2;
    if (ocol <= 0 || orow <= 0) return abort_pdf(rules.too_small);
    total = static_cast<long long>(orow) * ocol;
    return true;
}

void engine_frame::place_grid(bool even_spacing) {
    if (!js.left_margin.empty()) plm = length(js.left_margin);
    if (!js.bottom_margin.empty()) pbm = length(js.bottom_margin);
    if (!even_spacing) return;
    if (js.centre_page) {
        // Equal shares with half a gap at each edge. Sheet 300 with 2 cells of 100: gap 50, margin
        // 25. equal_margins below wins when both are set: gap 33.3, margin 33.3.
        ogx = (osx - ocol * cw) / ocol;
        plm = ogx / 2;
        ogy = (osy - orow * ch) / orow;
        pbm = ogy / 2;
    }
    if (js.equal_margins) {
        ogx = (osx - ocol * cw) / (ocol + 1.0);
        plm = ogx;
        ogy = (osy - orow * ch) / (orow + 1.0);
        pbm = ogy;
    }
}

// ---- sheet ----------------------------------------------------------------------

void engine_frame::new_sheet(double w, double h) {
    pdf().append();
    pdf().set_color_space(1);
    pdf().set_page_width(w);
    pdf().set_page_height(h);
}

void engine_frame::draw_sheet_marks(double w, double h, int cols, int rows, bool draw,
                                    const std::string& color) {
    if (!draw) return;
    stroke_color(color);
    // cols − 1 lines divide the whole sheet evenly: 3 columns on width 300 draw lines at 100 and
    // 200.
    for (int k = 1; k < cols; ++k) {
        const double x = (w / cols) * k;
        pdf().move_to(x, 0);
        pdf().line_to(x, h);
        pdf().stroke_path();
    }
    for (int k = 1; k < rows; ++k) {
        const double y = (h / rows) * k;
        pdf().move_to(0, y);
        pdf().line_to(w, y);
        pdf().stroke_path();
    }
}

std::string engine_frame::fill_placeholders(const std::string& text, const std::string& file, long long page,
                                            long long page_count) {
    using Module1::replace_all_ci;
    // Replaced in order, without regard to case: "[filename]", "[date]", "[page]", "[pageof]";
    // "[page]" does not match inside "[pageof]".
    std::string s = replace_all_ci(text, "[filename]", file);
    s = replace_all_ci(s, "[date]", Module1::current_date_string());
    s = replace_all_ci(s, "[page]", std::to_string(page));
    return replace_all_ci(s, "[pageof]", std::to_string(page) + " of " + std::to_string(page_count));
}

void engine_frame::write_job_desc(const std::string& text, double size, double x, double y) {
    pdf().set_font(Module1::default_font, size);
    pdf().save_graphic_state();
    pdf().translate_coords(x, y);
    // The description is always turned a quarter, so it runs up the sheet beside the grid.
    pdf().rotate_coords(90, 0, 0);
    pdf().set_fill_color(0, 0, 0, 1);
    pdf().write_text(0, 0, text);
    pdf().restore_graphic_state();
}

void engine_frame::job_description(long long page, long long page_count, double size) {
    if (js.job_desc.empty()) return;
    const double offset = Module1::val(Module1::mm(5));
    // Right edge of the grid; the text starts 5 mm right of it and 5 mm above the bottom margin.
    const double right = plm + ocol * cw + (ocol - 1.0) * ogx;
    write_job_desc(fill_placeholders(js.job_desc, file_name(pdf_in), page, page_count), size, right + offset,
                   pbm + offset);
}

void engine_frame::place_cell(pdf_template t, double x, double y, int column, int row, double w, double h,
                              const std::vector<int>& turns) {
    pdf().save_graphic_state();
    pdf().translate_coords(x, y);
    for (int turn : turns) Module1::page_rotate(turn, w, h);
    pdf().place_template(t, 0, 0, w, h);
    pdf().restore_graphic_state();
    if (js.cut_marks) draw_cut_marks(x, y, column, row);
}

// ---- marks ----------------------------------------------------------------------

void engine_frame::draw_cut_marks(double x, double y, int column, int row) {
    stroke_color(js.cut_mark_color);
    // Fold counts follow the page: upright, the vertical edges take fold_v and the top and bottom
    // take fold_h; turned, they swap. The clamp turns a negative count into 0.
    const bool upright = Module1::equals_ci(pmode, "p");
    const int side_count = std::clamp(count(upright ? js.fold_v : js.fold_h), 0, max_folds);
    const int end_count = std::clamp(count(upright ? js.fold_h : js.fold_v), 0, max_folds);

    pdf().save_graphic_state();
    pdf().translate_coords(x, y);

    const bool front = Module1::equals_ci(fb, "f");
    const bool back = Module1::equals_ci(fb, "b");
    // A back is mirrored, so its first and last columns change sides; `inner` marks every side of
    // every cell.
    const bool left = js.inner || (front && column == 1) || (back && column == ocol);
    const bool right = js.inner || (front && column == ocol) || (back && column == 1);
    const bool bottom = js.inner || row == 1;
    const bool top = js.inner || row == orow;

    // A mark across the edge at `pos` along it; `out` is the edge's outward
    // direction (−1 left/bottom, +1 right/top) and `base` its coordinate.
    const auto tick = [&](bool vertical_edge, double base, double out, double pos) {
        // The mark starts `blo` outside the edge and runs `bll` further out: left edge, offset 2,
        // length 5, goes from −2 to −7; a negative offset starts it inside the cell.
        const double from = base + out * blo;
        const double to = from + out * bll;
        if (vertical_edge) {
            pdf().move_to(from, pos);
            pdf().line_to(to, pos);
        } else {
            pdf().move_to(pos, from);
            pdf().line_to(pos, to);
        }
    };
    const auto edge = [&](bool vertical_edge, double base, double out, double extent, int folds) {
        // A mark at `bl` from each end, then `folds` marks evenly between: extent 100, bl 5, one
        // fold gives step 45 and a mark at 50.
        tick(vertical_edge, base, out, bl);
        tick(vertical_edge, base, out, extent - bl);
        const double step = (extent - 2 * bl) / (folds + 1.0);
        double pos = bl;
        for (int k = 1; k <= folds; ++k) {
            pos += step;
            tick(vertical_edge, base, out, pos);
            yield();
        }
    };
    if (left) edge(true, 0, -1, ch, side_count);
    if (right) edge(true, cw, 1, ch, side_count);
    if (bottom) edge(false, 0, -1, cw, end_count);
    if (top) edge(false, ch, 1, cw, end_count);
    // All of the cell's marks go out in one stroke.
    if (left || right || bottom || top) pdf().stroke_path();
    pdf().restore_graphic_state();
}

void engine_frame::draw_opa() {
    const double W = length(js.sh_wd);
    const double H = length(js.sh_ht);
    const double S = length(js.s_margin);
    const double T = length(js.t_margin);
    // The radius in points is half the typed diameter.
    const double r = Module1::val(Module1::points(Module1::val(js.opa_dia) / 2));
    // Centres sit in from the side margin S and the top margin T by one radius, in the order
    // (S,T), (W−S,T), (S,H−T), (W−S,H−T).
    const double cx[4] = {S + r, W - S - r, S + r, W - S - r};
    const double cy[4] = {T + r, T + r, H - T - r, H - T - r};
    if (js.opa) {
        const double m = length(js.w_margin);
        // The white ring of width m is filled first, so the black circle drawn after sits on it.
        if (m > 0) {
            pdf().set_fill_color(0, 0, 0, 0);
            for (int k = 0; k < 4; ++k) pdf().draw_circle(cx[k], cy[k], r + m, 3);
        }
        pdf().set_fill_color(0, 0, 0, 1);
        for (int k = 0; k < 4; ++k) pdf().draw_circle(cx[k], cy[k], r, 3);
    }
    if (js.lmark) {
        pdf().set_stroke_color(0, 0, 0, 1);
        // Each arm is one diameter long and points inward from its corner.
        const double a = 2 * r;
        const double corner_x[4] = {S, W - S, S, W - S};
        const double corner_y[4] = {T, T, H - T, H - T};
        const double dir_x[4] = {1, -1, 1, -1};
        const double dir_y[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            pdf().move_to(corner_x[k], corner_y[k]);
            pdf().line_to(corner_x[k] + dir_x[k] * a, corner_y[k]);
            pdf().move_to(corner_x[k], corner_y[k]);
            pdf().line_to(corner_x[k], corner_y[k] + dir_y[k] * a);
        }
        // All eight arms go out in one stroke.
        pdf().stroke_path();
    }
}
