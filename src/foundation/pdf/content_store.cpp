#include "foundation/pdf/content_store.h"

#include "foundation/pdf/pdf_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace pdf_detail {

std::vector<size_t> part_boundaries(std::string_view content) {
    std::vector<size_t> at{0};
    int depth = 0;
    size_t line = 0;
    while (line < content.size()) {
        size_t end = content.find('\n', line);
        end = end == std::string_view::npos ? content.size() : end + 1;
        // q and Q stand alone as operators; nothing else we write is a lone q or Q
        for (size_t i = line; i < end; ++i) {
            char c = content[i];
            if ((c == 'q' || c == 'Q') && (i == line || content[i - 1] == ' ') &&
                (i + 1 == end || content[i + 1] == ' ' || content[i + 1] == '\n'))
                depth += c == 'q' ? 1 : -1;
        }
        if (depth <= 0 || end == content.size()) at.push_back(end);
        line = end;
    }
    return at;
}

content_split split_against(std::string_view content, std::string_view other, size_t min_shared) {
    return split_against(content, part_boundaries(content), other, min_shared);
}

content_split split_against(std::string_view content, const std::vector<size_t>& at, std::string_view other,
                            size_t min_shared) {
    const size_t n = content.size();
    const size_t same_start = static_cast<size_t>(
        std::mismatch(content.begin(), content.end(), other.begin(), other.end()).first - content.begin());
    const size_t same_end = static_cast<size_t>(
        std::mismatch(content.rbegin(), content.rend(), other.rbegin(), other.rend()).first -
        content.rbegin());
    // Up to the same point, both contents pass the same boundaries; the ends of
    // whole contents are at depth 0, so a boundary counted from the end is one in both.
    content_split s;
    auto first_past = std::upper_bound(at.begin(), at.end(), same_start);
    s.start_end = *std::prev(first_past);
    if (s.start_end < min_shared) s.start_end = 0;
    auto end_at = std::lower_bound(at.begin(), at.end(), std::max(n - same_end, s.start_end));
    s.end_start = end_at == at.end() ? n : *end_at;
    if (n - s.end_start < min_shared) s.end_start = n;
    return s;
}

content_store::part content_store::stream_for(std::string_view text) {
    auto [it, added] = streams_.emplace(std::string(text), 0);
    if (added) {
        it->second = out_.new_number();
        out_.put_stream(it->second, "", it->first);
    }
    return {it->second, it->first};
}

std::vector<content_store::part> content_store::add(std::string content) {
    // A shared part costs a stream once and a reference on every page using it.
    const size_t min_shared = 128;
    std::vector<part> parts;
    content_split best{0, content.size()};
    auto known = streams_.find(content);
    if (known != streams_.end()) parts.push_back({known->second, known->first});
    std::vector<size_t> at; // computed once, for the first page it is compared with
    for (const page& other : recent_) {
        if (!parts.empty()) break;
        if (other.content == content) {
            parts = other.parts;
            break;
        }
        if (at.empty()) at = part_boundaries(content);
        content_split s = split_against(content, at, other.content, min_shared);
        if (s.start_end + (content.size() - s.end_start) > best.start_end + (content.size() - best.end_start))
            best = s;
    }
    if (parts.empty()) {
        std::string_view all(content);
        if (best.start_end > 0) parts.push_back(stream_for(all.substr(0, best.start_end)));
        if (best.end_start > best.start_end || parts.empty())
            parts.push_back(stream_for(all.substr(best.start_end, best.end_start - best.start_end)));
        if (best.end_start < content.size()) parts.push_back(stream_for(all.substr(best.end_start)));
    }
    recent_.push_front({std::move(content), parts});
    if (recent_.size() > 2) recent_.pop_back(); // fronts and backs alternate
    return parts;
}

} // namespace pdf_detail
