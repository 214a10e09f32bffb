// Writing output: imported pages, their placement and turning, paths and
// colours, numbers, and writing the file safely.
#include "foundation/pdf/content_writer.h"
#include "foundation/pdf/pdf_document.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/viewer_render.h"

#include <gtest/gtest.h>

#include "support/comma_locale.h"

#include <sys/resource.h>

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace test_support;

namespace {

void expect_valid(const std::string& path) {
    auto check = qpdf_check(path);
    EXPECT_TRUE(check.ok) << check.output;
}

// Lines that compress badly, so that a second copy of a page would show in the size.
std::string bulky_content() {
    std::string s = "0 0 1 RG\n";
    unsigned v = 12345;
    for (int i = 0; i < 3000; ++i) {
        v = v * 1103515245u + 12345u;
        s += std::to_string(v % 500) + " " + std::to_string((v >> 9) % 800) + " m " +
             std::to_string((v >> 3) % 500) + " " + std::to_string((v >> 13) % 800) + " l S\n";
    }
    return s;
}

} // namespace

TEST(pdf_output, a_page_placed_sixteen_times_is_stored_once_with_shared_resources_copied_once) {
    temp_folder dir;
    page_spec p;
    p.extra_content = bulky_content();
    make_pdf(dir.file("in.pdf"), {p, page_spec{}, page_spec{}});

    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    pdf_template t = doc.import_page(1);
    // Importing the same page again returns the same handle and makes no second form.
    EXPECT_EQ(doc.import_page(1), t);
    doc.append();
    // A 4 x 4 grid of 600 x 850 cells. For example, i = 5 lands at (600, 850).
    doc.set_page_width(4 * 600);
    doc.set_page_height(4 * 850);
    for (int i = 0; i < 16; ++i) doc.place_template(t, (i % 4) * 600, (i / 4) * 850, 595.28, 841.89);
    // Pages 2 and 3 share page 1's Helvetica. That single font object must be copied once, even
    // across three imports.
    doc.append(); // the other pages share the first one's font
    doc.place_template(doc.import_page(2), 0, 0, 595.28, 841.89);
    doc.place_template(doc.import_page(3), 0, 0, 595.28, 841.89);
    doc.close_file();

    expect_valid(dir.file("out.pdf"));
    // One form per imported page, 3 in all, despite 16 placements of the first.
    EXPECT_EQ(count_objects(dir.file("out.pdf"), "/Subtype", "/Form"), 3);
    EXPECT_EQ(count_objects(dir.file("out.pdf"), "/BaseFont", "/Helvetica"), 1);
    EXPECT_EQ(parse_content(page_content(dir.file("out.pdf"), 1)).placements.size(), 16u);
    auto in_size = read_file(dir.file("in.pdf")).size(), out_size = read_file(dir.file("out.pdf")).size();
    // The output must stay under 110% of the input size. A second copy of the bulky page would
    // roughly double it.
    EXPECT_LT(out_size, in_size + in_size / 10) << in_size << " -> " << out_size;
    // No temporary file is left beside the output.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "out.pdf"}));
}

