// What the PDF library holds once it has parsed an object of an object
// stream, read token by token as its parser takes them: the objects it
// makes, the map nodes of dictionaries (keys, a name or one it makes up,
// taken in turn from what the dictionary lists, two integers and R making
// one reference), the entries its cache gets for objects first referred to,
// the warnings it records; and while it parses, every token's object
// besides.
#pragma once

#include "foundation/pdf/flat_pair_set.h"
#include "foundation/pdf/structure_account.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pdf_detail {

class object_reading {
public:
    explicit object_reading(account& costs) : costs_(costs) {}

    // Reads the object at `at` of the `size` bytes at `data` (an object
    // stream's, decoded); false once what is held, with `extra` held
    // meanwhile, passes the budget, or what is read passes the bytes left.
    bool read(const char* data, std::size_t size, std::size_t at, std::uint64_t extra);

private:
    enum class kind : unsigned char { integer, name, other };
    struct element {
        std::uint64_t steady;
        kind what;
        long long number; // an integer's value, a name's hash
    };
    // A container being read: its last two elements wait, as a reference
    // may take them; those before are taken in as the library takes them.
    // Its keys: a few looked through in turn, more in a set.
    struct frame {
        bool dict = false;
        bool expecting_key = true;
        std::uint64_t steady = container_cost;
        element tail[2] = {};
        int pending = 0;
        std::vector<long long> few_keys;
        flat_pair_set keys;
    };

    frame& open(bool dict);
    void push(frame& f, const element& e);
    void take(frame& f, const element& e);
    void key(frame& f, long long hash);
    std::uint64_t close(frame& f);

    account& costs_;
    // frames [0, depth_) are open; those past it kept for their room
    std::vector<frame> stack_;
    std::size_t depth_ = 0;
    flat_pair_set referenced_;
    std::uint64_t full_ = 0, warnings_ = 0, steady_ = 0;
    long long made_up_ = 0;
};

} // namespace pdf_detail
