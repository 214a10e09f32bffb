// What reading a file's cross-reference and object streams costs, counted
// as the check before the PDF library opens the file goes: the budgets, what
// is spent of them, and what the library holds for each thing it reads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace pdf_detail {

// What the streams read so far cost: bytes left to decode and read, and what
// the library holds of them; the most held at once, and the budget a
// refusal for cost went past.
struct account {
    std::uint64_t bytes_budget;
    std::uint64_t memory_budget;
    std::uint64_t warning_cost; // of a warning naming this file
    std::uint64_t bytes_left = bytes_budget;
    std::uint64_t held = 0;
    std::uint64_t peak = 0;
    std::uint64_t past = 0;

    bool hold(std::uint64_t n) {
        held += n;
        return holds(held);
    }
    // Whether `at_once` (what is held, and what is held meanwhile) fits.
    bool holds(std::uint64_t at_once) {
        peak = std::max(peak, at_once);
        return at_once <= memory_budget || over(memory_budget);
    }
    bool read(std::uint64_t n) {
        if (n > bytes_left) return over(bytes_budget);
        bytes_left -= n;
        return true;
    }
    bool over(std::uint64_t budget) {
        past = budget;
        return false;
    }
};

// What the library (qpdf 11.3) holds, in bytes, measured as the growth of a
// child's peak resident size as it opens and reads files of a hundred
// thousand to a million of each, with a margin for a vector's growth: an
// entry of its cross-reference table; a parsed number, name, string or
// boolean; an array or dictionary; a null; the first reference to an object
// (an entry of its object cache) and any further one (in a dictionary, in an
// array); a dictionary key (its map node); an object of an object stream (its
// cache entry, its object at least a number's); each pair of an object
// stream's header while read; a warning it records, besides three copies of
// the file's name. While a container is parsed, each element also takes a
// slot of its list, and each key a node of the set of names it is checked
// against.
constexpr std::uint64_t xref_entry_cost = 112;
constexpr std::uint64_t value_cost = 320;
constexpr std::uint64_t container_cost = 384;
constexpr std::uint64_t null_cost = 48;
constexpr std::uint64_t first_reference_cost = 352;
constexpr std::uint64_t reference_cost = 16;
constexpr std::uint64_t array_reference_cost = 72;
constexpr std::uint64_t key_cost = 112;
constexpr std::uint64_t stream_object_cost = 352;
constexpr std::uint64_t header_pair_cost = 48;
constexpr std::uint64_t slot_cost = 32;
constexpr std::uint64_t key_set_cost = 80;
constexpr std::uint64_t warning_base_cost = 384;

// Text past what a string keeps in place costs two blocks of the heap (the
// object's copy, and the token's while it is read).
inline std::uint64_t text_cost(std::size_t size) {
    return size > 15 ? 2 * (static_cast<std::uint64_t>(size) + 16) : 0;
}

} // namespace pdf_detail
