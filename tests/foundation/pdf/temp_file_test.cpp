// The temporary files of both writers, a job's PDF output and a text file's
// save: names that no one who can write in the folder can take in advance,
// and when names are taken all the same, a bounded number of tries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/pdf/pdf_document.h"
#include "foundation/pdf/temp_file_guard.h"
#include "foundation/text_file.h"
#include "support/pdf_fixtures.h"

using namespace test_support;

namespace {

using list = std::vector<std::string>;

// Writes `path`; the failure's message, empty when written.
std::string write_pdf(const std::string& path) {
    try {
        pdf_document doc;
        doc.create_new_pdf(path);
        doc.append();
        doc.close_file();
        return {};
    } catch (const pdf_error& e) {
        return e.reason;
    }
}

std::string write_text(const std::string& path) {
    return write_text_file(path, "pref_unit~mm\n") ? "" : "not written";
}

const struct writer {
    const char* label;
    const char* name;
    std::string (*write)(const std::string& path);
    const char* refused; // its message when every name is taken
} writers[] = {
    {"PDF job", "out.pdf", write_pdf, "The file cannot be written: File exists."},
    {"text file save", "defaults.txt", write_text, "not written"},
};

// A name source for the writers whose first `taken_first` names are taken.
int taken_first = 0, names_asked = 0;
std::string taken_then_free() {
    return ++names_asked <= taken_first ? "taken" : "free" + std::to_string(names_asked);
}

struct name_source_reset {
    std::string (*saved)() = pdf_detail::temp_name_part;
    ~name_source_reset() { pdf_detail::temp_name_part = saved; }
};

} // namespace

TEST(temp_files, names_made_from_the_process_and_a_count_can_all_be_taken_and_the_writers_still_write) {
    for (const writer& w : writers) {
        SCOPED_TRACE(w.label);
        temp_folder dir;
        // What anyone who can write in a shared folder could do: take every
        // name built from this process's number and a count, beforehand.
        std::set<std::string> taken;
        const std::string pid = std::to_string(::getpid());
        for (int n = 1; n <= 2000; ++n) {
            const std::string name = ".tessarin-" + pid + "-" + std::to_string(n) + ".tmp";
            write_file(dir.file(name), "");
            taken.insert(name);
        }
        EXPECT_EQ(w.write(dir.file(w.name)), "");
        list added;
        for (const std::string& name : dir.entries())
            if (!taken.count(name)) added.push_back(name);
        EXPECT_EQ(added, list{w.name});
    }
}

TEST(temp_files, a_taken_name_is_tried_again_with_another_a_bounded_number_of_times) {
    const int tries = pdf_detail::temp_file_tries;
    const struct {
        int taken;
        bool written;
        int asked;
    } cases[] = {
        {1, true, 2},
        {tries - 1, true, tries},
        {tries, false, tries},
        {1000000, false, tries}, // every name: no hang
    };
    name_source_reset reset;
    pdf_detail::temp_name_part = taken_then_free;
    for (const writer& w : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.label) + ", " + std::to_string(c.taken) + " names taken");
            temp_folder dir;
            write_file(dir.file(".tessarin-taken.tmp"), "someone else's");
            taken_first = c.taken;
            names_asked = 0;
            EXPECT_EQ(w.write(dir.file(w.name)), c.written ? "" : w.refused);
            EXPECT_EQ(names_asked, c.asked);
            list left{".tessarin-taken.tmp"};
            if (c.written) left.push_back(w.name);
            std::sort(left.begin(), left.end());
            EXPECT_EQ(dir.entries(), left);
            EXPECT_EQ(read_file(dir.file(".tessarin-taken.tmp")), "someone else's");
        }
    }
}
