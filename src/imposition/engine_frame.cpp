/*
 * Runs the frame every imposition job shares. begin_job claims the shared document and copies the
 * settings; prepare_output names and clears the output; open_input and read_page_sizes fill the
 * 1-based page table; finish_pdf or abort_pdf end the document; end_job releases the claim.
 * run_job wraps these steps around an engine's body and turns PDF-layer, memory and other standard
 * exceptions into abort_pdf with a message. The written flag records that this job produced
 * pdf_out, so abort_pdf removes only that file. repair_told keeps the repaired-input message to
 * one per open_input.
 */
#include "imposition/engine_frame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/open_failure.h"
#include "imposition/frame_helpers.h"

namespace fsys = std::filesystem;

namespace tessarin::imposition {

using detail::file_name;
using detail::pdf;

namespace {

// A difference of exactly the tolerance must pass although the two sizes
// went through binary fractions.
constexpr double tolerance_slack = 1e-9;

} // namespace

engine_frame::~engine_frame() {
    // A job left without end_job, such as one whose body threw something not derived from
    // std::exception past run_job, still gives up its claim here.
    if (claimed) end_job();
}

double engine_frame::length(const std::string& text) const {
    return Module1::to_points(Module1::val(text), unit);
}

double engine_frame::signed_length(const std::string& text) const {
    return Module1::to_signed_points(Module1::val(text), unit);
}

// Truncates toward zero: "3.9" gives 3 and "-2.7" gives -2.
int engine_frame::count(const std::string& text) { return Module1::to_int(std::trunc(Module1::val(text))); }

std::string engine_frame::input_name() const { return file_name(pdf_in); }

std::string engine_frame::unable_to_open(const std::string& reason) const {
    return Module1::unable_to_open_pdf(pdf_in, reason);
}

void engine_frame::caption(const std::string& text) {
    if (obs) obs->set_caption(text);
}

void engine_frame::yield() {
    if (obs) obs->yield();
}

// ---- job frame ----------------------------------------------------------------

bool engine_frame::begin_job(const frame_settings& settings, const std::string& input,
                             job_observer& observer) {
    // A refused claim returns before any field changes, so the state of an earlier job stays
    // readable.
    if (!Module1::claim_job()) return false;
    claimed = true;
    fs = settings;
    obs = &observer;
    pdf_in = input;
    pdf_out.clear();
    // An empty unit in the settings falls back to the unit in force now, so later changes to that
    // unit do not affect this job.
    unit = fs.unit.empty() ? Module1::pref_unit : fs.unit;
    Module1::shared_pdf();
    return true;
}

void engine_frame::end_job() {
    if (!claimed) return;
    claimed = false;
    Module1::release_job();
}

bool engine_frame::run_job(const frame_settings& settings, const std::string& input, job_observer& observer,
                           const std::function<bool()>& body) {
    if (!begin_job(settings, input, observer)) return false;
    bool ok = false;
    try {
        // Each catch below takes ok from abort_pdf, which always returns false, and end_job then
        // runs on every path that reaches it.
        ok = body();
    } catch (const pdf_error& e) {
        ok = abort_pdf(failure_message(e));
    } catch (const std::bad_alloc&) {
        ok = abort_pdf("Not enough memory to impose " + file_name(pdf_in) + ".");
    } catch (const std::exception&) {
        // Anything else that ends a job early (a dialog that failed, say)
        // still frees the document and leaves no partial output.
        ok = abort_pdf(pdf_out.empty() ? unable_to_open() : "Unable to write " + file_name(pdf_out) + ".");
    }
    end_job();
    return ok;
}

std::string engine_frame::output_name(const std::string& input, const std::string& suffix) {
    const fsys::path in(input);
    std::string name = in.filename().string();
    // Cuts at the first ".pdf" in any case. With suffix "_2up", "Book.PDF" gives "Book_2up" and
    // "a.pdf.bak" gives "a_2up".
    const std::size_t at = Module1::find_ci(name, ".pdf");
    if (at != std::string::npos) name.erase(at);
    return (in.parent_path() / (name + suffix)).string();
}

bool engine_frame::prepare_output(const std::string& suffix) {
    pdf_out = output_name(pdf_in, suffix);
    std::error_code ec;
    // symlink_status does not follow a link, so a link named like the output is removed itself and
    // its target is left alone. A missing file's error is cleared on the next line.
    const fsys::file_status status = fsys::symlink_status(pdf_out, ec); // ec: not found
    ec.clear();
    if (fsys::is_directory(status))
        ec = std::make_error_code(std::errc::is_a_directory); // a folder is never removed
    else if (fsys::exists(status))
        fsys::remove(pdf_out, ec);
    if (ec) {
        Module1::msg_box("Unable to delete existing " + file_name(pdf_out) + "\n" +
                         "I/O Error Code : " + std::to_string(ec.value()));
        pdf_out.clear(); // not ours: nothing may remove it later
        return false;
    }
    return true;
}

std::string engine_frame::failure_message(const pdf_error& e) const {
    return e.what_kind == pdf_error::cannot_write ? "Unable to write " + file_name(pdf_out) + "."
                                                  : unable_to_open(e.reason);
}

void engine_frame::tell_repaired() {
    // repair_told is reset by open_input, so each job shows this message at most once.
    if (repair_told || !pdf().get_in_repaired()) return;
    repair_told = true;
    Module1::msg_box(file_name(pdf_in) + " was damaged and has been repaired. Check the imposed PDF.");
}

int engine_frame::open_input() {
    written = false;
    repair_told = false;
    try {
        // The output is created before the import. On failure written is still false, so abort_pdf
        // removes nothing.
        pdf().create_new_pdf(pdf_out);
        pdf().open_import_file(pdf_in);
    } catch (const pdf_error& e) {
        abort_pdf(unable_to_open(e.reason));
        return -1;
    }
    tell_repaired();
    const int n = pdf().get_in_page_count();
    if (n < 1) {
        abort_pdf(unable_to_open("The PDF document has no pages."));
        return -1;
    }
    return n;
}

bool engine_frame::read_page_sizes(int n, const page_check& check, const std::string& status) {
    // Index 0 holds a placeholder so that page i sits at index i.
    p_w.assign(1, 0.0);
    p_h.assign(1, 0.0);
    p_r.assign(1, 0);
    p_p.assign(1, 0);
    caption(status);
    for (int i = 1; i <= n; ++i) {
        const auto [w, h] = pdf().get_in_shown_size(i);
        const int r = pdf().get_in_orientation(i);
        // The layer refuses such pages as it opens them; a refusal still says why.
        if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)))
            return abort_pdf(unable_to_open("Page " + std::to_string(i) + " has a width or height of zero."));
        // The check runs before page i is appended, so p_w holds only pages 1 to i-1 at that
        // moment.
        if (check && !check(i, w, h)) return false;
        p_w.push_back(w);
        p_h.push_back(h);
        p_r.push_back(r);
        p_p.push_back(i);
        yield();
    }
    return true;
}