// An input page 300 x 200 with a crop box 200 x 100 at (50, 50). Red marks the
// crop box's top-left corner as the page is stored; blue lies outside the crop
// box and must never show. For each /Rotate, poppler shows the input page as a
// viewer does; the turned template placed on a sheet must look the same.
TEST(pdf_output, turned_templates_show_the_page_as_a_viewer_does) {
    temp_folder dir;
    std::vector<page_spec> pages;
    for (int r : {0, 90, 180, 270}) {
        page_spec p;
        p.media = box{0, 0, 300, 200};
        p.crop = box{50, 50, 250, 150};
        p.rotate = r;
        // marks: red 30 x 30 at (50, 120) fills the crop box's top-left corner (crop 50..250 x
        // 50..150); blue at 0..40 lies wholly outside the crop.
        p.label = " ";
        p.marks = {{50, 120, 30, 30, {1, 0, 0}}, {0, 0, 40, 40, {0, 0, 1}}};
        pages.push_back(p);
    }
    make_pdf(dir.file("in.pdf"), pages);

    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    const double x0 = 40, y0 = 30; // where each turned page is placed on its sheet
    for (int page = 1; page <= 4; ++page) {
        pdf_template t = doc.rotate_template(doc.import_page(page), doc.get_in_orientation(page));
        double w = doc.template_width(t), h = doc.template_height(t);
        // Odd pages (0 and 180) report 200 x 100 before turning; even pages (90 and 270) report
        // 100 x 200.
        EXPECT_EQ(page % 2 ? std::pair(w, h) : std::pair(h, w), std::pair(200.0, 100.0)) << page;
        doc.append();
        doc.set_page_width(300);
        doc.set_page_height(300);
        doc.place_template(t, x0, y0, w, h);
    }
    doc.close_file();
    expect_valid(dir.file("out.pdf"));

    const rgb red{255, 0, 0}, white{255, 255, 255};
    std::vector<int> corners_seen;
    for (int page = 1; page <= 4; ++page) {
        rendered_page viewer(dir.file("in.pdf"), page, 72); // shows the crop box, turned
        rendered_page sheet(dir.file("out.pdf"), page, 72);
        double w = viewer.width(), h = viewer.height();
        // At 72 dpi one pixel is one point, so the crop box's short side is 100 pixels.
        ASSERT_EQ(std::min(w, h), 100);
        int red_corner = -1;
        for (int c = 0; c < 4; ++c) {
            // Corner c samples 10 points in from the edges: bit 0 picks the right side, bit 1
            // picks the top.
            double x = c % 2 ? w - 10 : 10, y = c / 2 ? h - 10 : 10;
            rgb want = viewer.pixel(x, y);
            // The same corner on the sheet is offset by where the template was placed.
            EXPECT_EQ(sheet.pixel(x0 + x, y0 + y), want) << "page " << page << " corner " << c;
            if (want == red) red_corner = c;
        }
        corners_seen.push_back(red_corner);
        // Points just outside the placed area must stay white, so nothing of the media box beyond
        // the crop shows.
        EXPECT_EQ(sheet.pixel(x0 - 5, y0 - 5), white); // nothing outside the crop box
        EXPECT_EQ(sheet.pixel(x0 + w + 5, y0 + h + 5), white);
    }
    // upright: top-left; a quarter turn clockwise each: top-right, bottom-right, bottom-left
    EXPECT_EQ(corners_seen, (std::vector<int>{2, 3, 1, 0}));
}

// A page in user units of 2 is placed at its real size, upright or turned:
// its content's edges fall where twice its box puts them, in every viewer.
TEST(pdf_output, a_page_with_a_user_unit_is_placed_at_its_real_size) {
    // Crop 250 x 150 at unit 2 is 500 x 300 points. A quarter turn shows it 300 x 500, and the red
    // mark at the crop's lower-left moves to the upper-left corner (2).
    struct {
        int rotate;
        double w, h;    // shown, points
        int red_corner; // 0 lower left, 1 lower right, 2 upper left, 3 upper right, as shown
    } cases[] = {{0, 500, 300, 0}, {90, 300, 500, 2}};
    const double x0 = 50, y0 = 60;
    temp_folder dir;
    std::vector<page_spec> pages;
    for (const auto& c : cases) {
        page_spec p;
        p.media = box{0, 0, 300, 200};
        p.crop = box{25, 25, 275, 175};
        p.rotate = c.rotate;
        p.label = " ";
        // Blue covers the whole media box, so every corner inside the crop is blue unless it is
        // red.
        p.marks = {{0, 0, 300, 200, {0, 0, 1}}, {25, 25, 20, 20, {1, 0, 0}}};
        p.extra_entries = "/UserUnit 2";
        pages.push_back(p);
    }
    make_pdf(dir.file("in.pdf"), pages);
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    for (int page = 1; page <= 2; ++page) {
        const pdf_template t = doc.rotate_template(doc.import_page(page), doc.get_in_orientation(page));
        doc.append();
        doc.set_page_width(700);
        doc.set_page_height(700);
        doc.place_template(t, x0, y0, doc.template_width(t), doc.template_height(t));
    }
    doc.close_file();
    expect_valid(dir.file("out.pdf"));

    const rgb red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255};
    int rendered = 0;
    // Each installed viewer renders independently. The skip at the end fires only when neither
    // ran.
    for (viewer v : {viewer::ghostscript, viewer::mupdf}) {
        if (!viewer_installed(v)) continue;
        SCOPED_TRACE(viewer_name(v));
        ++rendered;
        for (int page = 1; page <= 2; ++page) {
            const auto& c = cases[page - 1];
            SCOPED_TRACE(c.rotate);
            const raster sheet = render_with(v, dir.file("out.pdf"), page, 72);
            for (int corner = 0; corner < 4; ++corner) {
                // Samples 3 points in from each shown edge, so content at half size (a template
                // placed without the unit) would leave those points white.
                const double x = corner % 2 ? c.w - 3 : 3, y = corner / 2 ? c.h - 3 : 3;
                EXPECT_EQ(sheet.pixel(x0 + x, y0 + y), corner == c.red_corner ? red : blue) << corner;
            }
            // Points 3 points past the shown edges must be white, so the placed size is not too
            // large either.
            for (auto [x, y] : {std::pair(-3.0, -3.0), std::pair(c.w + 3, c.h + 3), std::pair(c.w + 3, 3.0),
                                std::pair(3.0, c.h + 3)})
                EXPECT_EQ(sheet.pixel(x0 + x, y0 + y), white) << x << " " << y;
        }
    }
    if (rendered == 0) GTEST_SKIP() << "neither gs nor mutool is installed";
}

