/*
 * Follows, token by token, what the library's parser holds while and after it parses one object of
 * an object stream, charging it to the account. read takes each token from read_object_token,
 * charges the bytes it covers, and keeps a stack of frames for open arrays and dictionaries.
 * Elements enter a frame through push, which keeps the last two waiting in case an R makes them a
 * reference; older ones go to take, which pairs dictionary keys with values and checks keys for
 * duplicates through key. close takes in what still waits. `full_` is what is held during the
 * parse and `steady_` what stays after it; the budget is checked after every token.
 */
#include "foundation/pdf/object_reading.h"

#include "foundation/pdf/object_tokens.h"

#include <algorithm>
#include <climits>

namespace pdf_detail {

namespace {

// An integer token's value as the parser keeps it, held at the ends of
// 64 bits: only whether it passes an int matters here.
long long integer(const char* text, std::size_t size) {
    long long n = 0;
    std::size_t p = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const bool negative = text[0] == '-';
    for (; p < size; ++p) {
        if (text[p] < '0' || text[p] > '9') break;
        // The bound stops before `n * 10 + 9` could overflow: a 25-digit integer returns
        // LLONG_MAX, enough to fail the int check.
        if (n > (LLONG_MAX - 9) / 10) return negative ? LLONG_MIN : LLONG_MAX;
        n = n * 10 + (text[p] - '0');
    }
    return negative ? -n : n;
}

} // namespace

// `referenced_` and `made_up_` are not reset here, so a reference first met in an earlier object
// costs less in a later one, and made-up keys stay distinct.
bool object_reading::read(const char* data, std::size_t size, std::size_t at, std::uint64_t extra) {
    depth_ = 0;
    full_ = 0;
    warnings_ = 0;
    steady_ = 0;
    int bad_count = 0, good_count = 0;
    for (bool done = false; !done;) {
        const object_token t = read_object_token(data, size, at);
        // `t.end` can be below `at` when `at` lies past the data, since the end token then ends at
        // `size`.
        if (!costs_.read(t.end > at ? t.end - at : 0)) return false;
        at = t.end;
        if (t.warned) ++warnings_;
        bool bad = false, value = false, opens = false, closes = false, eof = false, stop = false;
        element e{null_cost, kind::other, 0};
        switch (t.type) {
        case object_token::eof:
            bad = eof = true;
            break;
        case object_token::array_close:
        case object_token::dict_close:
            // A close counts only when it matches the innermost open container; otherwise it is a
            // bad value.
            if (depth_ > 0 && stack_[depth_ - 1].dict == (t.type == object_token::dict_close)) {
                closes = true;
            } else {
                bad = value = true;
                ++warnings_;
            }
            break;
        case object_token::array_open:
        case object_token::dict_open:
            if (depth_ >= 500) { // too deep: the parser gives up
                bad = true;
                ++warnings_;
                stop = true;
            } else {
                opens = true;
            }
            break;
        case object_token::boolean:
        case object_token::integer:
        case object_token::real:
        case object_token::name:
        case object_token::string:
            value = true;
            e = {value_cost + text_cost(t.value_size), kind::other, 0};
            if (t.type == object_token::integer) {
                e.what = kind::integer;
                e.number = integer(data + t.start, t.end - t.start);
            } else if (t.type == object_token::name) {
                e.what = kind::name;
                e.number = static_cast<long long>(t.name_hash);
            }
            full_ += e.steady;
            break;
        case object_token::null:
            value = true;
            break;
        case object_token::word:
            value = true;
            // Two integers waiting in the current container, followed by R, become one reference.
            if (depth_ > 0 && is_word(t, data, "R") && stack_[depth_ - 1].pending == 2 &&
                stack_[depth_ - 1].tail[0].what == kind::integer &&
                stack_[depth_ - 1].tail[1].what == kind::integer) {
                frame& f = stack_[depth_ - 1];
                const long long number = f.tail[0].number, generation = f.tail[1].number;
                if (number > INT_MAX || number < INT_MIN || generation > INT_MAX || generation < INT_MIN)
                    ++warnings_; // clamped, with a warning
                f.pending = 0;
                // the integers are let go, their slots taken again
                full_ -= f.tail[0].steady + f.tail[1].steady + 2 * slot_cost;
                // With a number of 0 or less, `e` keeps its null cost and nothing enters the
                // reference cache.
                if (number > 0) {
                    const bool first = referenced_.insert(static_cast<std::uint64_t>(number),
                                                          static_cast<std::uint64_t>(generation));
                    e = {first    ? first_reference_cost
                         : f.dict ? reference_cost
                                  : array_reference_cost,
                         kind::other, 0};
                    full_ += e.steady;
                }
            } else if (depth_ == 0 && is_word(t, data, "endobj")) {
                ++warnings_; // an empty object, taken as null
            } else {
                bad = true; // taken as a string
                ++warnings_;
                e = {value_cost + text_cost(t.value_size), kind::other, 0};
                full_ += e.steady;
            }
            break;
        case object_token::bad: // its warning is the tokenizer's
            bad = value = true;
            break;
        default:
            bad = value = true;
            ++warnings_;
            break;
        }
        // The parse stops at the sixth bad token, unless a run of four good tokens comes first and
        // resets the count.
        if (bad) {
            ++bad_count;
            good_count = 0;
        } else if (++good_count > 3) {
            bad_count = 0;
        }
        if (bad_count > 5) { // too many errors: the parser gives up
            ++warnings_;
            stop = true;
        }
        if (stop) {
            done = true;
        } else if (eof) {
            if (depth_ > 0) ++warnings_;
            done = true;
        } else if (opens) {
            open(t.type == object_token::dict_open);
            full_ += container_cost;
        } else if (closes) {
            const std::uint64_t steady = close(stack_[--depth_]);
            if (depth_ == 0) {
                done = true;
                steady_ = steady;
            } else {
                push(stack_[depth_ - 1], {steady, kind::other, 0});
            }
        } else if (depth_ == 0) {
            done = true;
            // A top-level value ends the read on its own; even a null, or an endobj taken as one,
            // costs at least `value_cost`.
            steady_ = std::max(value ? e.steady : null_cost, value_cost); // a null made an object too
        } else if (value) {
            push(stack_[depth_ - 1], e);
        }
        // Both `extra` and the warnings so far are counted with each token, so a long run of
        // warnings can fail the read before the object ends.
        if (!costs_.holds(costs_.held + extra + full_ + warnings_ * costs_.warning_cost)) return false;
    }
    // what is left open when the parser stops stays with the library
    for (std::size_t i = 0; i < depth_; ++i) steady_ += close(stack_[i]);
    // This is the final charge: the stream object plus what stays after the parse.
    return costs_.hold(stream_object_cost + steady_ + warnings_ * costs_.warning_cost);
}

// A frame past `depth_` is reused, and clearing its keys keeps their room.
object_reading::frame& object_reading::open(bool dict) {
    if (depth_ == stack_.size()) stack_.emplace_back();
    frame& f = stack_[depth_++];
    f.dict = dict;
    f.expecting_key = true;
    f.steady = container_cost;
    f.pending = 0;
    f.few_keys.clear();
    f.keys.clear();
    return f;
}

// Every pushed element costs a slot while it is held; once two are waiting, the older one is taken
// in, since an R can only join the last two.
void object_reading::push(frame& f, const element& e) {
    full_ += slot_cost;
    if (f.pending == 2) {
        take(f, f.tail[0]);
        f.tail[0] = f.tail[1];
        f.pending = 1;
    }
    f.tail[f.pending++] = e;
}

// Dictionary elements alternate between key and value. A non-name where a key is due gets a
// made-up key (-1, -2, and so on) and a warning, and is then taken as that key's value.
void object_reading::take(frame& f, const element& e) {
    if (!f.dict) {
        f.steady += e.steady;
        return;
    }
    if (f.expecting_key && e.what == kind::name) {
        key(f, e.number);
        f.expecting_key = false;
        return;
    }
    if (f.expecting_key) { // a key made up for a value without one
        ++warnings_;
        key(f, --made_up_);
    }
    f.steady += e.steady;
    f.expecting_key = true;
}

// The first 16 distinct keys are searched in turn. A key that comes when 16 are already held moves
// them into the set first; after that, only the set is used.
void object_reading::key(frame& f, long long hash) {
    constexpr std::size_t few = 16;
    bool again = false;
    if (f.keys.size() == 0 && f.few_keys.size() < few) {
        again = std::find(f.few_keys.begin(), f.few_keys.end(), hash) != f.few_keys.end();
        if (!again) f.few_keys.push_back(hash);
    } else {
        if (f.keys.size() == 0)
            for (long long k : f.few_keys) f.keys.insert(static_cast<std::uint64_t>(k), 0);
        again = !f.keys.insert(static_cast<std::uint64_t>(hash), 0);
    }
    if (again) ++warnings_; // the last of a duplicated key counts
    // Each key, even a duplicated one, stays as a map node.
    f.steady += key_cost;
    full_ += key_cost + key_set_cost;
}

// Elements still waiting when the container ends are taken in order.
std::uint64_t object_reading::close(frame& f) {
    for (int i = 0; i < f.pending; ++i) take(f, f.tail[i]);
    f.pending = 0;
    if (f.dict && !f.expecting_key) { // a key without a value: null
        ++warnings_;
        f.steady += null_cost;
    }
    return f.steady;
}

} // namespace pdf_detail