bool engine_frame::same_size(double w, double h, double ref_w, double ref_h) {
    const double tol = Module1::size_tol + tolerance_slack;
    return std::fabs(w - ref_w) <= tol && std::fabs(h - ref_h) <= tol;
}

std::string engine_frame::pages_differ(int i) {
    return "Pages " + std::to_string(i - 1) + " and " + std::to_string(i) + " are of different sizes.";
}

bool engine_frame::check_against_first(int i, double w, double h, const std::string& message) {
    // Page 1 passes without a comparison, and later pages compare with p_w[1], which
    // read_page_sizes has already stored by then.
    if (i < 2 || same_size(w, h, p_w[1], p_h[1])) return true;
    return abort_pdf(message);
}

bool engine_frame::check_page_pairs(int i, double w, double h) {
    // Odd pages pass. Page 4 is compared with page 3, which is already in the table.
    if (i % 2 == 1 || same_size(w, h, p_w[i - 1], p_h[i - 1])) return true;
    return abort_pdf(pages_differ(i));
}

bool engine_frame::finish_pdf(const std::string& text) {
    caption(text);
    if (obs) {
        obs->set_progress(0);
        obs->show_progress(false);
    }
    try {
        pdf().close_file();
    } catch (const pdf_error& e) {
        return abort_pdf(failure_message(e)); // an input that changed under the job is no write failure
    }
    // written is set only after close_file succeeds, so an abort before this point never deletes a
    // file at pdf_out.
    written = true;
    tell_repaired(); // damage met only as the pages were imported
    pdf().free_pdf();
    return true;
}

bool engine_frame::abort_pdf(const std::string& message) {
    // An empty message ends the job without a message box.
    if (!message.empty()) Module1::msg_box(message);
    pdf().free_pdf();
    // The output is written through a temporary file, so a failed job has
    // nothing at pdf_out: what is there now belongs to someone else.
    if (written && !pdf_out.empty()) {
        std::error_code ec;
        // The error code only keeps remove from throwing; a file that cannot be removed stays
        // where it is.
        fsys::remove(pdf_out, ec);
    }
    // Resetting written means a second abort on the same job removes nothing.
    written = false;
    return false;
}

} // namespace tessarin::imposition