// The form's box is the crop box, unless that is missing or under 1 point
// wide or high.
TEST(pdf_output, imported_box_is_the_crop_box_unless_it_is_narrower_or_lower_than_a_point) {
    struct {
        std::optional<box> crop;
        pdf_rect form;
    } cases[] = {{std::nullopt, {0, 0, 300, 200}},           {box{50, 50, 250, 150}, {50, 50, 250, 150}},
                 {box{50, 50, 50.5, 150}, {0, 0, 300, 200}}, // 0.5 wide
                 {box{50, 50, 51, 150}, {50, 50, 51, 150}},  // exactly 1 wide
                 {box{50, 50, 250, 50.5}, {0, 0, 300, 200}}, // 0.5 high
                 {box{50, 50, 250, 51}, {50, 50, 250, 51}},  // exactly 1 high
                 {box{50, 50, 250, 50}, {0, 0, 300, 200}}};  // no height at all
    std::vector<page_spec> pages;
    for (const auto& c : cases) {
        page_spec p;
        p.media = box{0, 0, 300, 200};
        p.crop = c.crop;
        pages.push_back(p);
    }
    temp_folder dir;
    make_pdf(dir.file("in.pdf"), pages);
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        pdf_template t = doc.import_page(static_cast<int>(i) + 1);
        const pdf_rect& want = cases[i].form;
        EXPECT_EQ(std::pair(doc.template_width(t), doc.template_height(t)),
                  std::pair(want.width(), want.height()))
            << "page " << i + 1;
        doc.append();
        doc.place_template(t, 10, 10, want.width(), want.height());
        // the form's own box: its lower-left corner lands on (10, 10)
        auto ops = parse_content(doc.page_content(static_cast<int>(i) + 1));
        ASSERT_EQ(ops.placements.size(), 1u);
        EXPECT_EQ(ops.placements[0].ctm.apply(want.left, want.bottom), (std::array<double, 2>{10, 10}))
            << i + 1;
    }
    doc.close_file();
    expect_valid(dir.file("out.pdf"));
}

