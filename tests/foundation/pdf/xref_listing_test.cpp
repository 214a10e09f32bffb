// The cross-reference entries the structure check lists as it walks a
// file's sections are found again as listed, whether a number sits among
// its neighbours or far from them, with one generation or several, in an
// object stream or freed.
#include "foundation/pdf/xref_listing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the library keeps: the first listing of an object of a generation, a
// stream entry being of generation 0, none after the number is freed.
struct kept {
    std::map<std::pair<int, int>, long long> at_offset;
    std::map<int, long long> in_stream;
    std::set<int> freed;

    const long long* find(int object, int generation, int& type) const {
        if (auto it = at_offset.find({object, generation}); it != at_offset.end()) {
            type = 1;
            return &it->second;
        }
        if (auto it = in_stream.find(object); generation == 0 && it != in_stream.end()) {
            type = 2;
            return &it->second;
        }
        return nullptr;
    }
};

} // namespace

TEST(xref_listing, entries_are_found_as_listed) {
    pdf_detail::xref_listing listing;
    kept model;
    std::vector<std::pair<int, int>> asked;
    std::uint32_t state = 42;
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    // sections of neighbours, with numbers far off and ones listed again
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t r = next();
        const int object = r % 16 == 0   ? static_cast<int>(next() >> 1)     // far off, up to INT_MAX
                           : r % 16 == 1 ? static_cast<int>(next() % 1000)   // listed again
                                         : i + static_cast<int>(next() % 3); // neighbours
        const int type = static_cast<int>(next() % 5) == 0 ? 0 : static_cast<int>(next() % 2) + 1;
        const int generation = type == 2 ? 0 : next() % 4 == 0 ? static_cast<int>(next() % 3) : 0;
        const long long field = static_cast<long long>(next()) * 7;
        asked.emplace_back(object, generation);
        int listed_type = 0;
        if (listing.find(object, generation) || listing.freed(object)) {
            EXPECT_TRUE(model.find(object, generation, listed_type) || model.freed.count(object));
            continue;
        }
        ASSERT_FALSE(model.find(object, generation, listed_type) || model.freed.count(object))
            << object << " " << generation;
        if (type == 0) {
            listing.free(object);
            model.freed.insert(object);
        } else {
            listing.add(object, generation, {type, field});
            if (type == 1)
                model.at_offset[{object, generation}] = field;
            else
                model.in_stream[object] = field;
        }
    }
    asked.emplace_back(-1, 0);
    asked.emplace_back(INT_MAX, 0);
    for (const auto& [object, generation] : asked) {
        SCOPED_TRACE(std::to_string(object) + " " + std::to_string(generation));
        int type = 0;
        const long long* field = model.find(object, generation, type);
        const pdf_detail::xref_listing::entry* found = listing.find(object, generation);
        ASSERT_EQ(found != nullptr, field != nullptr);
        if (found) {
            EXPECT_EQ(found->type, type);
            EXPECT_EQ(found->field, *field);
        }
        EXPECT_EQ(listing.freed(object), model.freed.count(object) == 1);
    }
    EXPECT_GT(model.freed.size(), 1000u);
    EXPECT_GT(model.in_stream.size(), 1000u);
}
