// The cross-reference entries read so far, as the PDF library keeps them
// while it reads a file's sections: the first listing of an object (of a
// generation) wins, and none comes after a free entry for its number. A
// section can list millions of objects in a few bytes, so they are held
// flat, far less than the library's own table that the budget is counted
// against: the first listing of each number in an array indexed by it while
// the numbers stay within a few times the count listed (some 16 bytes a
// number, read in order as sections list them), the rest in a hash table
// (some 25 bytes an entry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pdf_detail {

class xref_listing {
public:
    struct entry {
        int type;        // 1: at an offset, 2: in an object stream
        long long field; // the offset, or the object stream's number
    };

    // nullptr where nothing lists `object` of `generation`; else valid
    // until the next call.
    const entry* find(int object, int generation);
    bool freed(int object) const;
    // Each once, where find and freed say nothing yet.
    void add(int object, int generation, entry e);
    void free(int object);

private:
    // 16 bytes: the kind of listing is in the key, the offset or number beside it
    struct slot {
        std::uint64_t key;
        long long field;
    };
    // A number's first listing: its kind (0 none yet), its generation, and
    // whether the number was freed.
    struct first_listing {
        long long field;
        std::uint32_t generation;
        unsigned char type;
        bool freed;
    };
    static constexpr std::uint64_t empty = ~0ull;
    const slot* lookup(std::uint64_t key) const;
    void insert(std::uint64_t key, long long field);
    // The first listing of `object` when the array holds it, making room when asked.
    first_listing* first(int object, bool room);

    std::vector<first_listing> firsts_;
    std::size_t listed_ = 0; // listings added, the hash table's with the array's
    std::vector<slot> slots_;
    std::size_t used_ = 0;
    entry found_{}; // what find last found
};

} // namespace pdf_detail
