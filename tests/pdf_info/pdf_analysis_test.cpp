// The inspector's analysis on generated files: displayed sizes, rotations,
// extremes, flags and the boxes as the PDF layer reads them.
#include "pdf_info/pdf_analysis.h"

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "support/pdf_fixtures.h"

#include <gtest/gtest.h>

using namespace test_support;
using namespace tessarin::pdf_info;

namespace {

// Runs analyze_pdf on PDFs generated in a temporary folder and checks the page_data it fills:
// displayed width, height and rotation per page, the size extremes, the two difference flags and
// the five box lists. Each test gets its own folder and a scripted dialog handler that records
// messages instead of showing them, so a test can assert that none or exactly one appeared. The
// destructor resets Module1::pdfo, the shared document object, so one test's state does not reach
// the next. The later tests check that a failed analysis empties the page data and that a claimed
// job blocks analysis until it is released.
struct analysis_test : ::testing::Test {
    temp_folder dir;
    scripted_dialogs answers;
    scoped_dialog_handler handler{answers};
    ~analysis_test() override { Module1::pdfo.reset(); }
};

// Builds a page whose media box starts at the origin, so w and h are the unrotated size; an empty
// rotate is read back as 0, as the one-page case shows.
page_spec sized(double w, double h, std::optional<double> rotate = {}) {
    page_spec p;
    p.media = box{0, 0, w, h};
    p.rotate = rotate;
    return p;
}

} // namespace

