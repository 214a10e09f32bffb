#include "foundation/pdf/pdf_document.h"

#include "foundation/pdf/content_balance.h"
#include "foundation/pdf/content_store.h"
#include "foundation/pdf/content_writer.h"
#include "foundation/pdf/decode_budget.h"
#include "foundation/pdf/file_source.h"
#include "foundation/pdf/part_drawing.h"
#include "foundation/pdf/pdf_fonts.h"
#include "foundation/pdf/pdf_writer.h"
#include "foundation/pdf/structure_streams.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

using pdf_detail::cmyk;
using pdf_detail::reference;

namespace {

const double a4_width = 595.28, a4_height = 841.89;

std::optional<pdf_rect> read_box(QPDFObjectHandle v) {
    if (!v.isArray() || v.getArrayNItems() != 4) return std::nullopt;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = v.getArrayItem(i);
        if (!item.isNumber()) return std::nullopt;
        n[i] = item.getNumericValue();
        if (!std::isfinite(n[i])) return std::nullopt;
    }
    return pdf_rect{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]), std::max(n[1], n[3])};
}

// The input opened for reading, refused at once when it is not a regular
// file: opening a pipe would wait for a writer, reading a device for ever.
int open_regular_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw pdf_error(pdf_error::other,
                        std::string("The file cannot be opened: ") + std::strerror(error) + ".", path);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw pdf_error(pdf_error::not_regular, "It is a folder, a pipe or a device, not a regular file.",
                        path);
    }
    return fd;
}

bool starts_like_pdf(int fd) {
    char buf[1024];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    static const char sig[] = "%PDF-";
    return n > 0 && std::search(buf, buf + n, sig, sig + 5) != buf + n;
}

// Refuses page trees deeper than the limit before the PDF library walks
// them, as it does, recursively. Iterative; a node met twice (a loop) is
// walked once. Gives the tree's nodes held as objects, its pages among them.
std::vector<QPDFObjGen> check_page_tree_depth(QPDF& q, const std::string& path) {
    std::vector<std::pair<QPDFObjectHandle, int>> todo{{q.getRoot().getKey("/Pages"), 1}};
    std::set<QPDFObjGen> seen;
    std::vector<QPDFObjGen> nodes;
    while (!todo.empty()) {
        auto [node, depth] = todo.back();
        todo.pop_back();
        if (depth > pdf_document::max_page_tree_depth)
            throw pdf_error(pdf_error::too_deep, "The page tree of the PDF document is nested too deeply.",
                            path);
        if (node.isIndirect()) nodes.push_back(node.getObjGen());
        QPDFObjectHandle kids = node.isDictionary() ? node.getKey("/Kids") : QPDFObjectHandle::newNull();
        if (!kids.isArray()) continue;
        for (QPDFObjectHandle& kid : kids.getArrayAsVector())
            if (kid.isDictionary() && (!kid.isIndirect() || seen.insert(kid.getObjGen()).second))
                todo.emplace_back(kid, depth + 1);
    }
    return nodes;
}

const char* const damaged_text = "The PDF document is damaged and cannot be repaired.";

// A valid file may hold more than can be read here: it is not damaged.
std::string needs_memory_text(std::uint64_t budget) {
    std::string text = "The PDF document needs more memory than ";
    text += std::to_string((budget + (1u << 20) - 1) >> 20);
    text += " MB to be read.";
    return text;
}

pdf_error cannot_write(const std::string& why, const std::string& path) {
    return pdf_error(pdf_error::cannot_write, "The file cannot be written: " + why + ".", path);
}

pdf_error too_large(int page) {
    return pdf_error(pdf_error::too_large,
                     "Page " + std::to_string(page) + " has more content than can be imposed.");
}

std::string page_damaged(int page) {
    return "Page " + std::to_string(page) + " of the PDF document is damaged and cannot be read.";
}

// Counts decoded bytes against a budget; keeps them when `keep` is given,
// passes them on when `to` is.
class counting_pipeline : public Pipeline {
public:
    counting_pipeline(unsigned long long budget, std::string* keep = nullptr, Pipeline* to = nullptr)
        : Pipeline("content size", nullptr), left(budget), kept(keep), to_(to) {}
    void write(unsigned char const* data, size_t len) override {
        count += len;
        if (len > left) {
            over = true;
            throw std::length_error("page content too large"); // stops the decoder
        }
        left -= len;
        try {
            if (kept) kept->append(reinterpret_cast<const char*>(data), len);
            if (to_) to_->write(data, len);
        } catch (const std::bad_alloc&) {
            out_of_memory = true; // the PDF library turns every exception into a failed decode
            throw;
        }
    }
    void finish() override {}
    unsigned long long count = 0, left;
    std::string* kept;
    bool over = false, out_of_memory = false;

private:
    Pipeline* to_;
};

// Decodes the page's content streams into `out`, joined, between `before`
// and `after`, each stream once: one listed more than once is kept decoded
// for its repeats. A part for which `apart` gives a text (drawing it as a
// form) is replaced by that text. The decoded bytes of the streams and the
// replacing texts; throws too_large when `out`'s budget runs out and damaged
// when a stream cannot be decoded.
unsigned long long pipe_joined(int page, const std::vector<QPDFObjectHandle>& parts,
                               const std::string& before, const std::string& after, counting_pipeline& out,
                               const std::function<const std::string*(size_t)>& apart = {}) {
    std::map<QPDFObjGen, unsigned long long> to_come; // listings of each stream not yet written
    for (const QPDFObjectHandle& part : parts) ++to_come[part.getObjGen()];
    auto put = [&](const std::string& text) {
        if (text.size() > out.left) throw too_large(page);
        out.writeString(text);
    };
    // Only the streams themselves go through the decoder: the PDF library
    // turns what the pipeline throws into a failed decode, told apart here.
    auto pipe = [&](QPDFObjectHandle part, counting_pipeline& to) {
        if (!pdf_detail::decoders_fit(part)) throw too_large(page);
        const bool ok = part.pipeStreamData(&to, 0, qpdf_dl_generalized, true);
        if (to.out_of_memory) throw std::bad_alloc();
        if (to.over) throw too_large(page);
        if (!ok) throw pdf_error(pdf_error::damaged, page_damaged(page));
    };
    std::map<QPDFObjGen, std::string> decoded;
    unsigned long long bytes = 0;
    put(before);
    for (size_t i = 0; i < parts.size(); ++i) {
        const QPDFObjectHandle& part = parts[i];
        unsigned long long& listings = to_come[part.getObjGen()];
        if (const std::string* instead = apart ? apart(i) : nullptr) {
            bytes += instead->size();
            put(*instead);
            --listings;
            put("\n");
            continue;
        }
        auto kept = decoded.find(part.getObjGen());
        if (kept == decoded.end() && listings > 1) {
            kept = decoded.emplace(part.getObjGen(), std::string()).first;
            counting_pipeline keep(out.left, &kept->second);
            pipe(part, keep);
            // Refused at once when its listings alone go past the limit,
            // rather than after compressing up to it.
            if ((kept->second.size() + 1) * listings > out.left) throw too_large(page);
        }
        if (kept != decoded.end()) {
            bytes += kept->second.size();
            put(kept->second);
        } else {
            const unsigned long long at = out.count;
            pipe(part, out);
            bytes += out.count - at;
        }
        --listings;
        put("\n");
    }
    put(after);
    return bytes;
}

// Compresses what is written to it.
class deflate_pipeline : public Pipeline {
public:
    explicit deflate_pipeline(pdf_detail::deflater& zip) : Pipeline("compressed", nullptr), zip_(zip) {}
    void write(unsigned char const* data, size_t len) override {
        zip_.feed(std::string_view(reinterpret_cast<const char*>(data), len));
    }
    void finish() override {}

private:
    pdf_detail::deflater& zip_;
};

// Reads what passes through it for what it leaves open, and passes it on.
class balance_pipeline : public Pipeline {
public:
    explicit balance_pipeline(Pipeline* to) : Pipeline("balance", nullptr), to_(to) {}
    void write(unsigned char const* data, size_t len) override {
        const size_t skipped = std::min(len, unread);
        unread -= skipped;
        balance.feed(std::string_view(reinterpret_cast<const char*>(data) + skipped, len - skipped));
        if (to_) to_->write(data, len);
    }
    void finish() override {}
    pdf_detail::content_balance balance;
    // Bytes to come that are passed on unread: the copier's own Do of a
    // part's form, which changes nothing and uses a name the content does not.
    size_t unread = 0;

private:
    Pipeline* to_;
};

// A resources dictionary naming only `forms`.
std::string forms_only(const std::vector<std::pair<std::string, int>>& forms) {
    std::string text = "<< /XObject <<";
    for (const auto& [name, number] : forms) text += " " + name + " " + reference(number);
    return text + " >> >>";
}

// The entries of content stream `stream`'s dictionary that its copy drawn
// as a form leaves out: all but those that read its data. Readers of a
// content stream ignore the rest, readers of a form act on some (/OC hides
// it, /Ref and /OPI stand for other content), and the form's own are given.
std::vector<std::string> all_but_filters(QPDFObjectHandle stream) {
    std::vector<std::string> keys;
    for (const std::string& key : stream.getDict().getKeys())
        if (key != "/Filter" && key != "/DecodeParms" && key != "/DL") keys.push_back(key);
    return keys;
}

