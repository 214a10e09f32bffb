/*
 * Reads one PDF's page sizes, rotations and page boxes into page_data. analyze_pdf first claims
 * the one-job lock on the shared document, then a document_session ensures the document is freed
 * and the lock released on every exit, exceptions included. read_pages fills a local page_data,
 * which replaces the caller's only when at least one page was read; a failure empties it and
 * reports the reason.
 */
#include "pdf_info/pdf_analysis.h"

#include <new>

#include "foundation/job_observer.h"
#include "foundation/module1.h"
#include "foundation/open_failure.h"

namespace tessarin::pdf_info {

namespace {

// Holds the one-job lock and the shared document for one analysis, and frees
// both whichever way the analysis ends.
struct document_session {
    // A reference to the shared document, so the session must not outlive it.
    pdf_document& pdf;
    ~document_session() {
        pdf.free_pdf();
        Module1::release_job();
    }
};

void read_pages(const pdf_document& pdf, page_data& data, job_observer* observer) {
    data.pc = pdf.get_in_page_count();
    data.page_count = data.pc;
    // Element 0 is a placeholder so that pg_w[p], pg_h[p] and pg_r[p] are page p.
    data.pg_w.assign(1, 0.0);
    data.pg_h.assign(1, 0.0);
    data.pg_r.assign(1, 0.0);
    for (int p = 1; p <= data.pc; ++p) {
        data.mediabox.push_back(pdf.get_in_bbox(p, box_media));
        data.cropbox.push_back(pdf.get_in_bbox(p, box_crop));
        data.artbox.push_back(pdf.get_in_bbox(p, box_art));
        data.trimbox.push_back(pdf.get_in_bbox(p, box_trim));
        data.bleedbox.push_back(pdf.get_in_bbox(p, box_bleed));
        const int rot = pdf.get_in_orientation(p);
        const auto [w, h] = pdf.get_in_shown_size(p);
        data.pg_w.push_back(w);
        data.pg_h.push_back(h);
        data.pg_r.push_back(rot);
        // Page 1 seeds the extremes, so min and max start from a real size rather than from 0.
        if (p == 1) {
            data.min_wd = data.max_wd = w;
            data.min_ht = data.max_ht = h;
        } else {
            // Every page against page 1, exactly: the size tolerance is for imposing.
            if (w != data.pg_w[1] || h != data.pg_h[1]) data.diff_size = true;
            if (rot != data.pg_r[1]) data.diff_rot = true;
            if (w > data.max_wd) data.max_wd = w;
            if (h > data.max_ht) data.max_ht = h;
            if (w < data.min_wd) data.min_wd = w;
            if (h < data.min_ht) data.min_ht = h;
        }
        // One yield per page lets the caller repaint during long files.
        if (observer) observer->yield();
    }
}

} // namespace

bool analyze_pdf(const std::string& path, page_data& data, job_observer* observer) {
    pdf_document& pdf = Module1::shared_pdf();
    // Returning before the session exists means release_job is never called for a lock not held,
    // and the caller's data stays as it was.
    if (!Module1::claim_job()) return false;
    // Read into a local so a failure partway through never leaves a half-filled page_data with the
    // caller.
    page_data found;
    bool ok = false;
    std::string reason;
    {
        document_session session{pdf};
        try {
            pdf.open_import_file(path);
            read_pages(pdf, found, observer);
            // A file that opens but has no pages counts as a failure.
            ok = found.pc >= 1;
        } catch (const pdf_error& e) {
            reason = e.reason;
        } catch (const std::bad_alloc&) {}
    }
    data = ok ? std::move(found) : page_data{};
    if (!ok) Module1::msg_box(Module1::unable_to_open_pdf(path, reason));
    return ok;
}

} // namespace tessarin::pdf_info
