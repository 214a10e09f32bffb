#include "foundation/pdf/xref_listing.h"

#include <algorithm>

namespace pdf_detail {

namespace {

// Object numbers are never negative here: an entry at an offset keeps the
// number in bits 32 to 62 of its key and the generation below; an entry in
// an object stream (of generation 0) and a freed number keep the number
// below, bit 63 set and bit 62 telling them apart. No key is `empty`.
std::uint64_t offset_key(int object, int generation) {
    return (static_cast<std::uint64_t>(object) << 32) | static_cast<std::uint32_t>(generation);
}
std::uint64_t stream_key(int object) { return (3ull << 62) | static_cast<std::uint32_t>(object); }
std::uint64_t freed_key(int object) { return (1ull << 63) | static_cast<std::uint32_t>(object); }

// The slot a key starts its search at: the top bits of its product with
// an odd constant, which every bit of the key reaches.
std::size_t spread(std::uint64_t key, std::size_t mask) {
    const std::uint64_t mixed = key * 0x9e3779b97f4a7c15ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 32)) & mask;
}

} // namespace

const xref_listing::slot* xref_listing::lookup(std::uint64_t key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(key, mask);; at = (at + 1) & mask) {
        if (slots_[at].key == key) return &slots_[at];
        if (slots_[at].key == empty) return nullptr;
    }
}

void xref_listing::insert(std::uint64_t key, long long field) {
    if ((used_ + 1) * 10 > slots_.size() * 7) { // kept under 70 % full
        std::vector<slot> old(slots_.empty() ? 1024 : slots_.size() * 2, slot{empty, 0});
        old.swap(slots_);
        used_ = 0;
        for (const slot& s : old)
            if (s.key != empty) insert(s.key, s.field);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = spread(key, mask);
    while (slots_[at].key != empty) at = (at + 1) & mask;
    slots_[at] = {key, field};
    ++used_;
}

xref_listing::first_listing* xref_listing::first(int object, bool room) {
    if (object < 0) return nullptr;
    const auto at = static_cast<std::size_t>(object);
    if (at < firsts_.size()) return &firsts_[at];
    // grown only while the numbers stay near the count listed, so that one
    // number far off costs no more than its own entry
    if (!room || at >= 4 * (listed_ + 1024)) return nullptr;
    // room set aside ahead, but only the numbers up to this one made: a
    // section listing its numbers in order writes each slot once
    if (at >= firsts_.capacity())
        firsts_.reserve(std::max(at + 1, std::min(2 * firsts_.capacity(), 4 * (listed_ + 1024))));
    firsts_.resize(at + 1, first_listing{});
    return &firsts_[at];
}

const xref_listing::entry* xref_listing::find(int object, int generation) {
    if (object < 0) return nullptr; // never listed
    const first_listing* f = first(object, false);
    if (f && f->type == 1 && f->generation == static_cast<std::uint32_t>(generation)) {
        found_ = {1, f->field};
        return &found_;
    }
    if (const slot* s = lookup(offset_key(object, generation))) {
        found_ = {1, s->field};
        return &found_;
    }
    if (generation != 0) return nullptr;
    if (f && f->type == 2) {
        found_ = {2, f->field};
        return &found_;
    }
    if (const slot* s = lookup(stream_key(object))) {
        found_ = {2, s->field};
        return &found_;
    }
    return nullptr;
}

bool xref_listing::freed(int object) const {
    if (object < 0) return false;
    if (static_cast<std::size_t>(object) < firsts_.size() && firsts_[static_cast<std::size_t>(object)].freed)
        return true;
    return lookup(freed_key(object)) != nullptr;
}

void xref_listing::add(int object, int generation, entry e) {
    ++listed_;
    first_listing* f = first(object, true);
    if (f && f->type == 0) {
        *f = {e.field, static_cast<std::uint32_t>(generation), static_cast<unsigned char>(e.type), f->freed};
        return;
    }
    insert(e.type == 2 ? stream_key(object) : offset_key(object, generation), e.field);
}

void xref_listing::free(int object) {
    ++listed_;
    if (first_listing* f = first(object, true)) {
        f->freed = true;
        return;
    }
    insert(freed_key(object), 0);
}

} // namespace pdf_detail