std::string rect_text(const pdf_rect& r) {
    std::string t = "[";
    for (double v : {r.left, r.bottom, r.right, r.top}) {
        if (t.size() > 1) t += ' ';
        pdf_detail::append_number(t, v);
    }
    return t + "]";
}

// The boxes (by pdf_box number, in the page's own units), rotation and user
// unit of every page of an input, read as it opens. Only the boxes a page has
// are kept, and most pages have one or two of the five and no user unit, so a
// long document's table stays small for the whole job.
class page_table {
public:
    void reserve(size_t pages) {
        pages_.reserve(pages);
        boxes_.reserve(pages);
    }
    void add(const std::array<std::optional<pdf_rect>, 5>& boxes, int rotation, double unit) {
        entry e{static_cast<uint32_t>(boxes_.size()), 0, static_cast<int16_t>(rotation)};
        for (size_t b = 0; b < boxes.size(); ++b)
            if (boxes[b]) {
                e.present = static_cast<uint8_t>(e.present | 1u << b);
                boxes_.push_back(*boxes[b]);
            }
        if (unit != 1) units_.emplace_back(pages_.size(), unit);
        pages_.push_back(e);
    }
    size_t size() const { return pages_.size(); }
    std::optional<pdf_rect> box(size_t page, int b) const {
        const entry& e = pages_[page];
        if (!(e.present >> b & 1u)) return std::nullopt;
        return boxes_[e.first + static_cast<size_t>(__builtin_popcount(e.present & ((1u << b) - 1)))];
    }
    int rotation(size_t page) const { return pages_[page].rotation; }
    // Points per unit of the page's boxes.
    double unit(size_t page) const {
        auto it = std::lower_bound(units_.begin(), units_.end(), std::make_pair(page, 0.0));
        return it != units_.end() && it->first == page ? it->second : 1;
    }

private:
    struct entry {
        uint32_t first;   // in boxes_
        uint8_t present;  // bit b: has box b
        int16_t rotation; // 0, 90, 180 or 270
    };
    std::vector<entry> pages_;
    std::vector<pdf_rect> boxes_;
    std::vector<std::pair<size_t, double>> units_; // by page, for pages with one other than 1
};

pdf_rect scaled(const pdf_rect& r, double unit) {
    return unit == 1 ? r : pdf_rect{r.left * unit, r.bottom * unit, r.right * unit, r.top * unit};
}

// The page's /UserUnit (not inherited) as it is written into the form's
// matrix, so that what is measured is what is placed; 1 when it has none or
// one outside what the layer honours.
double user_unit(QPDFObjectHandle page) {
    QPDFObjectHandle value = page.getKey("/UserUnit");
    if (!value.isNumber()) return 1;
    const double unit = value.getNumericValue();
    if (!(unit >= pdf_document::min_user_unit && unit <= pdf_document::max_user_unit)) return 1;
    std::string written;
    pdf_detail::append_factor(written, unit);
    double exact = 1;
    std::from_chars(written.data(), written.data() + written.size(), exact);
    return exact;
}

// A box that is written as a width or height of 0: lengths are written to
// four decimals, and a page of no size is a file that readers refuse.
bool writes_as_zero(const std::optional<pdf_rect>& box) {
    return !box || !(box->width() > 0) || !(box->height() > 0) ||
           pdf_detail::format_number(box->width()) == "0" || pdf_detail::format_number(box->height()) == "0";
}

const char* const changed_text = "The PDF document changed on disk while it was being imposed.";

struct template_info {
    int number; // of the form in the output; pages drawn alike share one
    pdf_rect box;
    std::string name; // resource name
};

// An annotation's appearance that prints, drawn on its page under `name`.
struct annotation_form {
    std::string name;
    QPDFObjectHandle appearance;
    bool field;             // a form field's widget
    QPDFObjectHandle layer; // the annotation's /OC: null for none
};

// The page being drawn; written into the output document at the next append.
struct output_page {
    double width = a4_width, height = a4_height;
    pdf_detail::content_writer content;
    // Templates drawn on the page and their names there: numbered per page, so
    // that sheets laid out alike have identical content, stored once.
    std::map<pdf_template, std::string> templates;
    std::set<int> fonts;
};

// Documents that exist, so that those still holding files at program exit are
// freed while the PDF library's own statics are whole: qpdf's are made on
// first use, so after our objects, and would otherwise be destroyed first.
struct live_documents {
    std::mutex lock;
    std::set<pdf_document*> all;
};

live_documents& live() {
    static live_documents* made = [] {
        {
            // Destroying a document that read objects builds the statics that
            // every later destruction uses; the handler below comes after them,
            // so it runs before they are destroyed.
            QPDF warm_up;
            warm_up.emptyPDF();
            warm_up.getAllPages();
        }
        auto* documents = new live_documents; // never destroyed: the handler needs it at exit
        std::atexit([] {
            std::lock_guard<std::mutex> hold(live().lock);
            for (pdf_document* doc : live().all) doc->free_pdf();
        });
        return documents;
    }();
    return *made;
}

} // namespace

int pdf_normalise_rotation(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    // Nearest quarter turn (45 counts as 90): /Rotate must be a multiple of 90,
    // and a near miss such as 89.99 from a careless producer means 90.
    double quarters = std::fmod(std::round(degrees / 90.0), 4.0);
    if (quarters < 0) quarters += 4;
    return static_cast<int>(quarters) * 90;
}

struct pdf_document::impl {
    std::unique_ptr<pdf_detail::pdf_writer> out;
    // Objects built before they are written (the fonts, completed at the end).
    std::unique_ptr<QPDF> made;
    std::string out_path;
    bool open = false; // create_new_pdf called and not yet closed

    std::vector<std::unique_ptr<QPDF>> inputs;
    // The files the inputs are read from, to tell when one changes under the job.
    std::vector<std::shared_ptr<pdf_detail::file_source>> sources;
    QPDF* in = nullptr;
    std::vector<QPDF*> placed_inputs; // inputs pages were imported from, in that order
    std::vector<QPDFObjectHandle> in_page_objects;
    page_table in_pages;
    // Its pages, page-tree nodes and catalog, sorted: copies stop at them.
    std::shared_ptr<const std::vector<QPDFObjGen>> in_stops;
    std::unordered_map<int, pdf_template> imported; // input page -> template
    // Warnings of drawing the input's form fields, which tell of no damage.
    size_t field_warnings = 0;
    // The library drew the input's fields into their appearances: it holds
    // each such appearance whole as it decodes it.
    bool fields_drawn = false;

    std::vector<template_info> templates; // handle = index + 1
    std::map<std::pair<pdf_template, int>, pdf_template> turned;
    // Content streams that are the whole content of more than one page of the
    // input `shared_contents_of`, each with the union of those pages' boxes in
    // their units: what one form drawing it for all of them must not clip.
    // Found once per input, at its first import.
    const QPDF* shared_contents_of = nullptr;
    std::map<QPDFObjGen, pdf_rect> shared_contents;
    // Streams listed in the /Contents arrays of more than one page of that
    // input, with the union of those pages' boxes, and whether the stream
    // leaves nothing open or changed for what follows it (0: not read yet,
    // 1: it does, 2: it leaves nothing, 3: only what ends with the page, so
    // that it may be drawn apart where nothing follows it), read once with
    // what else it holds that decides where it may be drawn apart.
    struct shared_part {
        pdf_rect reach;
        std::string name; // its form's name in the pages' resources, but for underscores added
        int whole = 0;
        bool pattern = false;  // it paints with a pattern
        bool text = false;     // it shows text outside q ... Q
        std::size_t marks = 0; // content_balance::part_marks of its content
    };
    std::map<QPDFObjGen, shared_part> shared_parts;
    // For page resources (by the library's object, kept alive beside it),
    // the underscores a name given to a part's form must have at least to be
    // none that content drawing with them looks up; none when it cannot be
    // read. Worked out once per resources of the input.
    std::unordered_map<const QPDFObject*, std::pair<QPDFObjectHandle, std::optional<std::size_t>>>
        marks_drawn_with;
    std::optional<std::size_t> part_marks_drawn_with(QPDFObjectHandle resources);
    // The forms of such parts, by input and stream, and what each is written
    // with at the end: its box holds the box of each page that draws it, in
    // the matrix in force there.
    struct part_form {
        QPDFObjectHandle part;
        pdf_rect box;
        bool dropped = false; // only a page that failed drew it
    };
    std::map<std::pair<const QPDF*, QPDFObjGen>, int> part_form_numbers;
    std::map<int, part_form> part_forms;
    // Page resources with the forms of shared parts added, as an object: by
    // the resources' text and the forms.
    std::unordered_map<std::string, std::string> resources_with_parts;
    // Forms holding such a stream as stored, by stream and the entries it is
    // drawn with (resources, group): one for the pages that draw it alike.
    std::map<std::tuple<const QPDF*, QPDFObjGen, std::string>, int> content_forms;
    // The forms of pages showing such a stream, by their entries and content:
    // pages whose forms come out alike share one.
    std::unordered_map<std::string, int> page_forms;
    // Appearances of the current input's annotations, written: by stream, and
    // whether a field's.
    // One without resources, drawn with the page's, is known too by the key
    // of what the names it uses draw on the page (out->page_key); one with
    // resources by any_page.
    static constexpr std::uint32_t any_page = 0xffffffffu;
    std::map<std::tuple<QPDFObjGen, bool, std::uint32_t>, int> appearances;
    // What such an appearance, read once, looks up in the page's resources.
    std::map<std::pair<QPDFObjGen, bool>, pdf_detail::page_names::set> appearance_uses;
    // Its content as a form without resources, written once it is drawn
    // otherwise on a page than on those before (0 until then); whether it
    // can be (the names it uses can be read, its box is a rectangle); the
    // XObject names it uses.
    struct appearance_body {
        int number = 0;
        bool drawable = false;
        std::vector<std::string> xobjects;
    };
    std::map<std::pair<QPDFObjGen, bool>, appearance_body> appearance_bodies;
    int appearance_drawing(const annotation_form& form, const appearance_body& body,
                           QPDFObjectHandle resources, std::uint32_t drawn);
    // Forms showing an appearance's copy on its annotation's layer, by copy
    // and layer.
    std::map<std::pair<int, std::uint32_t>, int> layer_forms;
    int on_layer(const annotation_form& form, int appearance);
    // Appearance streams of input `appearances_of` that more than one
    // annotation shows, or one on more than one page: only they are read for
    // the names they use. Found once per input, at its first annotation.
    const QPDF* appearances_of = nullptr;
    std::set<QPDFObjGen> shown_again;
    bool shown_more_than_once(QPDFObjectHandle appearance);

