// What the input holds once costs the walk once: pages that each write the
// same direct resources share one resolution of their names, a direct value
// is written out as text once, and a form with resources over one without
// is copied once however many pages bind the names the inner one draws.
#include "foundation/pdf/pdf_document.h"
#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/reader_rule_pdfs.h"

#include <gtest/gtest.h>

#include <string>

using namespace test_support;

namespace {

copier_work impose_counting(const std::string& in, const std::string& out) {
    pdf_document doc;
    impose_each_page(doc, in, out);
    return doc.get_copier_work();
}

} // namespace

// Twice the pages, each with its own direct resources written alike, is no
// more work: their names are resolved once, a direct font among them
// written out as text once (each page's own small dictionary aside), and
// the glyph font they name, and the dictionary holding it, copied once.
TEST(pdf_direct_resources, pages_writing_the_same_resources_share_one_resolution) {
    const struct {
        const char* name;
        int forms, widths;
        bool unreadable, as_objects;
    } cases[] = {
        {"a glyph drawing 200 forms", 200, 0, false, false},
        {"a glyph that cannot be read", 200, 0, true, false},
        {"a glyph showing a direct font of 20,000 widths", 1, 20000, false, false},
        {"a glyph drawing 200 forms, each page's resources an object alike", 200, 0, false, true},
        {"a glyph that cannot be read, each page's resources an object alike", 200, 0, true, true},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        copier_work work[2];
        for (int i : {0, 1}) {
            write_file(in,
                       own_direct_resources_pdf(i ? 40 : 20, c.forms, c.widths, c.unreadable, c.as_objects));
            work[i] = impose_counting(in, out);
            const auto check = qpdf_check(out);
            EXPECT_TRUE(check.ok) << check.output;
            EXPECT_EQ(count_objects(out, "/Subtype", "/Type3"), 1);
            EXPECT_EQ(count_objects(out, "/Name", "/Fonts"), 1)
                << "the dictionary holding it, whose glyph draws from it";
        }
        EXPECT_GE(work[0].names_resolved, static_cast<size_t>(c.forms)) << "the glyph's names are followed";
        EXPECT_EQ(work[1].names_resolved, work[0].names_resolved);
        // each page's own resources object is one more object the input holds
        EXPECT_LE(work[1].objects_visited, work[0].objects_visited + (c.as_objects ? 20 : 0));
        // but for each page's own dictionary, known by what it holds
        EXPECT_LE(work[1].text_written, work[0].text_written + 20 * 100);
        if (c.widths) {
            EXPECT_GE(work[0].text_written, static_cast<size_t>(2 * c.widths));
        }
    }
}

// The form with resources resolves the names of the form without that it
// draws: it is copied once, and the walk has nothing to do.
TEST(pdf_direct_resources, a_form_with_resources_over_one_without_is_copied_once) {
    temp_folder dir;
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    write_file(in, form_over_a_form_without_resources_pdf(50));
    const copier_work work = impose_counting(in, out);
    const auto check = qpdf_check(out);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(count_objects(out, "/Name", "/Outer"), 1);
    EXPECT_EQ(work.names_resolved, 0u);
}

// Pages whose own resources differ only where content without resources
// does not look: what it uses resolves alike on each, so twice the pages
// resolve no more names and the content is copied once, with the entries
// of the names it uses, or, an appearance, with the first page's resources.
TEST(pdf_direct_resources, pages_binding_the_names_used_alike_share_one_copy) {
    const struct {
        const char* name;
        bound_by shape;
        const char* key;
        const char* marker;
    } cases[] = {
        {"a glyph", bound_by::glyph, "/Subtype", "/Type3"},
        {"a glyph of a direct font", bound_by::direct_glyph, "/Subtype", "/Type3"},
        {"a soft mask's group", bound_by::soft_mask, "/Name", "/Group"},
        {"an appearance", bound_by::appearance, "/Name", "/Stamp"},
        {"an appearance using no name", bound_by::no_names, "/Name", "/Stamp"},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        copier_work work[2];
        for (int i : {0, 1}) {
            write_file(in, pages_binding_names_alike_pdf(i ? 40 : 20, c.shape));
            work[i] = impose_counting(in, out);
            const auto check = qpdf_check(out);
            EXPECT_TRUE(check.ok) << check.output;
            EXPECT_EQ(count_objects(out, c.key, c.marker), 1) << (i ? 40 : 20) << " pages";
        }
        EXPECT_EQ(work[1].names_resolved, work[0].names_resolved);
        if (c.shape != bound_by::no_names) {
            EXPECT_GE(work[0].names_resolved, 200u) << "the names used are followed";
        }
    }
}
