#include "foundation/pdf/flat_pair_set.h"

#include <algorithm>

namespace pdf_detail {

namespace {

// The slot a pair starts its search at: every bit of both reaches the top
// bits of the products, which are folded down.
std::size_t spread(std::uint64_t a, std::uint64_t b, std::size_t mask) {
    const std::uint64_t mixed =
        a * 0x9e3779b97f4a7c15ull ^ (b + 0x632be59bd9b4e019ull) * 0xc2b2ae3d27d4eb4full;
    return static_cast<std::size_t>(mixed ^ (mixed >> 29) ^ (mixed >> 47)) & mask;
}

} // namespace

bool flat_pair_set::insert(std::uint64_t a, std::uint64_t b) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(a, b, mask);; at = (at + 1) & mask) {
        slot& s = slots_[at];
        if (!s.used) {
            s = {a, b, true};
            ++used_;
            return true;
        }
        if (s.a == a && s.b == b) return false;
    }
}

void flat_pair_set::clear() {
    if (used_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), slot{});
    used_ = 0;
}

void flat_pair_set::grow() {
    std::vector<slot> old(slots_.empty() ? 16 : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const slot& s : old) {
        if (!s.used) continue;
        std::size_t at = spread(s.a, s.b, mask);
        while (slots_[at].used) at = (at + 1) & mask;
        slots_[at] = s;
    }
}

} // namespace pdf_detail
