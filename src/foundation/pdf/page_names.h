// The names content looks up in a page's resources, for the copier of input
// objects (pdf_writer). The glyphs of a Type 3 font without resources draw
// with the resources of the page they are used on, and so does content
// without resources they draw; whatever reaches them depends on what some of
// the page's names resolve to. This reads the names such content uses, each
// stream once per job whoever uses it, and gives for a set of names a key
// for what they draw on a page: each name is resolved once per page
// resources object (pages that share one, or write one alike, share the
// work), and the names what it resolves to uses are followed in turn as a
// worklist, so the work grows with the objects and names reached, never with
// the paths through them.
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/QPDFObjectHandle.hh>

#include "foundation/pdf/copier_work.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QPDF;

namespace pdf_detail {

class page_names {
public:
    // A name as content looks it up: ("/XObject", "/Im1"), interned.
    using name = std::uint32_t;
    // A set of names, interned: its members sorted by number, without repeats.
    using set = std::uint32_t;
    // All of a page's names, which content that cannot be read may use; a
    // set holding it holds nothing else.
    static constexpr name every_name = 0;
    static constexpr set no_names = 0, all_names = 1;

    page_names();
    page_names(const page_names&) = delete;
    page_names& operator=(const page_names&) = delete;

    name intern(const std::string& category, const std::string& key);
    const std::pair<std::string, std::string>& text(name n) const { return texts_[n]; }
    // The set of `names`, in any order and with repeats.
    set intern_set(std::vector<name> names);
    // The union of `sets`; each distinct union is worked out once, so that
    // objects reaching the same sets cost no more than their number.
    set join(std::vector<set> sets);
    const std::vector<name>& members(set s) const { return sets_[s]; }

    // The names content stream `stream` looks up; all_names when it cannot be
    // read: its filters cannot be decoded or set up, or not within
    // decoder_budget, it decodes to more than
    // content_budget or past what is left of job_budget, or it holds a token
    // that would hide a name. Read once per job. Throws std::bad_alloc,
    // nothing else of the library's.
    set in_content(QPDFObjectHandle stream);
    // The names decoded content `data` looks up; all_names when it cannot
    // be read. Throws std::bad_alloc, nothing else.
    set in_data(std::string_view data);
    // Decoded content past this is not read: enough for any real glyph or
    // form, and a bound on what a damaged or hostile one costs.
    static constexpr std::size_t content_budget = 16u << 20;
    // Nor past this, read for a whole job: a few small streams whose filters
    // are nested unpack to far more than content_budget each.
    static constexpr std::size_t job_budget = 4 * content_budget;
    // The warnings the PDF library recorded for `input` because in_content
    // stopped decoding at its limits: the file is not damaged by them.
    std::size_t own_warnings(const QPDF* input) const;

    // The resources of the page being imported: a dictionary, or anything
    // else for none.
    void set_page(QPDFObjectHandle resources);
    QPDFObjectHandle page_resources() const { return resources_; }
    // What name `n` resolves to in the page's resources (null when absent).
    QPDFObjectHandle lookup(name n);
    // The names a value uses (its references followed), as the copier
    // works them out.
    using names_of_value = std::function<set(QPDFObjectHandle)>;
    // A key for what the names of `s` draw on the page: the same for two
    // pages exactly when every name of `s`, and every name that what they
    // resolve to uses in turn, resolves alike (an indirect object by object,
    // a direct value by what it holds). every_name stands for all the
    // page's names.
    // Pages that bind the names reached alike share the key and the work,
    // whatever else their resources hold, in those categories or others: a
    // page is matched against the pages walked before, a category at a
    // time: one that holds what the walked page's held costs one look-up,
    // one that differs only the names the walk looked up in it.
    std::uint32_t key(set s, const names_of_value& names_of);
    // The sets of one category each that `s` is made of, in the order of
    // their categories' names.
    const std::vector<set>& by_category(set s);
    // An id for what `value` is: an indirect object by object, a direct
    // value by what it holds.
    std::uint32_t identity_of(QPDFObjectHandle value) { return value_id(value); }

