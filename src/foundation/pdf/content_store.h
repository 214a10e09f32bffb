// The content streams of an output document. Sheets of one job are drawn alike
// and differ in a small part (a page number in the description, the placed
// page), so a sheet's content is stored as up to three streams: the part it
// shares at its start and at its end with one of the two sheets before it,
// each stored once for the whole document, and its own part between them.
// Viewers join a page's streams into one content stream.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pdf_detail {

// Offsets in `content` where a part may start: after a line ending at graphics
// state depth 0 (every q closed by its Q), and the end of the content.
std::vector<size_t> part_boundaries(std::string_view content);

// Where `content` splits against an earlier page's content `other`: its
// shared start is [0, start_end), its shared end [end_start, size), both on
// boundaries, each empty unless at least `min_shared` bytes long.
struct content_split {
    size_t start_end = 0, end_start = 0;
};
content_split split_against(std::string_view content, std::string_view other, size_t min_shared);
// The same with the boundaries of `content` given.
content_split split_against(std::string_view content, const std::vector<size_t>& boundaries,
                            std::string_view other, size_t min_shared);

class pdf_writer;

class content_store {
public:
    explicit content_store(pdf_writer& out) : out_(out) {}
    // A stream of the output and its text.
    struct part {
        int number;
        std::string_view text; // valid while the store lives
    };
    // The streams holding `content`, in order; new ones are written at once.
    std::vector<part> add(std::string content);

private:
    part stream_for(std::string_view text);

    pdf_writer& out_;
    struct page {
        std::string content;
        std::vector<part> parts;
    };
    std::deque<page> recent_; // the last pages, newest first
    // Every stream written, by its text.
    std::unordered_map<std::string, int> streams_;
};

} // namespace pdf_detail
