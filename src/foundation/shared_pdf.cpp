// The one PDF document object of the program run, and the lock that lets one
// job at a time use it. Kept apart from the other globals so that code which
// never draws does not pull in the PDF layer.
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"

namespace Module1 {

std::unique_ptr<pdf_document> pdfo;

namespace {

bool job_claimed = false;

} // namespace

pdf_document& shared_pdf() {
    if (!pdfo) pdfo = std::make_unique<pdf_document>();
    return *pdfo;
}

bool job_running() { return job_claimed; }

bool claim_job() {
    if (job_claimed) return false;
    job_claimed = true;
    return true;
}

void release_job() { job_claimed = false; }

} // namespace Module1
