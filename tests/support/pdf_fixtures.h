// Generated input files for tests: a temporary folder, PDFs made with qpdf from
// page descriptions, and broken files for the failure paths.
//
//   test_support::temp_folder dir;                 // $TMPDIR/tessarin-test-XXXXXX
//   std::string in = dir.file("in.pdf");
//   test_support::make_a4_pdf(in, 4);              // four A4 pages, "Page 1" ...
//
//   test_support::page_spec p;                     // A4, upright
//   p.crop = test_support::box{10, 10, 500, 800};
//   p.rotate = 90;
//   p.marks.push_back({0, 0, 50, 50, {1, 0, 0}});  // red square, lower-left corner
//   test_support::make_pdf(in, {p, p});
//
// Boxes are written exactly as given (left > right is allowed, to test
// normalisation). Every page shows its label in Helvetica (one font object
// shared by all pages) and its marks, filled in RGB.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// A unique folder in the temporary folder (TMPDIR, else /tmp), removed with
// everything in it at destruction.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries in the folder, sorted (to check that no stray file is left).
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

struct box {
    double left = 0, bottom = 0, right = 0, top = 0;
};
inline constexpr box a4_box{0, 0, 595.28, 841.89};

struct mark { // a filled rectangle in page coordinates
    double x = 0, y = 0, w = 0, h = 0;
    std::array<double, 3> rgb{0, 0, 0};
};

struct page_spec {
    std::optional<box> media = a4_box; // nullopt: inherited from the page tree
    std::optional<box> crop, art, trim, bleed;
    std::optional<double> rotate; // /Rotate as written (any number)
    std::string label;            // empty: "Page N"
    std::vector<mark> marks;
    std::string extra_content; // raw operators appended to the page
    std::string extra_entries; // raw dictionary entries added to the page ("/UserUnit 2")
};

struct pdf_spec {
    std::vector<page_spec> pages;
    // Written on the /Pages node that is the parent of every page, so that pages
    // without their own entry inherit them.
    std::optional<box> tree_media, tree_crop;
    std::optional<double> tree_rotate;
    std::string tree_entries; // raw dictionary entries added to that node
    // Encrypted (AES-256) with this user password when set; an empty one opens without asking.
    std::optional<std::string> user_password;
    bool object_streams = false; // write with object streams
};

void make_pdf(const std::string& path, const pdf_spec& spec);
void make_pdf(const std::string& path, const std::vector<page_spec>& pages);
// `count` A4 pages, each labelled "Page N" with a grey square of its own size.
void make_a4_pdf(const std::string& path, int count);
// A valid PDF whose page tree holds no page.
void make_zero_page_pdf(const std::string& path);
// A one-page encrypted PDF; it opens without a password only when `user_password` is empty.
void make_encrypted_pdf(const std::string& path, const std::string& user_password);
// Writes `bytes` as they are (garbage, truncated or hand-made PDFs).
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path); // empty when unreadable
bool file_exists(const std::string& path);

} // namespace test_support