// The placements the engines build: a template w x h drawn at (0, 0) after
// rotate_coords covers the named area of the coordinates before the call.
TEST(pdf_output, rotate_coords_and_place_template_cover_the_expected_area) {
    temp_folder dir;
    page_spec p;
    p.media = box{0, 0, 200, 100};
    // The crop reaches 10 past the media box on the right and 20 past the top. Placement still
    // maps the crop box whole.
    p.crop = box{10, 20, 210, 120}; // placement maps the crop box, wherever it lies
    make_pdf(dir.file("in.pdf"), {p});
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.open_import_file(dir.file("in.pdf"));
    pdf_template t = doc.import_page(1);
    const double w = 200, h = 100;
    struct {
        double angle, x, y;
        // Cases 270 and -90 are the same call after normalising, so both must cover 0..100 x
        // 0..200.
        std::array<double, 4> area; // left, bottom, right, top before the call
    } cases[] = {{0, 0, 0, {0, 0, w, h}},
                 {90, h, 0, {0, 0, h, w}},
                 {180, w, h, {0, 0, w, h}},
                 {270, 0, w, {0, 0, h, w}},
                 {-90, 0, w, {0, 0, h, w}}};
    doc.append();
    for (const auto& c : cases) {
        doc.save_graphic_state();
        doc.translate_coords(1000, 2000);
        // rotate_coords turns by angle and then shifts by x, y, so a 200 x 100 template drawn at
        // (0, 0) stays in the positive quadrant. For example, 90 with (100, 0) covers 0..100 x
        // 0..200.
        doc.rotate_coords(c.angle, c.x, c.y);
        doc.place_template(t, 0, 0, w, h);
        doc.restore_graphic_state();
    }
    auto ops = parse_content(doc.page_content(1));
    ASSERT_EQ(ops.placements.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // the form's box is its crop box; find where its corners land
        double l = 1e9, b = 1e9, r = -1e9, tp = -1e9;
        for (auto [fx, fy] : {std::pair{10.0, 20.0}, {210.0, 20.0}, {10.0, 120.0}, {210.0, 120.0}}) {
            auto pt = ops.placements[i].ctm.apply(fx, fy);
            l = std::min(l, pt[0]), r = std::max(r, pt[0]), b = std::min(b, pt[1]), tp = std::max(tp, pt[1]);
        }
        EXPECT_EQ((std::array<double, 4>{l - 1000, b - 2000, r - 1000, tp - 2000}), cases[i].area)
            << "angle " << cases[i].angle;
    }
    // The written matrices for 90 with (100, 0), 180 with (200, 100) and 270 with (0, 200): cosine
    // and sine entries followed by the shift.
    EXPECT_NE(doc.page_content(1).find("0 1 -1 0 100 0 cm"), std::string::npos);
    EXPECT_NE(doc.page_content(1).find("-1 0 0 -1 200 100 cm"), std::string::npos);
    EXPECT_NE(doc.page_content(1).find("0 -1 1 0 0 200 cm"), std::string::npos);
}