    copier_work& work() { return work_; }
    const copier_work& work() const { return work_; }

private:
    // What names resolve to in one page resources object.
    // Of the categories of resources (a bit each; the last for anything
    // else of the resources), those that a walk looked names up in.
    using categories_mask = std::uint8_t;
    struct reach {
        std::uint32_t id;
        categories_mask looked_up;
    };
    struct resolved {
        QPDFObjectHandle resources;
        // By name, and by set of names (see drawn): an id for what it
        // resolves to, with everything reached through the names that uses
        // in turn, and the categories that took.
        std::unordered_map<std::uint64_t, reach> drawn;
    };
    // A walk of a set's names on one page, and what the page's categories
    // it looked names up in held then. Another page whose categories hold
    // the same, or bind the names the walk looked up in them alike, draws
    // the same.
    struct walked {
        reach r;
        resolved* page;
        std::uint32_t held[8];
        // By category: the names looked up in it (by_category of reached),
        // worked out when a page's category first differs.
        std::vector<set> parts;
        bool parts_known = false;
    };
    // A page resources object, direct or not, by what it holds (pages that
    // each have or write the same one share it), none as {}.
    using identity = std::pair<std::pair<const QPDF*, QPDFObjGen>, std::uint32_t>;
    resolved& current();
    std::uint32_t resources_identity();
    reach drawn(resolved& page, std::uint64_t start, const names_of_value& names_of);
    categories_mask category_of(name n) const;
    // What category `c` (a bit of categories_mask) of the page's resources
    // holds, by id.
    std::uint32_t category_id(unsigned c);
    // Set `s` and what the categories of `mask` hold on the page, as text.
    void bound_key(std::string& out, set s, categories_mask mask);
    // Whether the page draws set `s` as the walk `w` found.
    bool draws_as(walked& w, set s, const names_of_value& names_of);
    // The names a walk from `s` looked up on `page`; all_names when it
    // looked up every one.
    set reached(resolved& page, set s, const names_of_value& names_of);
    // Walks of names and sets on other pages, by node, categories looked up
    // in and what those held (node_key).
    bool drawn_before(resolved& page, std::uint64_t key);
    void node_key(std::string& out, std::uint64_t key, categories_mask mask);
    // An id for what the names of `part`, all of one category, resolve to
    // in `resources`, whose category holds `held`.
    std::uint32_t resolved_alike(set part, QPDFObjectHandle resources, std::uint32_t held);
    std::uint32_t id_of(const std::string& text);
    std::uint32_t value_id(QPDFObjectHandle value);
    std::vector<name> all_of(QPDFObjectHandle resources);
    set read_content(QPDFObjectHandle stream);

    std::deque<std::pair<std::string, std::string>> texts_;
    std::unordered_map<std::string, name> name_index_; // by category, a space and key
    std::string interned_;                             // the text of the name being interned
    std::deque<std::vector<name>> sets_;
    std::map<std::vector<name>, set> set_index_;
    std::map<std::vector<set>, set> joins_;
    std::map<std::pair<const QPDF*, QPDFObjGen>, set> content_; // by stream
    std::map<const QPDF*, std::size_t> own_warnings_;

    QPDFObjectHandle resources_;
    resolved* page_ = nullptr; // resources_'s, once asked for
    std::map<identity, resolved> pages_;
    // The page's categories by what they hold (valid where the bit of
    // category_ids_known_ is set), for category_id.
    std::uint32_t category_ids_[8] = {};
    categories_mask category_ids_known_ = 0;
    // Keys by set, categories looked up and what they hold; for each set
    // the categories its walks looked up in.
    std::unordered_map<std::string, std::uint32_t> bound_;
    std::unordered_map<set, std::vector<categories_mask>> masks_;
    // For each set, its walks, the latest matched first; resolved_alike by
    // part and what its category holds.
    std::unordered_map<set, std::vector<walked>> walks_;
    std::unordered_map<std::uint64_t, std::uint32_t> alike_;
    // By set of names of one category and what the category holds: the set
    // of names what they resolve to use.
    std::unordered_map<std::uint64_t, set> leads_;
    std::unordered_map<std::uint64_t, std::vector<categories_mask>> node_masks_;
    std::unordered_map<std::string, reach> node_memo_;
    std::string memo_text_;
    std::unordered_map<set, std::vector<set>> by_category_;
    // Values, groups of names resolved together and keys, as texts, by id.
    std::unordered_map<std::string, std::uint32_t> ids_;
    // The ids of direct values met whose text is at least remembered_text
    // long, by the object that holds them (kept alive here, so never
    // reused): one met again is not written out as text again.
    static constexpr std::size_t remembered_text = 4096;
    std::unordered_map<const void*, std::pair<QPDFObjectHandle, std::uint32_t>> direct_ids_;
    // The ids of indirect resources dictionaries by what they hold, by object.
    std::map<std::pair<const QPDF*, QPDFObjGen>, std::uint32_t> resources_ids_;
    copier_work work_;
};

} // namespace pdf_detail
