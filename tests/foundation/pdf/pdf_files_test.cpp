// The PDF layer and the files around a job: output names up to the file
// system's limit, an input that changes on disk under the job, pages too
// small to be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/pdf/pdf_document.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/temp_file_ways.h"

using namespace test_support;

namespace {

bool ends_with_pdf(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".pdf") == 0;
}

// Sets the file's modification time well in the past, so that a rewrite a
// moment later shows as a change even on a file system with coarse times.
void age(const std::string& path) {
    const timespec times[2] = {{946684800, 0}, {946684800, 0}}; // 2000-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

TEST(pdf_files, any_output_name_the_file_system_takes_is_written_through_a_short_hidden_temporary_file) {
    for (const temp_file_way& how : temp_file_ways)
        for (size_t length : {size_t{8}, size_t{240}, size_t{255}}) { // bytes of the file name
            SCOPED_TRACE(std::to_string(length) + ", " + how.label);
            use_temp_file_way made_so(how);
            temp_folder dir;
            make_a4_pdf(dir.file("in.pdf"), 1);
            const std::string name = std::string(length - 4, 'n') + ".pdf";
            pdf_document doc;
            doc.create_new_pdf(dir.file(name));
            // While the job runs, no file more where the system makes files
            // without a name, else one: hidden, short, and not a PDF by its name.
            // That name is the one the finished file takes before its rename.
            std::vector<std::string> during = dir.entries();
            if (how.unnamed) {
                EXPECT_EQ(during, std::vector<std::string>{"in.pdf"});
            } else {
                ASSERT_EQ(during.size(), 2u);
                const std::string temp = during[0] == "in.pdf" ? during[1] : during[0];
                EXPECT_EQ(temp[0], '.') << temp;
                EXPECT_LT(temp.size(), 40u) << temp;
                EXPECT_FALSE(ends_with_pdf(temp)) << temp;
            }

            doc.open_import_file(dir.file("in.pdf"));
            doc.append();
            doc.place_template(doc.import_page(1), 0, 0, 595.28, 841.89);
            doc.close_file();
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pdf", name}));
            EXPECT_TRUE(qpdf_check(dir.file(name)).ok);
        }
}

TEST(pdf_files, an_input_that_changes_under_the_job_fails_it_and_leaves_nothing) {
    const std::string reason = "The PDF document changed on disk while it was being imposed.";
    struct {
        const char* name;
        void (*change)(const std::string& path);
        bool at_close; // the change is found by close_file, after every page was imported
    } cases[] = {
        {"cut short before the pages are imported",
         [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 1200), 0); }, false},
        {"rewritten in place, same length",
         [](const std::string& p) {
             std::string bytes = read_file(p);
             bytes[bytes.size() / 2] ^= 1;
             write_file(p, bytes);
         },
         false},
        {"cut short after the pages are imported",
         [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 1200), 0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        const std::string in = dir.file("in.pdf");
        make_a4_pdf(in, 3);
        age(in);
        pdf_document doc;
        doc.create_new_pdf(dir.file("out.pdf"));
        doc.open_import_file(in);
        try {
            if (!c.at_close) c.change(in);
            for (int page = 1; page <= 3; ++page) {
                doc.append();
                doc.place_template(doc.import_page(page), 0, 0, 595.28, 841.89);
            }
            if (c.at_close) c.change(in);
            doc.close_file();
            ADD_FAILURE() << "the job went on";
        } catch (const pdf_error& e) {
            EXPECT_EQ(e.reason, reason) << e.what();
            EXPECT_NE(std::string(e.what()).find(in), std::string::npos) << e.what();
        }
        doc.free_pdf();
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.pdf"});
    }
}

TEST(pdf_files, a_page_that_is_written_as_zero_wide_or_high_is_refused) {
    struct {
        box media;
        bool refused;
    } cases[] = {
        {{0, 0, 0.00004, 841.89}, true},      {{0, 0, 595.28, 0.00004}, true},
        {{10, 10, 10.00004, 10.00004}, true}, {{0, 0, 0.0001, 0.0001}, false},
        {{0, 0, 0.00006, 841.89}, false}, // written as 0.0001
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.media.right - c.media.left) + " x " +
                     std::to_string(c.media.top - c.media.bottom));
        temp_folder dir;
        page_spec p;
        p.media = c.media;
        p.label = " "; // no text: the page is far too small for it
        make_pdf(dir.file("in.pdf"), {p});
        pdf_document doc;
        try {
            doc.open_import_file(dir.file("in.pdf"));
            EXPECT_FALSE(c.refused) << "opened";
        } catch (const pdf_error& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.what_kind, pdf_error::zero_size) << e.what();
            EXPECT_EQ(e.reason, "Page 1 has a width or height of zero.");
        }
    }
}