TEST(pdf_output, paths_are_never_interrupted_and_colour_follows_save_and_restore) {
    pdf_document doc;
    // The output is never closed, so this path is never written. Only the page content held in
    // memory is inspected.
    doc.create_new_pdf("/nonexistent/never-written.pdf");
    doc.append();
    doc.set_stroke_color(1, 0, 0, 0);
    doc.move_to(0, 0);
    doc.line_to(10, 0);
    doc.set_stroke_color(0, 0, 0, 1); // while the path is open
    doc.set_line_width(0.5);
    doc.line_to(10, 10);
    doc.stroke_path();
    doc.save_graphic_state();
    doc.set_stroke_color(0, 1, 0, 0);
    doc.move_to(1, 1);
    doc.line_to(2, 2);
    doc.stroke_path();
    doc.restore_graphic_state();
    doc.move_to(3, 3);
    doc.line_to(4, 4);
    doc.stroke_path();
    doc.set_fill_color(0, 0, 1, 0);
    doc.draw_circle(50, 50, 10, fill_even_odd);
    doc.draw_circle(50, 50, 0, fill_even_odd);
    doc.rectangle(5, 5, 20, 30, fill_path_only);
    doc.clip_path(1, fill_path_only);
    // State set while a path is open waits until the path ends and is written before it; the cyan
    // set first is replaced by black and never appears. After Q, the last path uses black again
    // without a new K. The circle is four Bezier quarter arcs with control offsets 10 * 0.55228.
    // Radius 0 draws nothing, and a rectangle clipped with fill_path_only gives "re W n".
    EXPECT_EQ(doc.page_content(1),
              "0 0 0 1 K\n0.5 w\n0 0 m\n10 0 l\n10 10 l\nS\n"
              "q\n0 1 0 0 K\n1 1 m\n2 2 l\nS\nQ\n"
              "3 3 m\n4 4 l\nS\n"
              "0 0 1 0 k\n60 50 m\n60 55.5228 55.5228 60 50 60 c\n44.4772 60 40 55.5228 40 50 c\n"
              "40 44.4772 44.4772 40 50 40 c\n55.5228 40 60 44.4772 60 50 c\nh f*\n"
              "5 5 20 30 re\nW n\n");

    auto ops = parse_content(doc.page_content(1));
    // The first path has two segments, so indices 0, 2 and 3 are the first, the magenta one and
    // the last.
    ASSERT_EQ(ops.segments.size(), 4u);
    const cmyk black{0, 0, 0, 1}, magenta{0, 1, 0, 0};
    EXPECT_EQ((std::vector<cmyk>{ops.segments[0].color, ops.segments[2].color, ops.segments[3].color}),
              (std::vector<cmyk>{black, magenta, black}));
    ASSERT_EQ(ops.fills.size(), 1u);
    EXPECT_EQ(
        (std::array<double, 4>{ops.fills[0].left, ops.fills[0].bottom, ops.fills[0].right, ops.fills[0].top}),
        (std::array<double, 4>{40, 40, 60, 60}));
    EXPECT_EQ(ops.clips, 1);

    // Without a width set, none is written; an unbalanced save is closed at the end.
    doc.append();
    doc.save_graphic_state();
    doc.move_to(0, 0);
    doc.line_to(1, 1);
    doc.stroke_path();
    doc.restore_graphic_state();
    doc.restore_graphic_state(); // one too many: ignored
    // A restore with no open save writes no Q.
    EXPECT_EQ(doc.page_content(2), "q\n0 0 m\n1 1 l\nS\nQ\n");
}

// At most four decimals, rounded (0.12345678 gives 0.1235), with trailing zeros dropped. Tiny
// negatives, -0 and NaN give "0", and 1e15 is capped at 1000000000.
TEST(pdf_output, numbers_are_short) {
    struct {
        double v;
        const char* text;
    } cases[] = {{1.5, "1.5"},         {2, "2"},
                 {-0.00001, "0"},      {0.12345678, "0.1235"},
                 {-3.25, "-3.25"},     {595.28, "595.28"},
                 {1e15, "1000000000"}, {std::nan(""), "0"},
                 {-0.0, "0"},          {1234567.00004, "1234567"}};
    for (const auto& c : cases) EXPECT_EQ(pdf_detail::format_number(c.v), c.text) << c.text;
}

TEST(pdf_output, numbers_ignore_a_decimal_comma_locale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!test_support::use_comma_locale())
        GTEST_SKIP() << "no decimal-comma locale is installed and localedef could not make one";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Confirms the C library really formats with a comma here, so the checks below are meaningful.
    EXPECT_STREQ(probe, "1,5"); // the locale really writes a comma

    temp_folder dir;
    pdf_document doc;
    doc.create_new_pdf(dir.file("out.pdf"));
    doc.append();
    doc.set_page_width(420.5);
    doc.translate_coords(0.5, -12.125);
    // Nothing was drawn yet, so the translation is the page's whole content, written with points.
    EXPECT_EQ(doc.page_content(1), "1 0 0 1 0.5 -12.125 cm\n");
    doc.set_font("DejaVu Sans", 10.5);
    // A fractional font size and position exercise the text and font writing under the comma
    // locale too.
    doc.write_text(1.25, 2, "x");
    doc.close_file();
    // Restores the locale before qpdf checks the file.
    std::setlocale(LC_ALL, previous.c_str());
    expect_valid(dir.file("out.pdf"));
    // The width set is kept exactly, and the height is the default 841.89.
    EXPECT_EQ(media_box(dir.file("out.pdf"), 1), (std::array<double, 4>{0, 0, 420.5, 841.89}));
}