    std::vector<int> kids;                                              // written pages
    std::vector<std::vector<pdf_detail::content_store::part>> finished; // their content streams
    std::optional<output_page> current;
    std::unique_ptr<pdf_detail::content_store> contents;
    // Resource sets of imported pages by their text: a set met twice becomes
    // one object that every later form with it names (0: met once).
    std::unordered_map<std::string, int> resource_sets;
    // Direct resource dictionaries written as objects, by the PDF library's
    // object (its address; the handle beside it keeps it alive): a dictionary
    // of the page tree that many pages inherit is walked and written once.
    std::unordered_map<const QPDFObject*, std::pair<QPDFObjectHandle, int>> resource_objects;
    // The texts of direct resource dictionaries that pages each write, by
    // what they hold (the input and the dictionary as written): pages writing
    // the same one are walked once.
    std::unordered_map<std::string, std::string> direct_resources;
    int color_space = 0;

    // The deflater a page's joined content is compressed by as it is read.
    std::unique_ptr<pdf_detail::deflater> joining_zip;
    pdf_detail::font_set fonts;
    std::map<int, QPDFObjectHandle> font_objects; // fonts drawn with, by font
    int font = -1;
    double font_size = 0;

    output_page* page() { return open && current ? &*current : nullptr; }
    int page_count() const { return static_cast<int>(finished.size()) + (current ? 1 : 0); }
    const template_info* find_template(pdf_template t) const {
        return t >= 1 && t <= static_cast<int>(templates.size()) ? &templates[static_cast<size_t>(t - 1)]
                                                                 : nullptr;
    }
    pdf_template add_template(int number, const pdf_rect& box) {
        std::string name = "T"; // appended, not "T" + …: GCC 12 warns wrongly of an overlap there
        name += std::to_string(templates.size() + 1);
        templates.push_back({number, box, std::move(name)});
        return static_cast<pdf_template>(templates.size());
    }
    void require_output() const {
        if (!open) throw pdf_error(pdf_error::other, "No output document is open.");
    }
    std::string printing_annotations(QPDFObjectHandle page, int rotation, std::vector<annotation_form>& forms,
                                     std::string& free_name);
    int decoded_copy(int page, const annotation_form& form, unsigned long long& total,
                     QPDFObjectHandle resources);
    void form_stream(int number, int page, QPDFObjectHandle obj, QPDFObjectHandle resources, bool inherited,
                     QPDFObjectHandle group, unsigned long long total, std::string entries);
    void find_shared_contents();
    const pdf_rect* shared_content(QPDFObjectHandle contents);
    int shared_part_form(QPDFObjectHandle part, QPDFObjectHandle resources,
                         const pdf_detail::content_balance& before, bool last, std::size_t marks,
                         std::string& name);
    std::string resources_with(QPDFObjectHandle resources, bool inherited,
                               const std::vector<std::pair<std::string, int>>& forms);
    int shared_content_form(QPDFObjectHandle contents, const pdf_rect& reach, std::string entries,
                            QPDFObjectHandle resources, QPDFObjectHandle group,
                            const std::string& annotations, const std::string& content_name,
                            std::vector<std::pair<std::string, int>> appearance_numbers);
    std::string resources_text(QPDFObjectHandle resources,
                               const std::vector<std::pair<std::string, int>>& annotation_forms, bool shared);
    void finish_page();
    void read_input(const std::string& path);
    void check_inputs_unchanged();
    std::string catalog_entries();
    void write_output();
    std::optional<pdf_rect> page_box_in_units(int page) const; // of a page that exists
};

pdf_document::pdf_document() : d(std::make_unique<impl>()) {
    // What the library cannot tie to a document of its own (a number past an
    // int asked for as one, in a copy of decode parameters) it prints on the
    // console; the layer reports damage itself, so none of it is shown.
    static const bool library_silent = [] {
        const std::shared_ptr<QPDFLogger> log = QPDFLogger::defaultLogger();
        log->setWarn(log->discard());
        log->setError(log->discard());
        return true;
    }();
    (void)library_silent;
    std::lock_guard<std::mutex> hold(live().lock);
    live().all.insert(this);
}

pdf_document::~pdf_document() {
    std::lock_guard<std::mutex> hold(live().lock);
    live().all.erase(this);
}

// ---- a job --------------------------------------------------------------------

void pdf_document::create_new_pdf(const std::string& path) {
    d->font_objects.clear();
    d->fonts.clear();
    d->contents.reset();
    d->out.reset(); // an earlier output not closed: its temporary file goes
    d->out = std::make_unique<pdf_detail::pdf_writer>(path);
    d->made = std::make_unique<QPDF>();
    d->made->emptyPDF();
    d->out_path = path;
    d->open = true;
    d->kids.clear();
    d->finished.clear();
    d->current.reset();
    d->contents = std::make_unique<pdf_detail::content_store>(*d->out);
    d->resource_sets.clear();
    d->templates.clear();
    d->turned.clear();
    d->imported.clear();
    d->placed_inputs.clear();
    d->content_forms.clear();
    d->part_form_numbers.clear();
    d->part_forms.clear();
    d->page_forms.clear();
    d->resources_with_parts.clear();
    d->resource_objects.clear();
    d->direct_resources.clear();
    d->appearances.clear();
    d->appearance_uses.clear();
    d->appearance_bodies.clear();
    d->layer_forms.clear();
    d->appearances_of = nullptr;
    d->font = -1;
    d->color_space = 0;
}

void pdf_document::impl::read_input(const std::string& path) {
    auto source = std::make_shared<pdf_detail::file_source>(open_regular_file(path), path);
    if (!starts_like_pdf(source->descriptor()))
        throw pdf_error(pdf_error::not_pdf, "The file is not a PDF document.", path);
    auto q = std::make_unique<QPDF>();
    q->setSuppressWarnings(true);
    q->setAttemptRecovery(true);
    try {
        // streams the library decodes as it opens the file or reads its objects
        pdf_detail::structure_costs costs;
        if (!pdf_detail::open_within_budget(*q, source, &costs)) {
            if (costs.past == 0) throw pdf_error(pdf_error::damaged, damaged_text, path);
            throw pdf_error(pdf_error::too_costly, needs_memory_text(costs.past), path);
        }
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw pdf_error(pdf_error::encrypted, "The PDF document is protected by a password.", path);
        throw pdf_error(pdf_error::damaged, damaged_text, path);
    }
    std::vector<QPDFObjGen> stops = check_page_tree_depth(*q, path);
    std::vector<QPDFObjectHandle> objects = q->getAllPages();
    if (objects.empty()) {
        if (q->anyWarnings()) throw pdf_error(pdf_error::damaged, damaged_text, path);
        throw pdf_error(pdf_error::no_pages, "The PDF document has no pages.", path);
    }
    // What copies stop at: the pages as the PDF library lists them (it may
    // have mended the tree) and the catalog as well as the tree's nodes.
    for (const QPDFObjectHandle& page : objects) stops.push_back(page.getObjGen());
    if (q->getRoot().isIndirect()) stops.push_back(q->getRoot().getObjGen());
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    page_table info;
    info.reserve(objects.size());
    static const char* const box_keys[5] = {"/ArtBox", "/BleedBox", "/CropBox", "/TrimBox", "/MediaBox"};
    for (size_t i = 0; i < objects.size(); ++i) {
        QPDFPageObjectHelper page(objects[i]);
        std::array<std::optional<pdf_rect>, 5> boxes;
        for (int b = 0; b < 5; ++b) {
            // qpdf inherits exactly the media box, crop box, resources and rotation
            boxes[static_cast<size_t>(b)] = read_box(page.getAttribute(box_keys[b], false));
        }
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        const double unit = user_unit(objects[i]);
        // a page without a media box has no size to measure or place it by
        if (!boxes[box_media])
            throw pdf_error(pdf_error::zero_size, "Page " + std::to_string(i + 1) + " has no page size.",
                            path);
        // written in the page's units as the form's box, measured in points
        if (writes_as_zero(boxes[box_media]) || writes_as_zero(scaled(*boxes[box_media], unit)))
            throw pdf_error(pdf_error::zero_size,
                            "Page " + std::to_string(i + 1) + " has a width or height of zero.", path);
        info.add(boxes, rotate.isNumber() ? pdf_normalise_rotation(rotate.getNumericValue()) : 0, unit);
    }
    // Form fields whose values the viewer was asked to draw get appearances
    // now, so that flattening prints them.
    QPDFObjectHandle form = q->getRoot().getKey("/AcroForm");
    if (form.isDictionary() && form.getKey("/NeedAppearances").isBool() &&
        form.getKey("/NeedAppearances").getBoolValue()) {
        const size_t before = q->numWarnings();
        QPDFAcroFormDocumentHelper(*q).generateAppearancesIfNeeded();
        field_warnings = q->numWarnings() - before;
        fields_drawn = true;
    }
    if (source->changed()) throw pdf_error(pdf_error::other, changed_text, path);
    inputs.push_back(std::move(q));
    sources.push_back(std::move(source));
    in = inputs.back().get();
    in_page_objects = std::move(objects);
    in_pages = std::move(info);
    in_stops = std::make_shared<const std::vector<QPDFObjGen>>(std::move(stops));
    imported.clear();
}