TEST_F(analysis_test, sizes_rotations_extremes_and_flags) {
    const page_spec a4 = sized(595.28, 841.89);
    page_spec thin_crop = sized(400, 500); // crop under 1 pt wide: both sides from the media box
    // The crop box is 0.5 pt wide, so the expected size is the whole 400 × 500 media box, as the
    // last case checks.
    thin_crop.crop = box{10, 10, 10.5, 490};
    page_spec cropped = sized(400, 500);
    // A 300 × 400 crop box inside the media box; the expected size is the crop box's, not the
    // media box's.
    cropped.crop = box{10, 20, 310, 420};
    page_spec in_units = sized(300, 200); // 600 × 400 points
    // Extra text written into the page dictionary; it scales the 300 × 200 media box by 2.
    in_units.extra_entries = "/UserUnit 2";
    // One expected result per generated file; w, h and r hold displayed values, so a page turned
    // 90 or 270 has its width and height swapped.
    struct case_ {
        const char* name;
        std::vector<page_spec> pages;
        std::vector<double> w, h, r; // per page, from page 1
        double min_wd, min_ht, max_wd, max_ht;
        // diff_size compares displayed sizes and diff_rot compares rotations; the square page
        // turned 270 sets only diff_rot, because its displayed size does not change.
        bool diff_size, diff_rot;
    };
    // In "second turned a quarter", page 2 shows as 841.89 × 595.28, so the minimum is 595.28 ×
    // 595.28, taken per dimension across pages rather than from one page. The
    // thousandth-of-a-point case shows that a difference of 0.001 pt already sets diff_size.
    const case_ cases[] = {
        {"one page", {a4}, {595.28}, {841.89}, {0}, 595.28, 841.89, 595.28, 841.89, false, false},
        {"same pages",
         {a4, a4, a4},
         {595.28, 595.28, 595.28},
         {841.89, 841.89, 841.89},
         {0, 0, 0},
         595.28,
         841.89,
         595.28,
         841.89,
         false,
         false},
        {"second turned a quarter",
         {a4, sized(595.28, 841.89, 90)},
         {595.28, 841.89},
         {841.89, 595.28},
         {0, 90},
         595.28,
         595.28,
         841.89,
         841.89,
         true,
         true},
        {"turned back a quarter (-90 reads 270)",
         {sized(100, 200, -90)},
         {200},
         {100},
         {270},
         200,
         100,
         200,
         100,
         false,
         false},
        {"square page turned: only the rotation differs",
         {sized(300, 300), sized(300, 300, 270)},
         {300, 300},
         {300, 300},
         {0, 270},
         300,
         300,
         300,
         300,
         false,
         true},
        {"upside down keeps its size",
         {a4, sized(595.28, 841.89, 180)},
         {595.28, 595.28},
         {841.89, 841.89},
         {0, 180},
         595.28,
         841.89,
         595.28,
         841.89,
         false,
         true},
        {"a thousandth of a point wider",
         {sized(200, 300), sized(200.001, 300)},
         {200, 200.001},
         {300, 300},
         {0, 0},
         200,
         300,
         200.001,
         300,
         true,
         false},
        {"A A B A: every page against page 1",
         {sized(200, 300), sized(200, 300), sized(150, 400), sized(200, 300)},
         {200, 200, 150, 200},
         {300, 300, 400, 300},
         {0, 0, 0, 0},
         150,
         300,
         200,
         400,
         true,
         false},
        {"a user unit of 2: the real size",
         {in_units, sized(300, 200)},
         {600, 300},
         {400, 200},
         {0, 0},
         300,
         200,
         600,
         400,
         true,
         false},
        {"crop box measures, thin crop box falls back to media",
         {cropped, thin_crop},
         {300, 400},
         {400, 500},
         {0, 0},
         300,
         400,
         400,
         500,
         true,
         false},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the same in.pdf and reads it into a fresh page_data.
        make_pdf(dir.file("in.pdf"), c.pages);
        page_data d;
        ASSERT_TRUE(analyze_pdf(dir.file("in.pdf"), d));
        const int n = static_cast<int>(c.pages.size());
        EXPECT_EQ(d.pc, n);
        EXPECT_EQ(d.page_count, n);
        // The per-page vectors carry an extra slot 0, so page n sits at index n; slot 0 stays 0.
        ASSERT_EQ(d.pg_w.size(), c.w.size() + 1);
        ASSERT_EQ(d.pg_h.size(), c.h.size() + 1);
        ASSERT_EQ(d.pg_r.size(), c.r.size() + 1);
        EXPECT_EQ(d.pg_w[0], 0);
        for (std::size_t i = 0; i < c.w.size(); ++i) {
            EXPECT_NEAR(d.pg_w[i + 1], c.w[i], 1e-9) << "page " << i + 1;
            EXPECT_NEAR(d.pg_h[i + 1], c.h[i], 1e-9) << "page " << i + 1;
            EXPECT_EQ(d.pg_r[i + 1], c.r[i]) << "page " << i + 1;
        }
        EXPECT_NEAR(d.min_wd, c.min_wd, 1e-9);
        EXPECT_NEAR(d.min_ht, c.min_ht, 1e-9);
        EXPECT_NEAR(d.max_wd, c.max_wd, 1e-9);
        EXPECT_NEAR(d.max_ht, c.max_ht, 1e-9);
        EXPECT_EQ(d.diff_size, c.diff_size);
        EXPECT_EQ(d.diff_rot, c.diff_rot);
        // The box lists are indexed from 0, with one entry per page, unlike the size vectors.
        for (const auto* list : {&d.mediabox, &d.cropbox, &d.artbox, &d.trimbox, &d.bleedbox})
            EXPECT_EQ(list->size(), c.pages.size());
        // After the analysis the shared Module1 document reports 0 input pages.
        EXPECT_EQ(Module1::pdfo->get_in_page_count(), 0) << "the shared document is left free";
    }
    // No case produces a message, not even the thin crop box that falls back to the media box.
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(analysis_test, boxes_are_kept_as_read_inherited_or_absent) {
    pdf_spec spec;
    spec.tree_media = box{0, 0, 612, 792};
    spec.tree_crop = box{10, 20, 600, 780};
    page_spec own;
    // Page 1 carries all five boxes of its own.
    own.media = box{500, 700, 0, 0}; // written right-to-left: read normalised
    own.crop = box{5, 5, 495, 695};
    own.art = box{50, 60, 100, 100};
    own.trim = box{20.5, 30.25, 480.5, 670.75};
    own.bleed = box{17, 27, 484, 674};
    page_spec inherits;
    // Page 2 has no media box of its own, so its media and crop boxes come from the tree entries.
    inherits.media.reset();
    spec.pages = {own, inherits};
    make_pdf(dir.file("in.pdf"), spec);

    page_data d;
    ASSERT_TRUE(analyze_pdf(dir.file("in.pdf"), d));
    ASSERT_EQ(d.mediabox.size(), 2u);
    ASSERT_TRUE(d.mediabox[0] && d.cropbox[0] && d.artbox[0] && d.trimbox[0] && d.bleedbox[0]);
    // The reversed media box {500, 700, 0, 0} reads back as left 0 and right 500.
    EXPECT_EQ(d.mediabox[0]->right, 500);
    EXPECT_EQ(d.mediabox[0]->left, 0);
    EXPECT_EQ(d.trimbox[0]->bottom, 30.25);
    EXPECT_EQ(d.artbox[0]->left, 50);
    EXPECT_EQ(d.bleedbox[0]->top, 674);
    ASSERT_TRUE(d.mediabox[1] && d.cropbox[1]);
    EXPECT_EQ(d.mediabox[1]->top, 792);
    EXPECT_EQ(d.cropbox[1]->left, 10);
    // Page 2 has no art, trim or bleed box anywhere, so those entries are empty instead of falling
    // back to the media box.
    EXPECT_FALSE(d.artbox[1]);
    EXPECT_FALSE(d.trimbox[1]);
    EXPECT_FALSE(d.bleedbox[1]);
    EXPECT_NEAR(d.pg_w[2], 590, 1e-9); // measured by the inherited crop box
    // 760 = 780 − 20, as 590 = 600 − 10.
    EXPECT_NEAR(d.pg_h[2], 760, 1e-9);

    // A second file in the same page data leaves only its own pages.
    make_a4_pdf(dir.file("one.pdf"), 1);
    // d still holds the two-page results, so these checks show they are replaced entirely, not
    // overwritten in part.
    ASSERT_TRUE(analyze_pdf(dir.file("one.pdf"), d));
    EXPECT_EQ(d.pc, 1);
    EXPECT_EQ(d.pg_w.size(), 2u);
    EXPECT_EQ(d.cropbox.size(), 1u);
    // The A4 page has no crop box, and nothing from in.pdf survives in its entry.
    EXPECT_FALSE(d.cropbox[0]);
    EXPECT_FALSE(d.diff_size);
}

TEST_F(analysis_test, a_file_that_cannot_be_read_empties_the_page_data_with_one_message) {
    make_a4_pdf(dir.file("good.pdf"), 2);
    write_file(dir.file("damaged.pdf"), "%PDF-1.4\nnothing else here\n");
    write_file(dir.file("text.pdf"), "plain words, not a PDF");
    make_encrypted_pdf(dir.file("locked.pdf"), "secret");
    make_zero_page_pdf(dir.file("empty.pdf"));
    page_spec no_box;
    no_box.media.reset(); // neither its own nor an inherited media box
    make_pdf(dir.file("boxless.pdf"), std::vector<page_spec>{no_box});
    // The reason on a second line, as the engines give it.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"damaged.pdf", "The PDF document is damaged and cannot be repaired."},
        {"text.pdf", "The file is not a PDF document."},
        {"locked.pdf", "The PDF document is protected by a password."},
        {"empty.pdf", "The PDF document has no pages."},
        {"boxless.pdf", "Page 1 has no page size."},
        {"missing.pdf", "The file cannot be opened: No such file or directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.messages.clear();
        page_data d;
        // d is first filled from a good two-page file, so the checks below show that a failure
        // clears earlier results.
        ASSERT_TRUE(analyze_pdf(dir.file("good.pdf"), d));
        EXPECT_FALSE(analyze_pdf(dir.file(c.name), d));
        // Exactly one message: the file name without its folder, then the reason on a second line.
        EXPECT_EQ(answers.messages, std::vector<std::string>{"Unable to open " + std::string(c.name) +
                                                             " as a PDF file.\n" + c.reason});
        EXPECT_EQ(d.pc, 0);
        EXPECT_EQ(d.page_count, 0);
        EXPECT_TRUE(d.pg_w.empty() && d.pg_h.empty() && d.pg_r.empty() && d.mediabox.empty() &&
                    d.bleedbox.empty());
        EXPECT_FALSE(d.diff_size || d.diff_rot);
        // The extremes are reset as well as the lists.
        EXPECT_EQ(d.max_wd, 0);
        // The shared document holds no pages after a failure either.
        EXPECT_EQ(Module1::pdfo->get_in_page_count(), 0);
    }
}

TEST_F(analysis_test, nothing_is_read_while_another_job_holds_the_document) {
    make_a4_pdf(dir.file("a.pdf"), 1);
    make_a4_pdf(dir.file("b.pdf"), 3);
    page_data d;
    ASSERT_TRUE(analyze_pdf(dir.file("a.pdf"), d));
    // Takes the job slot as another window would; the analysis must then refuse without changing d
    // or showing a message.
    ASSERT_TRUE(Module1::claim_job());
    EXPECT_FALSE(analyze_pdf(dir.file("b.pdf"), d));
    EXPECT_TRUE(Module1::job_running()) << "the other job keeps its claim";
    Module1::release_job();
    EXPECT_EQ(d.pc, 1) << "the last analysis stays";
    EXPECT_TRUE(answers.messages.empty());
    // With the slot free the analysis runs, and it leaves the slot free again when it finishes, as
    // the last check shows.
    ASSERT_TRUE(analyze_pdf(dir.file("b.pdf"), d));
    EXPECT_EQ(d.pc, 3);
    EXPECT_FALSE(Module1::job_running()) << "released after the analysis";
}
