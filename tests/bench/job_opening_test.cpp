// tessarin_job's settings that a settings file leaves out: each takes the
// value its window opens with, in the file's unit; a choice the window does
// not offer and a name the module's window does not hold are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "bench/job_program.h"
#include "support/engine_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

namespace {

using test_support::job;

// What each window shows as it opens (with no sheet set but "Custom"), as
// read off the window in each unit; boxes and fields not named open
// unticked or empty.
const char* const ups_common = "bleed=0.00\ncut_mark_color=0 0 0 1\nfold_h=0\nfold_v=0\n"
                               "job_desc_size=10\ncut_marks=1\nduplex=1\nauto_rotate=1\n";
const char* const ups_mm = "sh_wd=320.00\nsh_ht=475.00\nprt_wd=310.00\nprt_ht=450.00\nbleed_length=1.00\n"
                           "bleed_offset=1.00\ns_margin=3.00\nt_margin=12.50\nopa_dia=4.00\nw_margin=2.00\n";
const char* const ups_in = "sh_wd=12.60\nsh_ht=18.70\nprt_wd=12.20\nprt_ht=17.72\nbleed_length=0.04\n"
                           "bleed_offset=0.04\ns_margin=0.12\nt_margin=0.49\nopa_dia=0.16\nw_margin=0.08\n";
const char* const single_own = "cut_stack=1\njob_location=Right Bottom\n";
const char* const book_common = "hor=Hor\nodd_sec_no=1\nextra=0\ncut_color=0 0 0 1\n"
                                "ecut_color=0 0 0 1\nscut_color=0 0 0 1\n";

std::string opening(const std::string& module, const std::string& unit) {
    const bool mm = unit == "mm";
    if (module == "book") return std::string(book_common) + (mm ? "sm_width=1.00\n" : "sm_width=0.04\n");
    std::string text = std::string(ups_common) + (mm ? ups_mm : ups_in);
    if (module != "single") return text;
    // The single-copy window's print area is 5 mm wider.
    text += mm ? "prt_wd=315.00\n" : "prt_wd=12.40\n";
    return text + single_own;
}

// What an output shows: each page's size and content.
std::string sheets_of(const std::string& path) {
    std::string text;
    for (int page = 1; page <= test_support::page_count(path); ++page) {
        for (double v : test_support::media_box(path, page)) text += std::to_string(v) + " ";
        text += "\n" + test_support::page_content(path, page) + "\n";
    }
    return text;
}

} // namespace

// A run whose settings file names only pref_unit (and the switches a case
// turns on) makes the same sheets as the run whose file spells out the
// window's opening values.
TEST(tessarin_job, settings_left_out_take_the_windows_opening_values) {
    struct case_ {
        const char* module;
        int pages;
        const char* switches; // settings the case gives itself
    };
    const case_ cases[] = {
        {"ups", 2, ""},
        {"ups", 2, "opa=1\nsheet_centre=1\n"},
        {"turn", 2, ""},
        {"tumble", 2, "lmark=1\n"},
        {"single", 3, ""},
        {"single", 3, "opa=1\nrows=1\n"},
        {"book", 4, ""},
        // The marks draw in the opening colours, the marker is the opening
        // width and the remainder sections stand before the last section.
        {"book", 20, "cut_marks=1\nsec_pages=8\nmin_pages=4\nsec_mark=1\necut_marks=1\nextra=5\n"},
    };
    for (const char* unit : {"mm", "in"}) {
        for (const case_& c : cases) {
            SCOPED_TRACE(std::string(c.module) + " " + unit + " " + c.switches);
            test_support::temp_folder dir;
            const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt");
            // Pages small enough for every module's opening sheet, work and turn too.
            test_support::page_spec page;
            page.media = test_support::box{0, 0, 200, 280};
            test_support::make_pdf(
                in, std::vector<test_support::page_spec>(static_cast<std::size_t>(c.pages), page));
            const std::string head = std::string("pref_unit=") + unit + "\nsize_tol=1\n";
            const auto run = [&](const std::string& text, std::string& sheets) {
                test_support::write_file(settings, text);
                const auto r = job({c.module, settings, in});
                EXPECT_EQ(r.status, 0) << r.err;
                ASSERT_FALSE(r.out.empty()) << r.err;
                const std::string out = r.out.substr(0, r.out.size() - 1);
                sheets = sheets_of(out);
                std::filesystem::remove(out);
            };
            std::string left_out, spelled_out;
            run(head + c.switches, left_out);
            run(head + opening(c.module, unit) + c.switches, spelled_out);
            EXPECT_FALSE(left_out.empty());
            EXPECT_TRUE(left_out == spelled_out);
        }
    }
}

TEST(tessarin_job, refuses_a_choice_the_window_does_not_offer_and_a_name_the_module_lacks) {
    struct case_ {
        const char* module;
        const char* settings;
        const char* problem; // after "tessarin_job: "
    };
    const case_ cases[] = {
        {"book", "hor=sideways\n", "hor cannot be \"sideways\"; it is one of Hor, Ver"},
        {"single", "job_location=Top Left\n",
         "job_location cannot be \"Top Left\"; it is one of Right Bottom, Bottom Right"},
        {"ups", "pref_unit=furlong\n", "pref_unit cannot be \"furlong\"; it is one of mm, in, cm, pt"},
        {"info", "pref_unit=mm\nunit=in\n", "unknown setting unit"},
        {"info", "page_no=1\ncut_marks=1\n", "unknown setting cut_marks"},
        // Names the engine's settings have but the window does not show.
        {"book", "hor=Ver\nsh_wd=640\n", "unknown setting sh_wd"},
        {"book", "rows=2\n", "unknown setting rows"},
        {"ups", "unit=in\n", "unknown setting unit"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.settings);
        test_support::temp_folder dir;
        const std::string in = dir.file("in.pdf"), settings = dir.file("job.txt");
        test_support::make_a4_pdf(in, 2);
        test_support::write_file(settings, c.settings);
        const auto r = job({c.module, settings, in});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(std::string("tessarin_job: ") + c.problem + "\n", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", "job.txt"}));
    }
    // Choices are read in any letter case, as the window's own reading does.
    test_support::temp_folder dir;
    test_support::make_a4_pdf(dir.file("in.pdf"), 4);
    test_support::write_file(dir.file("job.txt"), "hor=ver\n");
    EXPECT_EQ(job({"book", dir.file("job.txt"), dir.file("in.pdf")}).status, 0);
}