void pdf_document::open_import_file(const std::string& path) {
    d->in = nullptr;
    d->in_pages = {};
    d->in_page_objects.clear();
    d->in_stops.reset();
    d->imported.clear();
    d->appearances.clear();
    d->appearance_uses.clear();
    d->appearance_bodies.clear();
    d->layer_forms.clear();
    d->appearances_of = nullptr;
    d->shared_contents_of = nullptr; // a new input may be read at the old one's address
    d->field_warnings = 0;
    d->fields_drawn = false;
    try {
        d->read_input(path);
    } catch (const pdf_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw pdf_error(pdf_error::damaged, damaged_text, path);
    }
}

// The PDF library warns of every repair it makes, while opening the file or
// later, reading an object for the first time; and of content the copier
// stopped reading at its own limit, which is no damage.
bool pdf_document::get_in_repaired() const {
    return d->in && d->in->numWarnings() > d->field_warnings + (d->out ? d->out->own_warnings(d->in) : 0);
}

// A short read or a new size or modification time: what was read may mix two
// versions of the file, so the job must not go on.
void pdf_document::impl::check_inputs_unchanged() {
    for (const auto& source : sources)
        if (source->changed()) throw pdf_error(pdf_error::other, changed_text, source->getName());
}

int pdf_document::get_in_page_count() const { return static_cast<int>(d->in_pages.size()); }

std::optional<pdf_rect> pdf_document::get_in_bbox(int page, int box) const {
    if (page < 1 || page > get_in_page_count() || box < 0 || box > 4) return std::nullopt;
    const size_t p = static_cast<size_t>(page - 1);
    const auto found = d->in_pages.box(p, box);
    if (!found) return std::nullopt;
    return scaled(*found, d->in_pages.unit(p));
}

std::optional<pdf_rect> pdf_document::impl::page_box_in_units(int page) const {
    const size_t p = static_cast<size_t>(page - 1);
    const auto crop = in_pages.box(p, box_crop);
    // a crop box under 1 point wide or high is a producer's slip
    const double unit = in_pages.unit(p);
    if (crop && crop->width() * unit >= 1 && crop->height() * unit >= 1) return crop;
    return in_pages.box(p, box_media);
}

std::optional<pdf_rect> pdf_document::get_in_page_box(int page) const {
    if (page < 1 || page > get_in_page_count()) return std::nullopt;
    return scaled(*d->page_box_in_units(page), d->in_pages.unit(static_cast<size_t>(page - 1)));
}

pdf_document::page_size pdf_document::get_in_shown_size(int page) const {
    const auto box = get_in_page_box(page);
    if (!box) return {};
    const int r = get_in_orientation(page);
    if (r == 90 || r == 270) return {box->height(), box->width()};
    return {box->width(), box->height()};
}

int pdf_document::get_in_orientation(int page) const {
    if (page < 1 || page > get_in_page_count()) return 0;
    return d->in_pages.rotation(static_cast<size_t>(page - 1));
}

// The resources of an imported page's form as PDF text, with the appearance
// forms of its annotations added to its XObjects. A direct set is walked
// once: met again (the same dictionary, or one written alike) it is an
// object that this and every later form names. One that is `shared` (the
// page tree's, that other pages inherit, or one drawing a content stream
// other pages show) is an object from the first, and the dictionary is known
// by itself from then on, so that pages inheriting it do not walk it again.
// Only the page's own resources come here, so a copy that draws from them (a
// Type 3 font without resources) comes out the same for the same dictionary.
std::string
pdf_document::impl::resources_text(QPDFObjectHandle resources,
                                   const std::vector<std::pair<std::string, int>>& annotation_forms,
                                   bool shared) {
    std::string text;
    const bool whole = annotation_forms.empty() && resources.isDictionary();
    if (whole && resources.isIndirect()) {
        out->append_value(text, resources);
        return text;
    }
    // The object a direct value lives in (qpdf 11.3): the same for every page
    // that inherits it.
    const QPDFObject* identity = whole && shared ? resources.getObjectPtr() : nullptr;
    if (identity) {
        auto known = resource_objects.find(identity);
        if (known != resource_objects.end()) return reference(known->second.second);
    }
    if (!resources.isDictionary()) resources = QPDFObjectHandle::newDictionary();
    if (annotation_forms.empty() && !identity && !resources.isIndirect()) {
        const QPDF* owner = in;
        std::string held(reinterpret_cast<const char*>(&owner), sizeof owner);
        held += resources.unparse();
        auto [known, added] = direct_resources.emplace(std::move(held), std::string());
        if (added) {
            out->append_value(known->second, resources);
            out->undo([this, key = known->first] { direct_resources.erase(key); });
        }
        text = known->second;
    } else if (annotation_forms.empty()) {
        out->append_value(text, resources);
    } else {
        std::vector<std::string> names{"/XObject"};
        for (auto& [name, number] : annotation_forms) names.push_back(name);
        std::string entries, xobjects;
        out->append_entries(entries, resources, names);
        QPDFObjectHandle own = resources.getKey("/XObject");
        if (own.isDictionary()) out->append_entries(xobjects, own, names);
        for (auto& [name, number] : annotation_forms)
            xobjects += (xobjects.empty() ? "" : " ") + name + " " + reference(number);
        text = "<< " + entries + (entries.empty() ? "" : " ") + "/XObject << " + xobjects + " >> >>";
    }
    auto [it, first] = resource_sets.emplace(text, 0);
    if (first) {
        out->undo([this, key = text] { resource_sets.erase(key); });
        if (!identity) return text;
    }
    if (it->second == 0) {
        it->second = out->new_number();
        out->put_object(it->second, text);
        if (!first) out->undo([this, key = text] { resource_sets[key] = 0; });
    }
    if (identity) {
        resource_objects.emplace(identity, std::make_pair(resources, it->second));
        out->undo([this, identity] { resource_objects.erase(identity); });
    }
    return reference(it->second);
}

// What a page's annotations that print draw, as content to follow the page's
// own; their appearance streams go into `forms` under the names it uses, and
// `free_name` is one more name, for the page's own content, drawn as a form
// beside them: the names are those of a dictionary of their own, not the
// page's.
std::string pdf_document::impl::printing_annotations(QPDFObjectHandle page, int rotation,
                                                     std::vector<annotation_form>& forms,
                                                     std::string& free_name) {
    std::string content;
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray() || annots.getArrayNItems() == 0) return content;
    std::set<std::string> names;
    int suffix = 1;
    for (QPDFAnnotationObjectHelper& annot : QPDFPageObjectHelper(page).getAnnotations()) {
        QPDFObjectHandle appearance = annot.getAppearanceStream("/N");
        if (!appearance.isStream()) continue;
        const std::string name =
            QPDFObjectHandle::newDictionary().getUniqueResourceName("/Fxo", suffix, &names);
        const std::string drawn =
            annot.getPageContentForAppearance(name, rotation, an_print, an_invisible | an_hidden);
        // A matrix, box or rectangle past any number leaves the library no
        // placement but "nan" or "inf", which is no PDF number: readers cannot
        // place such an annotation, and the sheet leaves it out.
        if (drawn.empty() || drawn.find("nan") != std::string::npos || drawn.find("inf") != std::string::npos)
            continue;
        names.insert(name);
        // An annotation on a layer shows only with its layer: its form
        // carries the group, as a form of the page itself would.
        QPDFObjectHandle layer = annot.getObjectHandle().getKey("/OC");
        forms.push_back({name, appearance, annot.getSubtype() == "/Widget",
                         layer.isDictionary() ? layer : QPDFObjectHandle::newNull()});
        content += drawn;
    }
    if (!forms.empty())
        free_name = QPDFObjectHandle::newDictionary().getUniqueResourceName("/Fxo", suffix, &names);
    return content;
}