TEST(pdf_output, a_failed_write_throws_and_leaves_no_file) {
    temp_folder dir;
    make_a4_pdf(dir.file("in.pdf"), 40);
    write_file(dir.file("a_file"), "x");
    struct {
        std::string target;
        bool limit_size; // the disk "fills up" while writing
    } cases[] = {{dir.file("no_such_folder/out.pdf"), false},
                 {dir.file("a_file/out.pdf"), false},
                 {dir.file("full.pdf"), true}};
    for (const auto& c : cases) {
        pdf_document doc;
        doc.create_new_pdf(c.target);
        doc.open_import_file(dir.file("in.pdf"));
        for (int i = 1; i <= 40; ++i) {
            doc.append();
            doc.place_template(doc.import_page(i), 0, 0, 595.28, 841.89);
        }
        // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of killing
        // the test process. The 1000-byte cap is far below 40 imported pages.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.limit_size) {
            rlimit small = old;
            small.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        try {
            doc.close_file();
            ADD_FAILURE() << c.target << " was written";
        } catch (const pdf_error& e) {
            EXPECT_EQ(e.what_kind, pdf_error::cannot_write) << e.what();
            // The reason names the target path, unlike input refusals, which hold none.
            EXPECT_NE(std::string(e.what()).find(c.target), std::string::npos) << e.what();
        }
        // Restores the limit and the handler before anything else is written.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
        EXPECT_FALSE(doc.has_output());
        doc.free_pdf();
        // None of the three failures leaves a partial or temporary file behind.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a_file", "in.pdf"})) << c.target;
    }
}

TEST(pdf_output, free_pdf_readies_the_object_for_the_next_job) {
    temp_folder dir;
    make_a4_pdf(dir.file("in.pdf"), 2);
    pdf_document doc;
    for (int job = 1; job <= 2; ++job) {
        std::string out = dir.file("out" + std::to_string(job) + ".pdf");
        doc.create_new_pdf(out);
        doc.open_import_file(dir.file("in.pdf"));
        EXPECT_EQ(doc.import_page(job), 1) << "handles start again with each job";
        doc.append();
        doc.set_font("DejaVu Sans", 12);
        doc.write_text(10, 10, "job " + std::to_string(job));
        doc.place_template(1, 0, 0, 100, 100);
        doc.close_file();
        // The output is already closed, so closing again throws.
        EXPECT_THROW(doc.close_file(), pdf_error);
        doc.free_pdf();
        EXPECT_FALSE(doc.has_output());
        EXPECT_EQ(doc.get_in_page_count(), 0);
        EXPECT_EQ(doc.page_count(), 0);
        // After free_pdf no font is set, so widths measure 0.
        EXPECT_EQ(doc.get_text_width("abc"), 0);
        expect_valid(out);
        EXPECT_EQ(page_count(out), 1);
    }
    // With no input open, importing throws.
    EXPECT_THROW(doc.import_page(1), pdf_error);
}

namespace {
// Like the program's shared document: destroyed with the other statics at exit.
std::unique_ptr<pdf_document> kept_until_exit;
} // namespace

// EXPECT_EXIT runs the block in a child process, and std::exit there runs static destructors. The
// library's statics built during the first job were made after kept_until_exit, so they are
// destroyed first, while the document still holds an input and an unwritten output.
TEST(pdf_output, a_document_still_holding_files_at_program_exit_is_freed_safely) {
    temp_folder dir;
    make_a4_pdf(dir.file("in.pdf"), 2);
    const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
    EXPECT_EXIT(
        {
            kept_until_exit = std::make_unique<pdf_document>();
            kept_until_exit->open_import_file(in);
            kept_until_exit->free_pdf(); // a finished job: the library's statics are made now
            kept_until_exit->create_new_pdf(out);
            kept_until_exit->open_import_file(in);
            kept_until_exit->append();
            kept_until_exit->place_template(kept_until_exit->import_page(1), 0, 0, 100, 100);
            kept_until_exit->write_text(10, 10, "open");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The directory is on disk, shared with the child. Only the input remains, so destroying the
    // document at exit removed its unwritten output's temporary file.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"}); // its temporary file went with it
}
