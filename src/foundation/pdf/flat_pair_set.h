// A set of pairs of 64-bit numbers held in one flat table (open addressing,
// at most half full): no node allocated for each pair, as the check before
// the PDF library opens a file meets hundreds of thousands of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pdf_detail {

class flat_pair_set {
public:
    // Adds {a, b}; false when it was there already.
    bool insert(std::uint64_t a, std::uint64_t b);
    // Empties the set, keeping its room.
    void clear();
    std::size_t size() const { return used_; }

private:
    struct slot {
        std::uint64_t a = 0, b = 0;
        bool used = false;
    };
    void grow();

    std::vector<slot> slots_;
    std::size_t used_ = 0;
};

} // namespace pdf_detail
