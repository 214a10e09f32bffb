// What the copier's walk of page names has done in a job. Tests and
// benchmarks count it: the work must grow with what the input holds, never
// with the paths through it.
#pragma once

#include <cstddef>

struct copier_work {
    std::size_t names_resolved = 0;  // names looked up in a page's resources
    std::size_t objects_visited = 0; // objects and direct values searched for the names they use
    // content decoded to find its names (glyphs, forms without resources)
    std::size_t glyph_bytes_decoded = 0;
    // bytes of direct values written out as text to know them by what they hold
    std::size_t text_written = 0;
};