// A stream of the output holding the appearance `form` decoded. Decoded now:
// the PDF library draws the values of form fields into their appearances as
// their data is decoded, once only. An appearance, a field's too, draws with
// its own resources, else with the page's `resources`, where readers look its
// names up (never in the form's default resources): the form drawing it on
// the sheet has only the annotations'. One without resources is written once
// for all pages on which the names it uses draw alike, whatever else their
// resources hold; the first such page's stand for the others. Where they
// draw otherwise, its content is written once more, drawn from a small
// appearance per way (appearance_drawing).
int pdf_document::impl::decoded_copy(int page, const annotation_form& form, unsigned long long& total,
                                     QPDFObjectHandle resources) {
    QPDFObjectHandle stream = form.appearance;
    const bool field = form.field;
    const std::pair<QPDFObjGen, bool> which{stream.getObjGen(), field};
    // One shown once is written once: what it uses is not read.
    const bool no_resources = !stream.getDict().getKey("/Resources").isDictionary();
    const bool bare = no_resources && shown_more_than_once(stream);
    auto use = bare ? appearance_uses.find(which) : appearance_uses.end();
    const bool known_use = bare && use != appearance_uses.end();
    // Shown once, none looks it up again.
    std::uint32_t drawn = no_resources ? any_page - 1 : any_page;
    if (known_use) drawn = out->page_key(use->second);
    if (!bare || known_use) {
        auto known = appearances.find({which.first, field, drawn});
        if (known != appearances.end()) return known->second;
    }
    // Drawn otherwise than on the pages before: its content is written once
    // more, as a form without resources, and from then on drawn from a small
    // appearance per way its names resolve.
    auto body = known_use ? appearance_bodies.find(which) : appearance_bodies.end();
    if (body != appearance_bodies.end() && body->second.number != 0)
        if (const int drawing = appearance_drawing(form, body->second, resources, drawn)) return drawing;
    if (!pdf_detail::decoders_fit(stream) ||
        (field && fields_drawn && !pdf_detail::decodes_within(stream, pdf_detail::held_content_budget)))
        throw too_large(page);
    std::string data;
    counting_pipeline keep(pdf_document::max_page_content - std::min(total, pdf_document::max_page_content),
                           &data);
    const bool ok = stream.pipeStreamData(&keep, 0, qpdf_dl_generalized, true);
    if (keep.out_of_memory) throw std::bad_alloc();
    if (keep.over) throw too_large(page);
    if (!ok) throw pdf_error(pdf_error::damaged, page_damaged(page));
    total += keep.count;
    QPDFObjectHandle dict = stream.getDict();
    const bool own_resources = dict.getKey("/Resources").isDictionary();
    if (bare && !known_use) {
        const pdf_detail::page_names::set names = out->names_used(data);
        appearance_uses.emplace(which, names);
        out->undo([this, which] { appearance_uses.erase(which); });
        drawn = out->page_key(names);
        appearance_body made;
        made.drawable =
            names != pdf_detail::page_names::all_names && pdf_detail::four_numbers(dict.getKey("/BBox"));
        if (made.drawable) made.xobjects = out->xobject_names(names);
        appearance_bodies.emplace(which, std::move(made));
        out->undo([this, which] { appearance_bodies.erase(which); });
    } else if (body != appearance_bodies.end() && body->second.drawable) {
        body->second.number = out->new_number();
        out->undo([b = &body->second] { b->number = 0; });
        std::string entries = "/Type /XObject /Subtype /Form /BBox ";
        out->append_value(entries, dict.getKey("/BBox"));
        out->put_stream(body->second.number, entries, data);
        if (const int drawing = appearance_drawing(form, body->second, resources, drawn)) return drawing;
    }
    std::string entries;
    std::vector<std::string> drop{"/Length", "/Filter", "/DecodeParms", "/DL", "/OC"};
    if (!own_resources) drop.emplace_back("/Resources");
    out->append_entries(entries, dict, drop);
    if (!own_resources)
        entries += (entries.empty() ? "/Resources " : " /Resources ") + resources_text(resources, {}, true);
    const int number = out->new_number();
    out->put_stream(number, entries, data);
    const std::tuple<QPDFObjGen, bool, std::uint32_t> key{which.first, field, drawn};
    appearances.emplace(key, number);
    out->undo([this, key] { appearances.erase(key); });
    return number;
}

// The appearance of a page on which the names of `form`'s appearance,
// written once as `body`, resolve as `drawn` says: its own entries, the
// page's resources with the body added under a name that neither they nor
// anything drawing with them uses, and content drawing the body. 0 when no
// such name can be told (content drawing with the resources that cannot be
// read), for a copy of its own.
int pdf_document::impl::appearance_drawing(const annotation_form& form, const appearance_body& body,
                                           QPDFObjectHandle resources, std::uint32_t drawn) {
    const pdf_detail::page_names::set used = out->names_drawn_with(resources);
    if (used == pdf_detail::page_names::all_names) return 0;
    QPDFObjectHandle xobjects =
        resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle::newNull();
    std::set<std::string> taken(body.xobjects.begin(), body.xobjects.end());
    for (std::string& n : out->xobject_names(used)) taken.insert(std::move(n));
    std::string name = "/Fxb";
    while (taken.count(name) || (xobjects.isDictionary() && xobjects.hasKey(name))) name += '_';
    QPDFObjectHandle appearance = form.appearance;
    std::string entries;
    out->append_entries(entries, appearance.getDict(),
                        {"/Length", "/Filter", "/DecodeParms", "/DL", "/Resources", "/OC"});
    entries += (entries.empty() ? "/Resources " : " /Resources ") +
               resources_text(resources, {{name, body.number}}, false);
    const int number = out->new_number();
    out->put_stream(number, entries, name + " Do");
    const std::tuple<QPDFObjGen, bool, std::uint32_t> key{form.appearance.getObjGen(), form.field, drawn};
    appearances.emplace(key, number);
    out->undo([this, key] { appearances.erase(key); });
    return number;
}

// Copy `appearance` of `form`'s appearance as its annotation shows it: on
// the annotation's layer, whatever /OC the appearance holds itself (readers
// pay no heed to that one). The copy is shared by annotations on other
// layers or none, so the layer goes on a form of its own drawing it, its box
// the appearance's as its matrix maps it.
int pdf_document::impl::on_layer(const annotation_form& form, int appearance) {
    QPDFObjectHandle stream = form.appearance, layer = form.layer;
    QPDFObjectHandle box = stream.getDict().getKey("/BBox"), matrix = stream.getDict().getKey("/Matrix");
    if (!layer.isDictionary() || !box.isRectangle()) return appearance;
    const auto key = std::make_pair(appearance, out->identity_of(layer));
    auto [it, added] = layer_forms.emplace(key, 0);
    if (!added) return it->second;
    out->undo([this, key] { layer_forms.erase(key); });
    const QPDFObjectHandle::Rectangle r =
        (matrix.isMatrix() ? QPDFMatrix(matrix.getArrayAsMatrix()) : QPDFMatrix())
            .transformRectangle(box.getArrayAsRectangle());
    // A margin, so that rounding the box's numbers clips nothing the copy
    // draws; a box past any number clips nothing.
    const double margin = std::max({1.0, (r.urx - r.llx) / 100, (r.ury - r.lly) / 100});
    pdf_rect around{r.llx - margin, r.lly - margin, r.urx + margin, r.ury + margin};
    if (!std::isfinite(around.left + around.bottom + around.right + around.top))
        around = {-1e9, -1e9, 1e9, 1e9};
    std::string entries = "/Subtype /Form /BBox " + rect_text(around) + " /OC ";
    out->append_value(entries, layer);
    entries += " /Resources << /XObject << /A " + reference(appearance) + " >> >>";
    it->second = out->new_number();
    out->put_stream(it->second, entries, "/A Do");
    return it->second;
}

bool pdf_document::impl::shown_more_than_once(QPDFObjectHandle appearance) {
    if (appearances_of != in) {
        shown_again.clear();
        std::set<QPDFObjGen> shown;
        const auto count = [&](QPDFObjectHandle stream) {
            if (stream.isStream() && !shown.insert(stream.getObjGen()).second)
                shown_again.insert(stream.getObjGen());
        };
        for (QPDFObjectHandle& page : in_page_objects) {
            QPDFObjectHandle annots = page.getKey("/Annots");
            if (!annots.isArray()) continue;
            for (QPDFObjectHandle& annot : annots.getArrayAsVector()) {
                QPDFObjectHandle normal = annot.isDictionary() ? annot.getKey("/AP") : QPDFObjectHandle();
                if (normal.isDictionary()) normal = normal.getKey("/N");
                if (normal.isStream()) count(normal);
                if (normal.isDictionary())
                    for (auto& [state, stream] : normal.ditems()) count(stream);
            }
        }
        appearances_of = in;
    }
    return shown_again.count(appearance.getObjGen()) > 0;
}

