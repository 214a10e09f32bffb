#include "foundation/pdf/page_names.h"

#include "foundation/pdf/content_names.h"
#include "foundation/pdf/decode_budget.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

namespace pdf_detail {

namespace {

// The categories content looks names up in.
const char* const categories[] = {"/ColorSpace", "/ExtGState", "/Font",   "/Pattern",
                                  "/Properties", "/Shading",   "/XObject"};

// Takes decoded data up to `limit` bytes; past it, stops the decoder.
class budget_sink : public Pipeline {
public:
    budget_sink(std::string& to, size_t limit, QPDF* owner)
        : Pipeline("content names", nullptr), to_(to), limit_(limit), owner_(owner) {}
    void write(unsigned char const* data, size_t len) override {
        if (!stopped && len > limit_ - to_.size()) {
            stopped = true;
            warnings_at_stop = owner_ ? owner_->numWarnings() : 0;
        }
        if (stopped) throw std::length_error("content too large to read for its names");
        try {
            to_.append(reinterpret_cast<const char*>(data), len);
        } catch (const std::bad_alloc&) {
            out_of_memory = true; // the library takes it for bad data
            throw;
        }
    }
    void finish() override {}

    bool stopped = false, out_of_memory = false;
    size_t warnings_at_stop = 0; // of the owner, when it stopped

private:
    std::string& to_;
    size_t limit_;
    QPDF* owner_;
};

void append_u32(std::string& out, std::uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void append_u64(std::string& out, std::uint64_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A node of the walk of names: a name as itself, a set of names as this
// added to its number.
constexpr std::uint64_t set_node = std::uint64_t{1} << 32;

} // namespace

page_names::page_names() {
    id_of("-");      // 0, which no resources object is known by
    intern("*", ""); // every_name
    sets_.emplace_back();
    set_index_.emplace(std::vector<name>{}, no_names);
    sets_.push_back({every_name});
    set_index_.emplace(std::vector<name>{every_name}, all_names);
}

page_names::name page_names::intern(const std::string& category, const std::string& key) {
    // Content may name thousands of resources: known by one hashed text.
    (((interned_ = category) += ' ') += key);
    auto [it, added] = name_index_.try_emplace(interned_, static_cast<name>(texts_.size()));
    if (added) texts_.emplace_back(category, key);
    return it->second;
}

page_names::set page_names::intern_set(std::vector<name> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (!names.empty() && names.front() == every_name) return all_names; // nothing adds to all of them
    auto [it, added] = set_index_.emplace(std::move(names), static_cast<set>(sets_.size()));
    if (added) sets_.push_back(it->first);
    return it->second;
}

page_names::set page_names::join(std::vector<set> sets) {
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    if (!sets.empty() && sets.front() == no_names) sets.erase(sets.begin());
    if (sets.empty()) return no_names;
    if (sets.size() == 1 || sets.front() == all_names) return sets.front();
    if (auto known = joins_.find(sets); known != joins_.end()) return known->second;
    std::vector<name> all;
    for (set s : sets) all.insert(all.end(), sets_[s].begin(), sets_[s].end());
    const set made = intern_set(std::move(all));
    joins_.emplace(std::move(sets), made);
    return made;
}

// ---- what content names ---------------------------------------------------------------

page_names::set page_names::in_content(QPDFObjectHandle stream) {
    if (!stream.isStream()) return no_names;
    const std::pair<const QPDF*, QPDFObjGen> key{stream.getOwningQPDF(), stream.getObjGen()};
    if (auto known = content_.find(key); known != content_.end()) return known->second;
    const set found = read_content(stream);
    content_.emplace(key, found);
    return found;
}

page_names::set page_names::read_content(QPDFObjectHandle stream) {
    const std::size_t left = job_budget - std::min(job_budget, work_.glyph_bytes_decoded);
    if (left == 0) return all_names;
    QPDF* owner = stream.getOwningQPDF();
    std::string data;
    budget_sink sink(data, std::min(content_budget, left), owner);
    bool read = false;
    try {
        bool decoded = false; // not when a filter is one the library does not decode
        read = decoders_fit(stream) &&
               stream.pipeStreamData(&sink, &decoded, 0, qpdf_dl_generalized, true, false) && decoded;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        read = false; // a filter the library cannot set up: readers may still draw it
    }
    if (sink.out_of_memory) throw std::bad_alloc();
    work_.glyph_bytes_decoded += data.size();
    if (sink.stopped && owner) own_warnings_[owner] += owner->numWarnings() - sink.warnings_at_stop;
    if (!read || sink.stopped) return all_names;
    return in_data(data);
}

page_names::set page_names::in_data(std::string_view data) {
    // Every name starts with a slash: content of plain drawing (an
    // appearance of many megabytes, say) is not tokenized for none.
    if (data.find('/') == std::string_view::npos) return no_names;
    std::vector<name> names;
    bool readable = false;
    try {
        readable = resource_names_in(data, [&](const char* category, const std::string& key) {
            names.push_back(intern(category, key));
        });
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        readable = false;
    }
    if (!readable) return all_names;
    return intern_set(std::move(names));
}

std::size_t page_names::own_warnings(const QPDF* input) const {
    auto it = own_warnings_.find(input);
    return it == own_warnings_.end() ? 0 : it->second;
}

// ---- what names draw on a page ------------------------------------------------------------

void page_names::set_page(QPDFObjectHandle resources) {
    resources_ = resources.isDictionary() ? resources : QPDFObjectHandle();
    page_ = nullptr;
    category_ids_known_ = 0;
}

page_names::resolved& page_names::current() {
    if (page_) return *page_;
    identity id{{nullptr, QPDFObjGen()}, resources_identity()};
    auto [it, added] = pages_.try_emplace(id);
    if (added) it->second.resources = resources_;
    page_ = &it->second;
    return *page_;
}

// The page's resources by what they hold, 0 for none.
std::uint32_t page_names::resources_identity() {
    if (resources_.isIndirect()) {
        // Known by what it holds, as a direct one is: pages that each have
        // an object of their own, all alike, share one resolution. Each
        // object is written out once.
        const std::pair<const QPDF*, QPDFObjGen> object{resources_.getOwningQPDF(), resources_.getObjGen()};
        auto known = resources_ids_.find(object);
        if (known == resources_ids_.end()) {
            std::string text = "D";
            text.append(reinterpret_cast<const char*>(&object.first), sizeof object.first);
            const std::string held = resources_.unparseResolved();
            work_.text_written += held.size();
            known = resources_ids_.emplace(object, id_of(text + held)).first;
        }
        return known->second;
    }
    return resources_.isDictionary() ? value_id(resources_) : 0;
}

page_names::categories_mask page_names::category_of(name n) const {
    if (n == every_name) return static_cast<categories_mask>(~0u);
    const std::string& category = texts_[n].first;
    for (size_t c = 0; c < std::size(categories); ++c)
        if (category == categories[c]) return static_cast<categories_mask>(1u << c);
    return static_cast<categories_mask>(1u << std::size(categories));
}

std::uint32_t page_names::category_id(unsigned c) {
    if (!(category_ids_known_ & (1u << c))) {
        if (c == std::size(categories))
            category_ids_[c] = resources_identity();
        else
            category_ids_[c] = value_id(resources_.isDictionary() ? resources_.getKey(categories[c])
                                                                  : QPDFObjectHandle::newNull());
        category_ids_known_ = static_cast<categories_mask>(category_ids_known_ | (1u << c));
    }
    return category_ids_[c];
}

void page_names::bound_key(std::string& out, set s, categories_mask mask) {
    out.clear();
    append_u32(out, s);
    out += static_cast<char>(mask);
    for (unsigned c = 0; c < 8; ++c)
        if (mask & (1u << c)) append_u32(out, category_id(c));
}

const std::vector<page_names::set>& page_names::by_category(set s) {
    auto [it, added] = by_category_.try_emplace(s);
    if (!added) return it->second;
    std::vector<name> names = sets_[s];
    std::stable_sort(names.begin(), names.end(),
                     [&](name a, name b) { return texts_[a].first < texts_[b].first; });
    std::vector<set> parts;
    for (size_t from = 0; from < names.size();) {
        size_t to = from + 1;
        while (to < names.size() && texts_[names[to]].first == texts_[names[from]].first) ++to;
        parts.push_back(intern_set({names.begin() + static_cast<std::ptrdiff_t>(from),
                                    names.begin() + static_cast<std::ptrdiff_t>(to)}));
        from = to;
    }
    it->second = std::move(parts);
    return it->second;
}

page_names::set page_names::reached(resolved& page, set s, const names_of_value& names_of) {
    // A category at a time: what the names of one category lead to depends
    // only on what that category holds, so a category pages share (one
    // /Font object of thousands of names) is followed once for all of them,
    // and each page costs its categories, not its names.
    set found = s;
    for (;;) {
        if (found == all_names) return all_names;
        std::vector<set> all{found};
        for (set part : by_category(found)) {
            const std::string& in = texts_[sets_[part].front()].first;
            QPDFObjectHandle category =
                page.resources.isDictionary() ? page.resources.getKey(in) : QPDFObjectHandle::newNull();
            const std::uint64_t step = (std::uint64_t{part} << 32) | value_id(category);
            auto leads = leads_.find(step);
            if (leads == leads_.end()) {
                std::vector<set> led;
                for (name n : sets_[part]) {
                    ++work_.names_resolved;
                    QPDFObjectHandle value = category.isDictionary() ? category.getKey(texts_[n].second)
                                                                     : QPDFObjectHandle::newNull();
                    if (!value.isNull()) led.push_back(names_of(value));
                }
                leads = leads_.emplace(step, join(std::move(led))).first;
            }
            all.push_back(leads->second);
        }
        const set more = join(std::move(all));
        if (more == found) return found;
        found = more;
    }
}

std::uint32_t page_names::resolved_alike(set part, QPDFObjectHandle resources, std::uint32_t held) {
    const std::uint64_t memo = (std::uint64_t{part} << 32) | held;
    if (auto known = alike_.find(memo); known != alike_.end()) return known->second;
    const std::string& in = texts_[sets_[part].front()].first;
    QPDFObjectHandle category = resources.isDictionary() ? resources.getKey(in) : QPDFObjectHandle::newNull();
    std::string text = "A";
    append_u32(text, part);
    for (name n : sets_[part]) {
        ++work_.names_resolved;
        append_u32(text, value_id(category.isDictionary() ? category.getKey(texts_[n].second)
                                                          : QPDFObjectHandle::newNull()));
    }
    const std::uint32_t id = id_of(text);
    alike_.emplace(memo, id);
    return id;
}

bool page_names::draws_as(walked& w, set s, const names_of_value& names_of) {
    std::vector<std::pair<std::string_view, unsigned>> differing; // categories held otherwise
    for (unsigned c = 0; c < 8; ++c) {
        if (!(w.r.looked_up & (1u << c)) || category_id(c) == w.held[c]) continue;
        // Anything else of the resources (all of the page's names) is known only as a whole.
        if (c == std::size(categories)) return false;
        differing.emplace_back(categories[c], c);
    }
    if (differing.empty()) return true;
    if (!w.parts_known) {
        const set looked_up = reached(*w.page, s, names_of);
        w.parts = looked_up == all_names ? std::vector<set>{all_names} : by_category(looked_up);
        w.parts_known = true;
    }
    if (!w.parts.empty() && w.parts.front() == all_names) return false;
    for (const auto& [category, c] : differing) {
        for (set part : w.parts) {
            if (texts_[sets_[part].front()].first != category) continue;
            if (resolved_alike(part, resources_, category_id(c)) !=
                resolved_alike(part, w.page->resources, w.held[c]))
                return false;
        }
    }
    return true;
}

QPDFObjectHandle page_names::lookup(name n) {
    if (!resources_.isDictionary() || n == every_name) return QPDFObjectHandle::newNull();
    QPDFObjectHandle category = resources_.getKey(texts_[n].first);
    return category.isDictionary() ? category.getKey(texts_[n].second) : QPDFObjectHandle::newNull();
}

std::uint32_t page_names::id_of(const std::string& text) {
    return ids_.emplace(text, static_cast<std::uint32_t>(ids_.size())).first->second;
}

// An indirect object by object, a direct value by its text (its references
// as numbers), nothing as "-". The id of "-" is 0, made first.
std::uint32_t page_names::value_id(QPDFObjectHandle value) {
    if (value.isNull()) return id_of("-");
    if (!value.isIndirect()) {
        const void* object = value.getObjectPtr();
        if (auto known = direct_ids_.find(object); known != direct_ids_.end()) return known->second.second;
        std::string text = "D";
        const QPDF* owner = value.getOwningQPDF();
        text.append(reinterpret_cast<const char*>(&owner), sizeof owner);
        const std::string held = value.unparse();
        work_.text_written += held.size();
        const std::uint32_t id = id_of(text + held);
        // A small one costs little to write out again, and remembering each
        // page's own would grow the table with the pages.
        if (held.size() >= remembered_text) direct_ids_.emplace(object, std::make_pair(value, id));
        return id;
    }
    std::string text = "R";
    const QPDF* owner = value.getOwningQPDF();
    text.append(reinterpret_cast<const char*>(&owner), sizeof owner);
    append_u32(text, static_cast<std::uint32_t>(value.getObjectID()));
    append_u32(text, static_cast<std::uint32_t>(value.getGeneration()));
    return id_of(text);
}

std::vector<page_names::name> page_names::all_of(QPDFObjectHandle resources) {
    std::vector<name> all;
    if (!resources.isDictionary()) return all;
    for (const char* category : categories) {
        QPDFObjectHandle entries = resources.getKey(category);
        if (!entries.isDictionary()) continue;
        for (auto& [key, value] : entries.ditems()) all.push_back(intern(category, key));
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::uint32_t page_names::key(set s, const names_of_value& names_of) {
    // A page whose categories looked up hold what another's did.
    std::string memo;
    std::vector<categories_mask>& masks = masks_[s];
    for (categories_mask mask : masks) {
        bound_key(memo, s, mask);
        if (auto known = bound_.find(memo); known != bound_.end()) return known->second;
    }
    std::vector<walked>& walks = walks_[s];
    // The few latest: a page whose names reach names no other page's do is
    // walked, not matched against every page before it.
    constexpr size_t tried = 8;
    for (size_t i = 0; i < walks.size() && i < tried; ++i) {
        if (!draws_as(walks[i], s, names_of)) continue;
        std::rotate(walks.begin(), walks.begin() + static_cast<std::ptrdiff_t>(i),
                    walks.begin() + static_cast<std::ptrdiff_t>(i + 1));
        bound_key(memo, s, walks.front().r.looked_up);
        bound_.emplace(std::move(memo), walks.front().r.id);
        return walks.front().r.id;
    }
    resolved& page = current();
    walked w{drawn(page, set_node | s, names_of), &page, {}, {}, false};
    for (unsigned c = 0; c < 8; ++c)
        if (w.r.looked_up & (1u << c)) w.held[c] = category_id(c);
    if (std::find(masks.begin(), masks.end(), w.r.looked_up) == masks.end()) masks.push_back(w.r.looked_up);
    bound_key(memo, s, w.r.looked_up);
    bound_.emplace(std::move(memo), w.r.id);
    walks.insert(walks.begin(), std::move(w));
    if (walks.size() > tried) walks.pop_back();
    return walks.front().r.id;
}

// What `start` (a name, or a set of names as set_node | set) draws on the
// page, with what the names it reaches draw: a depth-first walk, without
// recursion (chains may be long), of the graph in which a name leads to the
// set of names what it resolves to uses, and a set to its names. A set is
// walked once however many names lead to it, each name resolved once.
// Nodes that reach each other (strongly connected, found as Tarjan does) are
// known together: by what each is (a name by what it resolves to) and what
// each leads to, those outside the group by what they draw.
// Whether `key` was worked out on a page whose categories it looked names
// up in held what this page's hold: it is then known here too.
bool page_names::drawn_before(resolved& page, std::uint64_t key) {
    auto masks = node_masks_.find(key);
    if (masks == node_masks_.end()) return false;
    for (categories_mask mask : masks->second) {
        node_key(memo_text_, key, mask);
        if (auto known = node_memo_.find(memo_text_); known != node_memo_.end()) {
            page.drawn.emplace(key, known->second);
            return true;
        }
    }
    return false;
}

void page_names::node_key(std::string& out, std::uint64_t key, categories_mask mask) {
    out.clear();
    append_u64(out, key);
    out += static_cast<char>(mask);
    for (unsigned c = 0; c < 8; ++c)
        if (mask & (1u << c)) append_u32(out, category_id(c));
}

page_names::reach page_names::drawn(resolved& page, std::uint64_t start, const names_of_value& names_of) {
    if (auto known = page.drawn.find(start); known != page.drawn.end()) return known->second;
    if (drawn_before(page, start)) return page.drawn.at(start);
    struct node {
        std::uint64_t key;
        std::uint32_t value;
        std::vector<std::uint64_t> next;
        size_t at, low;
        categories_mask looked_up;
    };
    std::vector<node> nodes;
    std::unordered_map<std::uint64_t, size_t> seen; // in nodes
    std::vector<size_t> stack, frames;
    const auto open = [&](std::uint64_t key) {
        node x{key, 0, {}, 0, nodes.size(), 0};
        set leads_to = no_names;
        if (!(key & set_node)) x.looked_up = category_of(static_cast<name>(key));
        if (key & set_node) {
            // A category at a time: those whose entries pages share are
            // known from another page, whatever the others hold.
            const std::vector<set>& parts = by_category(static_cast<set>(key));
            if (parts.size() > 1)
                for (set part : parts) x.next.push_back(set_node | part);
            else
                for (name n : members(static_cast<set>(key))) x.next.push_back(n);
        } else if (key == every_name) {
            x.value = id_of("*");
            leads_to = intern_set(all_of(page.resources));
        } else {
            ++work_.names_resolved;
            QPDFObjectHandle value = lookup(static_cast<name>(key));
            x.value = value_id(value);
            if (!value.isNull()) leads_to = names_of(value);
        }
        if (leads_to != no_names) x.next.push_back(set_node | leads_to);
        seen.emplace(key, nodes.size());
        stack.push_back(nodes.size());
        frames.push_back(nodes.size());
        nodes.push_back(std::move(x));
    };
    open(start);
    while (!frames.empty()) {
        const size_t f = frames.back();
        if (nodes[f].at < nodes[f].next.size()) {
            const std::uint64_t m = nodes[f].next[nodes[f].at++];
            if (page.drawn.count(m)) continue; // done, in this walk or before
            if (auto met = seen.find(m); met != seen.end())
                nodes[f].low = std::min(nodes[f].low, met->second); // on the stack: the same group
            else if (!drawn_before(page, m))
                open(m);
            continue;
        }
        frames.pop_back();
        if (nodes[f].low == f) {
            size_t from = stack.size();
            while (from > 0 && stack[from - 1] >= f) --from;
            std::vector<size_t> group(stack.begin() + static_cast<std::ptrdiff_t>(from), stack.end());
            std::sort(group.begin(), group.end(),
                      [&](size_t a, size_t b) { return nodes[a].key < nodes[b].key; });
            std::string text = "C";
            categories_mask looked_up = 0;
            for (size_t member : group) {
                const node& x = nodes[member];
                looked_up = static_cast<categories_mask>(looked_up | x.looked_up);
                append_u64(text, x.key);
                append_u32(text, x.value);
                append_u32(text, static_cast<std::uint32_t>(x.next.size()));
                for (std::uint64_t m : x.next) {
                    auto outside = page.drawn.find(m);
                    if (outside != page.drawn.end()) {
                        append_u32(text, outside->second.id);
                        looked_up = static_cast<categories_mask>(looked_up | outside->second.looked_up);
                    } else {
                        append_u32(text, 0xffffffffu); // in the group
                        append_u64(text, m);
                    }
                }
            }
            const reach r{id_of(text), looked_up};
            for (size_t member : group) {
                page.drawn.emplace(nodes[member].key, r);
                std::vector<categories_mask>& masks = node_masks_[nodes[member].key];
                if (std::find(masks.begin(), masks.end(), looked_up) == masks.end())
                    masks.push_back(looked_up);
                node_key(memo_text_, nodes[member].key, looked_up);
                node_memo_.emplace(memo_text_, r);
            }
            stack.resize(from);
        }
        if (!frames.empty()) nodes[frames.back()].low = std::min(nodes[frames.back()].low, nodes[f].low);
    }
    return page.drawn.at(start);
}

} // namespace pdf_detail
