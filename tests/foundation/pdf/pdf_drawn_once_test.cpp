// Content without resources that takes its names from the page, where each
// page binds a name it uses to something of its own (an image it draws too):
// it draws otherwise on every page, yet what the input holds once stays once
// on the sheets. The content is written once, drawn from a small form per
// page that holds the page's names, and the names of a /Font object every
// page shares are followed once, so twice the pages cost what the pages'
// own objects cost, nothing more.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include "foundation/pdf/pdf_document.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/reader_rule_pdfs.h"
#include "support/resident_size.h"
#include "support/viewer_render.h"

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace test_support;

namespace {

// How many streams of `path` hold `text` in their decoded data.
int streams_holding(const std::string& path, const std::string& text) {
    QPDF q;
    q.processFile(path.c_str());
    int found = 0;
    for (QPDFObjectHandle& o : q.getAllObjects())
        if (o.isStream() && o.getStreamData(qpdf_dl_generalized)->getSize() > 0) {
            auto data = o.getStreamData(qpdf_dl_generalized);
            const std::string held(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            if (held.find(text) != std::string::npos) ++found;
        }
    return found;
}

// The peak resident size, in kB, of a child process that imposes `in`.
long peak_imposing(const std::string& in, const std::string& out) {
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 1;
        try {
            pdf_document doc;
            impose_each_page(doc, in, out);
            status = 0;
        } catch (...) {}
        _exit(status);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

const struct {
    bound_by shape;
    const char* name;
} users[] = {
    {bound_by::glyph, "a glyph of a Type 3 font without resources"},
    {bound_by::direct_glyph, "the same, the font a direct dictionary"},
    {bound_by::soft_mask, "a soft mask's group"},
    {bound_by::appearance, "a stamp's appearance every page shows"},
};

} // namespace

// The 200 font names and the drawing of the page's own image are written
// once or twice, whatever the pages; every sheet draws what its page draws.
TEST(pdf_drawn_once, content_each_page_binds_otherwise_is_written_once) {
    const std::vector<viewer> viewers = installed_viewers();
    temp_folder dir;
    for (const auto& user : users) {
        SCOPED_TRACE(user.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        int written[2] = {};
        for (int i : {0, 1}) {
            write_file(in,
                       pages_binding_names_alike_pdf(i ? 40 : 20, user.shape, page_differs::own_image_drawn));
            pdf_document doc;
            impose_each_page(doc, in, out);
            const auto check = qpdf_check(out);
            EXPECT_TRUE(check.ok) << check.output;
            written[i] = streams_holding(out, "/F199 1 Tf");
        }
        // An appearance is copied whole for the first page, and its content
        // written once more for all the others.
        EXPECT_LE(written[0], 2);
        EXPECT_EQ(written[1], written[0]) << "for 20 pages more";
        for (viewer v : viewers) {
            SCOPED_TRACE(viewer_name(v));
            for (int p : {1, 40}) {
                const raster page = render_with(v, in, p, 36), sheet = render_with(v, out, p, 36);
                EXPECT_LE(differing_pixels(page, sheet, 8), 0) << "page " << p;
            }
        }
    }
}

// A /Font object of 2,000 names that every page shares is followed once:
// 100 pages more cost the memory of their own few objects, not of a
// resolution of the 2,000 names each.
TEST(pdf_drawn_once, twice_the_pages_cost_the_memory_of_their_own) {
    if (!measures_memory) GTEST_SKIP() << "resident sizes mean nothing under the address sanitizer";
    temp_folder dir;
    for (const auto& user : users) {
        SCOPED_TRACE(user.name);
        long peak[2] = {};
        for (int i : {0, 1}) {
            const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
            write_file(in, pages_binding_names_alike_pdf(i ? 200 : 100, user.shape,
                                                         page_differs::own_image_drawn, 2000));
            peak[i] = peak_imposing(in, out);
            ASSERT_GT(peak[i], 0) << "the job failed";
        }
        // Each page's own image, resources and forms take a few kB at most.
        EXPECT_LT(peak[1] - peak[0], 100 * 30) << peak[0] << " kB for 100 pages, " << peak[1] << " for 200";
    }
}