// The page's form, written as `number`; `entries` are its dictionary's own
// entries, to which its resources and group are added. Its data is the
// page's own content stream as stored when that is one stream (a stream
// other pages show too is drawn by shared_content_form); otherwise the
// decoded contents joined, but for parts other pages list too that can be
// drawn apart: each is a form of its own, written once, drawn where the page
// draws it, its name added to the page's resources.
void pdf_document::impl::form_stream(int number, int page, QPDFObjectHandle obj, QPDFObjectHandle resources,
                                     bool inherited, QPDFObjectHandle group, unsigned long long total,
                                     std::string entries) {
    auto finish_entries = [&](const std::vector<std::pair<std::string, int>>& parts_drawn) {
        entries += " /Resources ";
        entries += parts_drawn.empty() ? resources_text(resources, {}, inherited)
                                       : resources_with(resources, inherited, parts_drawn);
        if (group.isDictionary()) {
            entries += " /Group ";
            out->append_value(entries, group);
        }
    };
    QPDFObjectHandle contents = obj.getKey("/Contents");
    const bool empty_stream = contents.isStream() && contents.getDict().getKey("/Length").isInteger() &&
                              contents.getDict().getKey("/Length").getIntValue() == 0;
    if (contents.isStream() && !empty_stream) {
        finish_entries({});
        out->copy_stream(number, contents, entries, all_but_filters(contents));
        return;
    }
    std::vector<QPDFObjectHandle> parts;
    bool any_shared = false;
    if (contents.isArray()) {
        for (QPDFObjectHandle& part : contents.getArrayAsVector()) {
            if (!part.isStream()) continue;
            parts.push_back(part);
            any_shared = any_shared || (part.isIndirect() && shared_parts.count(part.getObjGen()));
        }
    } else if (contents.isStream()) {
        parts.push_back(contents);
    }
    // Decoded once, counted against the limit as it is compressed: a page
    // past the limit is refused once it gets there, its data dropped.
    // Compressed by a deflater of its own: the forms of shared parts, and
    // the objects written with them, are compressed by the writer's while
    // this is under way.
    if (!joining_zip) joining_zip = std::make_unique<pdf_detail::deflater>();
    std::string packed;
    std::vector<std::pair<std::string, int>> parts_drawn;
    unsigned long long drawn = 0;
    // The names given to the parts' forms are none the content uses: with
    // as many underscores as the names like them it has read so far, and
    // joined again with more where a name read later turns out to be one.
    // Nor any that content drawing with the page's resources (a form
    // without resources the page draws, say) uses: the forms are added to
    // them.
    std::optional<std::size_t> drawn_with;
    if (any_shared) drawn_with = part_marks_drawn_with(resources);
    if (!drawn_with) any_shared = false;
    std::size_t marks = drawn_with.value_or(0);
    for (bool again = true; again;) {
        packed.clear();
        parts_drawn.clear();
        joining_zip->start(packed);
        deflate_pipeline zip(*joining_zip);
        // What is joined is read for what it leaves open where a shared
        // part comes, and the state the part would be drawn in there.
        balance_pipeline balance(&zip);
        counting_pipeline joined(pdf_document::max_page_content -
                                     std::min(total, pdf_document::max_page_content),
                                 nullptr, any_shared ? static_cast<Pipeline*>(&balance) : &zip);
        std::string drawing;
        std::size_t fewest = std::numeric_limits<std::size_t>::max(); // underscores of the names given
        std::size_t marks_apart = 0;                                  // part_marks of the parts drawn apart
        auto apart = [&](size_t i) -> const std::string* {
            if (!any_shared || !balance.balance.form_may_follow()) return nullptr;
            std::string name;
            const int form =
                shared_part_form(parts[i], resources, balance.balance, i + 1 == parts.size(), marks, name);
            if (form == 0) return nullptr;
            if (std::find(parts_drawn.begin(), parts_drawn.end(), std::make_pair(name, form)) ==
                parts_drawn.end())
                parts_drawn.emplace_back(name, form);
            fewest = std::min(fewest, name.size() - name.find_last_not_of('_') - 1);
            marks_apart = std::max(marks_apart, shared_parts.at(parts[i].getObjGen()).marks);
            drawing = name + " Do";
            balance.unread = drawing.size();
            return &drawing;
        };
        drawn = pipe_joined(page, parts, "", "", joined, apart);
        joining_zip->end();
        const std::size_t used = std::max({balance.balance.part_marks(), marks_apart, marks});
        again = used > fewest;
        marks = used;
    }
    finish_entries(parts_drawn);
    if (drawn == 0) {
        // Nothing to draw: an empty stream, left unfiltered, since a filter
        // over no data is a damaged stream to some readers.
        out->put_stream(number, entries, "");
        return;
    }
    out->put_encoded_stream(number, entries + " /Filter /FlateDecode", packed);
}

// The streams that are the whole content of more than one page of the input,
// and those listed in the /Contents arrays of more than one page, with the
// union of those pages' boxes. Only the pages' entries are read: no stream
// of the input is loaded.
void pdf_document::impl::find_shared_contents() {
    shared_contents.clear();
    shared_parts.clear();
    marks_drawn_with.clear();
    struct listing {
        int pages = 0;
        size_t last_page = 0;
        pdf_rect reach;
    };
    std::map<QPDFObjGen, listing> shown, listed_in_arrays;
    auto count = [](std::map<QPDFObjGen, listing>& in, QPDFObjGen stream, size_t page, const pdf_rect& box) {
        auto [it, first] = in.emplace(stream, listing{});
        listing& l = it->second;
        if (!first && l.last_page == page + 1) return; // listed twice by one page
        l.reach = first ? box
                        : pdf_rect{std::min(l.reach.left, box.left), std::min(l.reach.bottom, box.bottom),
                                   std::max(l.reach.right, box.right), std::max(l.reach.top, box.top)};
        ++l.pages;
        l.last_page = page + 1;
    };
    for (size_t p = 0; p < in_page_objects.size(); ++p) {
        QPDFObjectHandle listed = in_page_objects[p].getKey("/Contents");
        const auto box = page_box_in_units(static_cast<int>(p + 1));
        if (!box) continue;
        if (listed.isIndirect()) count(shown, listed.getObjGen(), p, *box);
        if (listed.isArray())
            for (QPDFObjectHandle& part : listed.getArrayAsVector())
                if (part.isIndirect()) count(listed_in_arrays, part.getObjGen(), p, *box);
    }
    for (const auto& [stream, l] : shown)
        if (l.pages > 1) shared_contents.emplace(stream, l.reach);
    int n = 0;
    for (const auto& [stream, l] : listed_in_arrays)
        if (l.pages > 1) shared_parts.emplace(stream, shared_part{l.reach, "/Part" + std::to_string(++n), 0});
    shared_contents_of = in;
}

// The reach of content stream `contents` when it is the whole content of more
// than one page of the input (the union of their boxes, in their units);
// null for any other, and for a stream of no data, written as none.
const pdf_rect* pdf_document::impl::shared_content(QPDFObjectHandle contents) {
    if (shared_contents_of != in) find_shared_contents();
    if (!contents.isIndirect() || !contents.isStream()) return nullptr;
    auto it = shared_contents.find(contents.getObjGen());
    QPDFObjectHandle length = contents.getDict().getKey("/Length");
    if (it == shared_contents.end() || (length.isInteger() && length.getIntValue() == 0)) return nullptr;
    return &it->second;
}

// The form drawing `part` of a page's /Contents array where the page's
// content read so far ends (`before`), when other pages list it too, it
// leaves nothing open or changed for what follows it (or nothing follows it:
// it is the `last` part, and what it leaves ends with the page) and, drawn
// there as a form, it draws what it draws joined; 0 for any other part. The part is read
// for that once, and its form is written once, the stream as stored, at the
// end: its box then holds the box of every page that draws it, in the matrix
// in force there. `name` is its name in the page's resources: one that
// neither they nor, with `marks` the least, any content drawn with them uses.
int pdf_document::impl::shared_part_form(QPDFObjectHandle part, QPDFObjectHandle resources,
                                         const pdf_detail::content_balance& before, bool last,
                                         std::size_t marks, std::string& name) {
    if (!part.isIndirect()) return 0;
    auto it = shared_parts.find(part.getObjGen());
    if (it == shared_parts.end()) return 0;
    shared_part& shared = it->second;
    if (shared.whole == 0) {
        // One that cannot be decoded, or only past the limit, is joined, and
        // refused there as before.
        balance_pipeline balance(nullptr);
        counting_pipeline read(pdf_document::max_page_content, nullptr, &balance);
        const bool ok =
            pdf_detail::decoders_fit(part) && part.pipeStreamData(&read, 0, qpdf_dl_generalized, true);
        if (read.out_of_memory) throw std::bad_alloc();
        balance.balance.end_part();
        const bool readable = ok && !read.over && read.count > 0;
        shared.whole = !readable                          ? 1
                       : balance.balance.self_contained() ? 2
                       : balance.balance.ends_alike()     ? 3
                                                          : 1;
        shared.pattern = balance.balance.pattern_colour();
        shared.text = balance.balance.shows_text();
        shared.marks = balance.balance.part_marks();
    }
    if (shared.whole != 2 && !(shared.whole == 3 && last)) return 0;
    // Text it shows in a render mode that clips, set before it, clips what
    // follows it joined, and only the form drawn apart.
    if (shared.text && before.text_clip_mode() && !last) return 0;
    // The state it would be drawn in. A form's box clips in the matrix in
    // force at its Do, and so its box is the page's in that matrix; its
    // patterns, and one chosen before it, paint in that matrix too, which
    // joined they do not.
    const pdf_detail::content_balance::matrix* ctm = before.ctm();
    if (!ctm) return 0;
    pdf_rect box = shared.reach;
    if (*ctm != pdf_detail::content_balance::matrix{}) {
        if (shared.pattern || before.pattern_colour()) return 0;
        const std::optional<pdf_rect> under = pdf_detail::form_box_under(*ctm, shared.reach);
        if (!under) return 0;
        box = *under;
    }
    if (!pdf_detail::states_draw_forms_alike(resources, before.states())) return 0;
    name = shared.name + std::string(std::max({marks, before.part_marks(), shared.marks}), '_');
    QPDFObjectHandle xobjects =
        resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle::newNull();
    if (xobjects.isDictionary())
        while (xobjects.hasKey(name)) name += "_";
    // Without resources of its own: it looks its names up in the page's
    // form that draws it, as every reader does, so pages whose resources
    // differ share it.
    const auto key = std::make_pair(static_cast<const QPDF*>(in), part.getObjGen());
    auto [number, added] = part_form_numbers.emplace(key, 0);
    if (added) {
        number->second = out->new_number();
        part_forms.emplace(number->second, part_form{part, box});
        out->undo([this, key, n = number->second] {
            part_form_numbers.erase(key);
            part_forms.at(n).dropped = true;
        });
    } else {
        pdf_rect& reach = part_forms.at(number->second).box;
        reach = {std::min(reach.left, box.left), std::min(reach.bottom, box.bottom),
                 std::max(reach.right, box.right), std::max(reach.top, box.top)};
    }
    return number->second;
}

