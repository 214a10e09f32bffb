// Section planning and page order of the book engines, as plain functions on
// the page table: which sections the book has, where blank pages go, and which
// two pages stand on each sheet side.
#pragma once

#include <string>
#include <vector>

namespace tessarin::book {

enum class book_binding { saddle_stitch, section_sewn, custom_sections };

// A count typed into a section field, read as its whole part (0 when the text
// starts with no number). The run check, the planning and the section details
// all read the section fields through it, so "16.9" is 16 pages everywhere and
// no step divides by a count another step did not check.
double section_count(const std::string& text);

// One item of a custom list "<count>x<pages>": the numbers before the first
// "x" (any case) and between it and the next one.
struct custom_item {
    double count = 0, pages = 0;
    bool blank = false; // nothing but blanks, as after a trailing ","
};
std::vector<custom_item> custom_items(const std::string& custom_sec);

// The section fields of a book, each number read once by section_count.
struct section_fields {
    bool custom = false;            // custom_sec holds text: its list wins
    std::vector<custom_item> items; // custom_sec's items
    double sec_pages = 0, min_pages = 0, odd_sec_no = 0;
};
section_fields read_section_fields(const std::string& sec_pages, const std::string& min_pages,
                                   const std::string& odd_sec_no, const std::string& custom_sec);

// A custom list wins over a page count; a page count not above 0 (empty, 0,
// not a number, negative, below 1) is saddle stitch.
book_binding binding_mode(const section_fields& fields);

// More positions than this (blanks included) are refused before anything is
// asked or written: a typed count that large would only build empty sheets.
constexpr double max_book_positions = 1000000;

// Blank pages a saddle-stitched book of n pages needs to fill its last sheet.
int saddle_blanks(int n);
// Blank pages a section-sewn book needs so that the pages after the full
// sections of `sec_pages` fill whole sections of `min_pages`.
double sewn_blanks(int n, double sec_pages, double min_pages);
// "Add a blank page at the end and proceed ?" or "Add <b> blank pages at the end and proceed ?".
std::string padding_question(double blanks);

// The page table: index 0 a placeholder, index i input page i; a blank
// position holds page 0.
struct book_pages {
    std::vector<int> p_p;
    std::vector<double> p_w, p_h;
    std::vector<int> p_r;
};
// Adds `count` blanks to p_p, at the end or just before the last position;
// p_w, p_h get the last page's size and p_r 0 at their end, so that entry i
// still describes input page i.
void add_blanks(book_pages& t, int count, bool before_last);

struct section_plan {
    std::vector<double> section_sizes; // pages of each section in binding order
    std::string sec_details;           // the report for the summary
};
section_plan plan_saddle_stitch(int positions);
// Full sections of `sec_pages`; the rest in sections of `min_pages` placed
// before the last `odd_sec_no` full sections (before none when there are fewer).
section_plan plan_section_sewn(int positions, const section_fields& fields);
// The custom items' sections; the details name them as read ("2X16.5," is 2x16).
section_plan plan_custom_sections(const section_fields& fields);
// Positions a custom list covers (its counts times its page counts).
double custom_positions(const section_fields& fields);

// One sheet side: the left and right page of a "Hor" side, the lower and
// upper page of a "Ver" side; 0 is a blank.
struct book_side {
    int first = 0, second = 0;
    bool operator==(const book_side&) const = default;
};
struct page_order {
    std::vector<book_side> sides;    // in output order
    std::vector<int> section_starts; // first position of each section
};
// Positions past the end of p_p are blanks.
page_order order_pages(const std::vector<int>& p_p, const std::vector<double>& section_sizes, bool hor);
// True when one of the side's pages is the first position of a section.
bool starts_section(const book_side& side, const std::vector<int>& section_starts);
// "first,second", as the side list holds it.
std::string side_entry(const book_side& side);
// False when no side carries an input page.
bool has_pages(const page_order& order);
// The message that refuses an order in which an input page of 1..pages stands
// on no side or on more than one; empty when each stands on exactly one.
std::string placement_problem(const page_order& order, int pages);

} // namespace tessarin::book