std::optional<std::size_t> pdf_document::impl::part_marks_drawn_with(QPDFObjectHandle resources) {
    if (!resources.isDictionary()) return 0;
    if (auto known = marks_drawn_with.find(resources.getObjectPtr()); known != marks_drawn_with.end())
        return known->second.second;
    const pdf_detail::page_names::set set = out->names_drawn_with(resources);
    std::optional<std::size_t> marks;
    if (set != pdf_detail::page_names::all_names) {
        marks = 0;
        for (pdf_detail::page_names::name n : out->names().members(set))
            if (out->names().text(n).first == "/XObject")
                marks = std::max(*marks, pdf_detail::part_marks_of(out->names().text(n).second));
    }
    marks_drawn_with.try_emplace(resources.getObjectPtr(), resources, marks);
    return marks;
}

// The page's `resources` with `forms` added to its XObjects, as an object
// written once for each set of resources and forms.
std::string pdf_document::impl::resources_with(QPDFObjectHandle resources, bool inherited,
                                               const std::vector<std::pair<std::string, int>>& forms) {
    std::string key = resources_text(resources, {}, inherited);
    for (const auto& [name, number] : forms) key += " " + name + " " + reference(number);
    auto [it, first] = resources_with_parts.emplace(key, std::string());
    if (first) {
        out->undo([this, key] { resources_with_parts.erase(key); });
        std::string text = resources_text(resources, forms, false);
        if (text.compare(0, 2, "<<") == 0) {
            const int number = out->new_number();
            out->put_object(number, text);
            text = reference(number);
        }
        it->second = text;
    }
    return it->second;
}

// The form of a page whose content stream other pages show too: a form of
// the page's own (`entries`: its box and user unit; its annotations, the
// page's content drawn under `content_name` beside their forms) drawing one
// form that holds the stream as stored, never decoded. That one is written
// once for each set of resources and group it is drawn with (only pages
// that resolve its names alike share it), its box the union of the pages'
// (`reach`), so that each page's own box does the clipping. Pages whose forms
// come out alike share one.
int pdf_document::impl::shared_content_form(QPDFObjectHandle contents, const pdf_rect& reach,
                                            std::string entries, QPDFObjectHandle resources,
                                            QPDFObjectHandle group, const std::string& annotations,
                                            const std::string& content_name,
                                            std::vector<std::pair<std::string, int>> appearance_numbers) {
    std::string drawn_with =
        "/Subtype /Form /BBox " + rect_text(reach) + " /Resources " + resources_text(resources, {}, true);
    if (group.isDictionary()) {
        drawn_with += " /Group ";
        out->append_value(drawn_with, group);
    }
    auto [inner, added] = content_forms.emplace(std::make_tuple(in, contents.getObjGen(), drawn_with), 0);
    if (added) {
        inner->second = out->new_number();
        out->undo([this, key = inner->first] { content_forms.erase(key); });
        out->copy_stream(inner->second, contents, drawn_with, all_but_filters(contents));
    }
    std::string content;
    if (annotations.empty()) {
        entries += " /Resources << /XObject << /Page " + reference(inner->second) + " >> >>";
        content = "/Page Do\n";
    } else {
        appearance_numbers.emplace_back(content_name, inner->second);
        entries += " /Resources " + forms_only(appearance_numbers);
        content = content_name + " Do\n" + annotations;
    }
    auto [form, first] = page_forms.emplace(entries + '\n' + content, 0);
    if (first) {
        form->second = out->new_number();
        out->undo([this, key = form->first] { page_forms.erase(key); });
        out->put_stream(form->second, entries, content);
    }
    return form->second;
}

pdf_template pdf_document::import_page(int page) {
    d->require_output();
    if (page < 1 || page > get_in_page_count())
        throw pdf_error(pdf_error::other, "Page " + std::to_string(page) + " does not exist in the input.");
    auto known = d->imported.find(page);
    if (known != d->imported.end()) return known->second;

    const int rotation = get_in_orientation(page);
    const pdf_rect box = *d->page_box_in_units(page);
    const double unit = d->in_pages.unit(static_cast<size_t>(page - 1));
    d->out->stop_at(d->in, d->in_stops);
    // What this page adds to the writer's memory goes again if it fails.
    d->out->begin();
    try {
        QPDFObjectHandle obj = d->in_page_objects[static_cast<size_t>(page - 1)];
        QPDFPageObjectHelper helper(obj);
        QPDFObjectHandle resources = helper.getAttribute("/Resources", false);
        // the page tree's, that other pages may share
        const bool inherited = !obj.getKey("/Resources").isDictionary();
        d->out->set_page_resources(resources);
        QPDFObjectHandle group = obj.getKey("/Group");
        std::vector<annotation_form> annotation_forms;
        std::string content_name;
        const std::string annotations =
            d->printing_annotations(obj, rotation, annotation_forms, content_name);
        QPDFObjectHandle contents = obj.getKey("/Contents");
        const pdf_rect* reach = d->shared_content(contents);

        int form = reach ? 0 : d->out->new_number(); // before the annotations' forms that it draws
        unsigned long long total = 0;                // decoded bytes of the page and its annotations
        std::vector<std::pair<std::string, int>> appearance_numbers;
        for (const annotation_form& a : annotation_forms)
            appearance_numbers.emplace_back(a.name,
                                            d->on_layer(a, d->decoded_copy(page, a, total, resources)));
        std::string entries = "/Subtype /Form /BBox " + rect_text(box); // /Type is optional
        if (unit != 1) {
            // the box stays in the page's units; the matrix makes them points
            entries += " /Matrix [";
            pdf_detail::append_factor(entries, unit);
            entries += " 0 0 ";
            pdf_detail::append_factor(entries, unit);
            entries += " 0 0]";
        }
        if (reach) {
            form = d->shared_content_form(contents, *reach, entries, resources, group, annotations,
                                          content_name, appearance_numbers);
        } else if (annotations.empty()) {
            d->form_stream(form, page, obj, resources, inherited, group, total, entries);
        } else {
            // The page's own content in a form of its own, beside the
            // annotations' forms in a dictionary of their own: the page's
            // resources are named, not written again for every page, and
            // nothing the page's content leaves changed reaches the
            // annotations.
            const int own = d->out->new_number();
            d->form_stream(own, page, obj, resources, inherited, group, total,
                           "/Subtype /Form /BBox " + rect_text(box));
            appearance_numbers.emplace_back(content_name, own);
            d->out->put_stream(form, entries + " /Resources " + forms_only(appearance_numbers),
                               content_name + " Do\n" + annotations);
        }
        d->out->write_pending();
        d->check_inputs_unchanged(); // a read that came up short made an object null
        d->out->commit();
        pdf_template t = d->add_template(form, scaled(box, unit));
        d->imported.emplace(page, t);
        if (std::find(d->placed_inputs.begin(), d->placed_inputs.end(), d->in) == d->placed_inputs.end())
            d->placed_inputs.push_back(d->in);
        return t;
    } catch (const pdf_error&) {
        d->out->rollback();
        d->check_inputs_unchanged(); // the better reason for a page that cannot be read
        throw;
    } catch (const std::bad_alloc&) {
        d->out->rollback();
        throw;
    } catch (const std::exception&) {
        d->out->rollback();
        d->check_inputs_unchanged();
        throw pdf_error(pdf_error::damaged, page_damaged(page));
    }
}

pdf_template pdf_document::rotate_template(pdf_template t, int angle) {
    d->require_output();
    const template_info* inner = d->find_template(t);
    if (!inner) throw pdf_error(pdf_error::other, "There is no such page to turn.");
    int a = pdf_normalise_rotation(angle);
    if (a == 0) return t;
    auto known = d->turned.find({t, a});
    if (known != d->turned.end()) return known->second;

    const pdf_rect b = inner->box;
    // The page turned clockwise by `a`, moved so that its box starts at the origin.
    double m[6];
    if (a == 90)
        m[0] = 0, m[1] = -1, m[2] = 1, m[3] = 0, m[4] = -b.bottom, m[5] = b.right;
    else if (a == 180)
        m[0] = -1, m[1] = 0, m[2] = 0, m[3] = -1, m[4] = b.right, m[5] = b.top;
    else
        m[0] = 0, m[1] = 1, m[2] = -1, m[3] = 0, m[4] = b.top, m[5] = -b.left;
    std::string content = "q ";
    for (double v : m) {
        pdf_detail::append_number(content, v);
        content += ' ';
    }
    content += "cm /" + inner->name + " Do Q\n";
    pdf_rect box{0, 0, a == 180 ? b.width() : b.height(), a == 180 ? b.height() : b.width()};

    const int number = d->out->new_number();
    d->out->put_stream(number,
                       "/Subtype /Form /BBox " + rect_text(box) + " /Resources << /XObject << /" +
                           inner->name + " " + reference(inner->number) + " >> >>",
                       content);
    pdf_template turned = d->add_template(number, box);
    d->turned.emplace(std::make_pair(t, a), turned);
    return turned;
}

double pdf_document::template_width(pdf_template t) const {
    const template_info* info = d->find_template(t);
    return info ? info->box.width() : 0;
}

double pdf_document::template_height(pdf_template t) const {
    const template_info* info = d->find_template(t);
    return info ? info->box.height() : 0;
}

// ---- writing --------------------------------------------------------------------

// Writes the current page into the output document and lets go of its drawing.
void pdf_document::impl::finish_page() {
    if (!current) return;
    output_page& p = *current;
    p.content.finish();
    std::string page = "/Type /Page /Parent " + reference(pdf_detail::pdf_writer::pages_number) +
                       " /MediaBox " + rect_text({0, 0, p.width, p.height}) + " /Resources <<";
    if (!p.templates.empty()) {
        page += " /XObject <<";
        for (const auto& [t, name] : p.templates)
            page += " /" + name + " " + reference(templates[static_cast<size_t>(t - 1)].number);
        page += " >>";
    }
    if (!p.fonts.empty()) {
        page += " /Font <<";
        for (int f : p.fonts)
            page += " /" + fonts.resource_name(f) + " " + reference(out->number_of(font_objects.at(f)));
        page += " >>";
    }
    page += " >> /Contents ";
    std::vector<pdf_detail::content_store::part> parts = contents->add(p.content.release());
    if (parts.size() == 1) {
        page += reference(parts.front().number);
    } else {
        page += "[";
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i) page += ' ';
            page += reference(parts[i].number);
        }
        page += "]";
    }
    const int number = out->new_number();
    out->put_dictionary(number, page);
    kids.push_back(number);
    finished.push_back(std::move(parts));
    current.reset();
}

// What the output's catalog carries of the inputs its pages come from: their
// optional-content properties, so that a layer the input hides stays hidden
// (the groups are the very objects the pages' content names), and their
// output intents, so that the print condition travels. Each from the first
// such input that has it: every engine imposes one input per job.
std::string pdf_document::impl::catalog_entries() {
    std::string entries;
    auto carry = [&](const char* key, auto usable) {
        for (QPDF* input : placed_inputs) {
            QPDFObjectHandle value = input->getRoot().getKey(key);
            if (!usable(value)) continue;
            if (!entries.empty()) entries += ' ';
            entries += key;
            entries += ' ';
            out->append_value(entries, value);
            return;
        }
    };
    // Without its groups or its default configuration the entry is not
    // optional content a reader can use.
    carry("/OCProperties", [](QPDFObjectHandle p) {
        return p.isDictionary() && p.getKey("/OCGs").isArray() && p.getKey("/D").isDictionary();
    });
    carry("/OutputIntents", [](QPDFObjectHandle intents) { return intents.isArray(); });
    return entries;
}

void pdf_document::impl::write_output() {
    finish_page();
    fonts.embed(*made);
    for (auto& [f, object] : font_objects) out->write_copy(object);
    const std::string catalog = catalog_entries();
    for (const auto& [number, form] : part_forms)
        if (!form.dropped)
            out->copy_stream(number, form.part, "/Subtype /Form /BBox " + rect_text(form.box),
                             all_but_filters(form.part));
    out->write_pending();
    for (const auto& input : inputs) {
        out->need_version(input->getPDFVersion());
        // a later version in the catalog overrides the header's
        QPDFObjectHandle version = input->getRoot().getKey("/Version");
        if (version.isName()) out->need_version(version.getName().substr(1));
    }
    check_inputs_unchanged();
    out->finish(kids, catalog);
}

void pdf_document::close_file() {
    d->require_output();
    d->open = false; // one attempt per job, whatever happens
    try {
        d->write_output();
    } catch (...) {
        d->out.reset(); // its temporary file goes with it
        try {
            throw;
        } catch (const pdf_error&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            throw cannot_write(e.what(), d->out_path);
        }
    }
}

void pdf_document::free_pdf() {
    try {
        d = std::make_unique<impl>();
    } catch (...) {
        // out of memory: keep the old state rather than end the program
    }
}

bool pdf_document::has_output() const { return d->open; }

// ---- output pages -----------------------------------------------------------------

void pdf_document::append() {
    if (!d->open) return;
    d->finish_page();
    d->current.emplace();
    d->color_space = 0;
}

void pdf_document::set_page_width(double w) {
    if (auto* p = d->page(); p && std::isfinite(w) && w > 0) p->width = w;
}

void pdf_document::set_page_height(double h) {
    if (auto* p = d->page(); p && std::isfinite(h) && h > 0) p->height = h;
}

int pdf_document::page_count() const { return d->page_count(); }

std::string pdf_document::page_content(int page) const {
    if (page < 1 || page > page_count()) return {};
    if (page == d->page_count() && d->current) return d->current->content.content();
    std::string all;
    for (const auto& part : d->finished[static_cast<size_t>(page - 1)]) all += part.text;
    return all;
}

// ---- graphics ---------------------------------------------------------------------

void pdf_document::set_color_space(int space) { d->color_space = space; }

int pdf_document::get_color_space() const { return d->color_space; }

void pdf_document::set_fill_color(double c, double m, double y, double k) {
    if (auto* p = d->page()) p->content.set_fill({c, m, y, k});
}

void pdf_document::set_stroke_color(double c, double m, double y, double k) {
    if (auto* p = d->page()) p->content.set_stroke({c, m, y, k});
}

void pdf_document::save_graphic_state() {
    if (auto* p = d->page()) p->content.save();
}

void pdf_document::restore_graphic_state() {
    if (auto* p = d->page()) p->content.restore();
}

void pdf_document::translate_coords(double x, double y) {
    if (auto* p = d->page()) p->content.concat(1, 0, 0, 1, x, y);
}

void pdf_document::rotate_coords(double angle, double x, double y) {
    auto* p = d->page();
    if (!p) return;
    double c, s;
    double turns = std::fmod(angle, 360.0);
    if (turns < 0) turns += 360;
    // quarter turns exactly, so that pages land on whole points
    if (turns == 0)
        c = 1, s = 0;
    else if (turns == 90)
        c = 0, s = 1;
    else if (turns == 180)
        c = -1, s = 0;
    else if (turns == 270)
        c = 0, s = -1;
    else
        c = std::cos(turns * M_PI / 180), s = std::sin(turns * M_PI / 180);
    p->content.concat(c, s, -s, c, x, y);
}

void pdf_document::place_template(pdf_template t, double x, double y, double w, double h) {
    auto* p = d->page();
    const template_info* info = d->find_template(t);
    if (!info) throw pdf_error(pdf_error::other, "There is no such page to place.");
    if (!p) return;
    double bw = info->box.width(), bh = info->box.height();
    double a = bw > 0 ? w / bw : 1, dd = bh > 0 ? h / bh : 1;
    auto [it, added] = p->templates.emplace(t, std::string());
    if (added) it->second = "T" + std::to_string(p->templates.size());
    p->content.draw_xobject(it->second, a, dd, x - info->box.left * a, y - info->box.bottom * dd);
}

void pdf_document::move_to(double x, double y) {
    if (auto* p = d->page()) p->content.move_to(x, y);
}

void pdf_document::line_to(double x, double y) {
    if (auto* p = d->page()) p->content.line_to(x, y);
}

void pdf_document::stroke_path() {
    if (auto* p = d->page()) p->content.stroke();
}

void pdf_document::rectangle(double x, double y, double w, double h, int fill_mode) {
    if (auto* p = d->page()) p->content.rectangle(x, y, w, h, fill_mode);
}

void pdf_document::clip_path(int clip_mode, int fill_mode) {
    if (auto* p = d->page()) p->content.clip(clip_mode, fill_mode);
}

void pdf_document::draw_circle(double x, double y, double r, int fill_mode) {
    if (auto* p = d->page()) p->content.circle(x, y, r, fill_mode);
}

void pdf_document::set_line_width(double w) {
    if (auto* p = d->page(); p && std::isfinite(w) && w >= 0) p->content.set_line_width(w);
}

// ---- text -----------------------------------------------------------------------------

void pdf_document::set_font(const std::string& name, double size) {
    d->font = d->fonts.select(name);
    d->font_size = std::isfinite(size) && size > 0 ? size : 10;
}

void pdf_document::write_text(double x, double y, const std::string& utf8) {
    auto* p = d->page();
    if (!p || utf8.empty()) return;
    if (d->font < 0) set_font("", 10);
    p->content.text(d->fonts.resource_name(d->font), d->font_size, x, y, d->fonts.encode(d->font, utf8));
    p->fonts.insert(d->font);
    d->font_objects.emplace(d->font, d->fonts.object(d->font, *d->made));
}

double pdf_document::get_text_width(const std::string& utf8) const {
    return d->font < 0 ? 0 : d->fonts.text_width(d->font, utf8, d->font_size);
}

double pdf_document::get_descent() const { return d->font < 0 ? 0 : d->fonts.descent(d->font, d->font_size); }

copier_work pdf_document::get_copier_work() const { return d->out ? d->out->work() : copier_work{}; }
