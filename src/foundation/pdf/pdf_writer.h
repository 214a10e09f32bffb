// The output file of a job, written as the job goes: every object is written
// once, whole, as soon as it is complete, into a temporary file beside the
// target that finish() puts in its place. The temporary file has no name
// while it is written, where the file system allows (make_temp_file), and is
// given a short, hidden and random one only to be renamed over the target,
// so that any target name the file system accepts can be written and no hot
// folder takes it for output; it is removed on failure, when the writer is
// destroyed unfinished, and (with guard_output_files) when a signal ends the
// program. Objects other than
// streams are gathered into compressed object streams; the cross-reference
// table is a compressed stream. Objects of input documents are copied by reference:
// each indirect object of an input, of any type, is written once per job and
// referred to by its number in the output, whatever refers to it (but for a
// Type 3 font without resources and what reaches one: see
// set_page_resources). Stream data is copied as it is stored, but for ASCII
// encodings in front of it, which are taken off (only they are decoded). The
// copier does not follow references into an input's pages, page-tree nodes
// or catalog, known by object (see stop_at): such a reference becomes null.
//
// A write error (a folder that does not exist, a full disk) is remembered
// and reported by finish(); until then the job goes on without writing.
#pragma once

#include "foundation/pdf/page_names.h" // with qpdf's object handles
#include "foundation/pdf/temp_file_guard.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace pdf_detail {

// The last `digits` hexadecimal digits of `value`, appended to `out`.
enum class hex_case { lower, upper };
void append_hex(std::string& out, unsigned value, int digits, hex_case letters);

// Whether `box` is a rectangle: an array of four numbers, which every reader
// clips a form to alike.
bool four_numbers(QPDFObjectHandle box);

// "N 0 R": a reference to object `number` of the output.
std::string reference(int number);

// A deflate stream reused for every stream of a job: setting one up costs
// far more than compressing a sheet's few hundred bytes.
class deflater {
public:
    deflater();
    ~deflater();
    deflater(const deflater&) = delete;
    deflater& operator=(const deflater&) = delete;
    // Compresses `data` (zlib format), appending to `out`. Throws std::bad_alloc.
    void compress(std::string_view data, std::string& out);
    // The same in steps: start, feed any number of times, end.
    void start(std::string& out);
    void feed(std::string_view data) { pump(data, false); }
    void end();

    // Data no longer than this is compressed without zlib (the match
    // positions are 13 bits).
    static constexpr size_t small_data = 4096;

private:
    void compress_short(std::string_view data, std::string& out);
    void pump(std::string_view data, bool finish);
    struct state;
    std::unique_ptr<state> z_;
    std::string* out_ = nullptr;
    size_t used_ = 0; // bytes of *out_ holding output; the rest is room
};

class pdf_writer {
public:
    // Object numbers fixed for the document's catalog and page tree.
    static constexpr int catalog_number = 1, pages_number = 2;

    explicit pdf_writer(std::string target);
    ~pdf_writer(); // removes the temporary file unless finish() renamed it
    pdf_writer(const pdf_writer&) = delete;
    pdf_writer& operator=(const pdf_writer&) = delete;

    int new_number();

    // The objects of `input` that copies stop at (its pages, page-tree nodes
    // and catalog), sorted. What an object says its /Type is does not count:
    // a graphics state that calls itself a page is copied like any other.
    // Given once per input, before anything of it is copied.
    void stop_at(const QPDF* input, std::shared_ptr<const std::vector<QPDFObjGen>> objects);
    // `value` as PDF text appended to `out`. Indirect objects become references
    // to their copies; those not yet written are written by write_pending().
    // A reference to an object stop_at names or to one that does not exist
    // becomes null.
    void append_value(std::string& out, QPDFObjectHandle value);
    // The resources of the input page being imported. Content without
    // resources of its own looks its names up in what draws it, and on the
    // sheet the page is a form with the page's resources, so such content
    // stays as it is; but a Type 3 font without resources draws its glyphs
    // with the page's names, and its copy gets as its /Resources the page's
    // entries for the names they look up (all of the page's resources when
    // they cannot be read). What those entries draw is copied as drawn from
    // the page: a form or tiling pattern without resources reached there
    // (directly or through more such content) gets the page's entries for
    // its names too. Content copied so, and whatever reaches it, is copied
    // once per distinct way those names, and the names what they resolve to
    // look up in turn, resolve in the page's resources (page_names::key);
    // everything else once per job. A form among them is written once, as a
    // form without resources, and its copy for each way the names resolve
    // is a small form holding the page's entries and drawing it: readers
    // look its names up there. Everything referred to while a page is
    // imported is written under that page's resources.
    void set_page_resources(QPDFObjectHandle resources);
    // The names decoded content `data` looks up, and a key for what they
    // draw, looked up in the resources of the page being imported: content
    // drawn with the page's resources by reference comes out alike on pages
    // whose keys are equal (page_names::key).
    page_names::set names_used(std::string_view data) { return walk_.in_data(data); }
    std::uint32_t page_key(page_names::set set) { return walk_.key(set, names_of_value_); }
    // The names that content drawing with `resources` as its page's looks up
    // there, but for the page's own: that of the forms and tiling patterns
    // without resources it holds, of soft masks' groups and Type 3 fonts
    // without resources it reaches, and so on; page_names::all_names when
    // some of it cannot be read. Each object is read once per job.
    page_names::set names_drawn_with(QPDFObjectHandle resources) {
        return names_of(resources, names_in::page);
    }
    const page_names& names() const { return walk_; }
    // An id for what `value` is: an indirect object by object, a direct
    // value by what it holds.
    std::uint32_t identity_of(QPDFObjectHandle value) { return walk_.identity_of(value); }
    // The keys of the /XObject names of `set`.
    std::vector<std::string> xobject_names(page_names::set set);
    // What the walk for page names has done in this job.
    const copier_work& work() const { return walk_.work(); }
    // The warnings the PDF library recorded for `input` because the copier
    // stopped reading content at its own limit: no damage of the file's.
    std::size_t own_warnings(const QPDF* input) const { return walk_.own_warnings(input); }
    // The entries of dictionary `dict` but those named in `drop` (and null
    // ones), as PDF text appended to `out`, a space between entries.
    void append_entries(std::string& out, QPDFObjectHandle dict, const std::vector<std::string>& drop);
    // The number of the copy of indirect object `object`, given when it is
    // met for the first time; the caller writes it (write_copy).
    int number_of(QPDFObjectHandle object);
    // Writes the objects referred to so far and not yet written, and those they
    // refer to. Throws what reading them throws.
    void write_pending();
    // Writes `object` (an indirect object) now, under number_of(object).
    void write_copy(QPDFObjectHandle object);

    // A dictionary object; `body` is its entries ("/Type /Page ...").
    void put_dictionary(int number, std::string_view body);
    // Any object other than a stream, as text.
    void put_object(int number, std::string_view text);
    // A stream: `entries` are its dictionary's entries but /Length and the
    // filter; `data` is unencoded and compressed here unless it is empty.
    void put_stream(int number, std::string_view entries, std::string_view data);
    // A stream whose `data` is already encoded as `entries` say.
    void put_encoded_stream(int number, std::string_view entries, std::string_view data);
    // A copy of stream `stream` of an input, its data as stored (leading ASCII
    // filters taken off, data under ASCII filters only compressed), its
    // dictionary without the keys in `drop` and with `extra` entries added.
    void copy_stream(int number, QPDFObjectHandle stream, std::string_view extra = {},
                     const std::vector<std::string>& drop = {});

    // Where content without resources of its own finds its names on the
    // sheet: in what draws it, as in the input; or in the page's resources,
    // which its copy must then carry (drawn inside the glyphs of a Type 3
    // font without resources).
    enum class names_in : unsigned char { drawer, page };
    deflater& zip() { return zip_; }

    // Changes made from here on to the writer's memory of what was copied can
    // be undone: rollback() forgets every copy (and every reference made null)
    // since begin(), so that a later reference writes it afresh (what was
    // written stays in the file, unreferenced). `undo` adds a step of the
    // caller's to run on rollback.
    void begin();
    void undo(std::function<void()> step);
    void commit();
    void rollback();

    // The header's version is raised to `version` ("1.7", "2.0") when higher.
    // Only versions that exist count (1.0 to 1.7 and 2.0); anything else
    // ("9.9", "1.10") is ignored.
    void need_version(const std::string& version);

    // Writes the page tree of `kids` (page object numbers), the catalog with
    // `catalog_entries` added to its own ("/OutputIntents 9 0 R ..."; what
    // they refer to written already) and the cross-reference stream, flushes
    // to disk and renames the file into place. The file's /ID is a hash of
    // the bytes written before it, so the same job gives the same file.
    // Throws std::runtime_error with the reason (the system's error text)
    // when anything could not be written; the temporary file is then removed.
    void finish(const std::vector<int>& kids, std::string_view catalog_entries = {});
    bool failed() const { return !error_.empty(); }

private:
    struct source_key {
        const QPDF* owner;
        int id, gen;
        bool operator<(const source_key& o) const {
            return owner != o.owner ? owner < o.owner : id != o.id ? id < o.id : gen < o.gen;
        }
    };
    void append_value(std::string& out, QPDFObjectHandle value, names_in context);
    // Its value, even when indirect.
    void append_direct(std::string& out, QPDFObjectHandle value, names_in context);
    void append_entries(std::string& out, QPDFObjectHandle dict, const std::vector<std::string>& drop,
                        names_in context);
    static source_key key_of(QPDFObjectHandle object);
    // One of the objects stop_at names (an indirect `value` of an input).
    bool outside_a_page(QPDFObjectHandle value) const;
    // The number of the copy of indirect `value`, 0 when a reference to it is null.
    int reference_number(QPDFObjectHandle value, names_in context);

    // The names that indirect `object`, drawn in `context`, makes depend on
    // the page it is used on: for a Type 3 font without resources, and for
    // content without resources drawn from the page, the names its content
    // looks up; with those of what it refers to, whose context is its own
    // (content with resources resets it). Worked out once for each object
    // and context.
    page_names::set names_index(QPDFObjectHandle object, names_in context);
    // Its names when known: objects copied once are known by their copy and
    // keep no entry in names_, so a long job's memory does not grow by them.
    std::optional<page_names::set> settled_names(const source_key& key, names_in context) const;
    bool stops(QPDFObjectHandle value); // a reference the copier makes null
    // Of any value, direct or not.
    page_names::set names_of(QPDFObjectHandle value, names_in context);
    // The indirect objects `value` refers to through its direct parts, each
    // with the context it is drawn in, into `refs`; the names its direct
    // parts look up in the page (a direct Type 3 font without resources)
    // into `names`. `value` itself counts as a direct part.
    void parts_of(QPDFObjectHandle value, names_in context,
                  std::vector<std::pair<QPDFObjectHandle, names_in>>& refs,
                  std::vector<page_names::set>& names);
    // The names the glyphs of Type 3 font `font` look up.
    page_names::set glyph_names(QPDFObjectHandle font);
    // The /Resources entry of the copy of content that draws from its page.
    std::string own_resources(page_names::set set);
    // `more`: entries added to the category's (a body's name and reference).
    int category_copy(page_names::set part, const std::string& more = {});
    // category_copy(part), once for all pages whose names in it draw alike.
    int shared_category(page_names::set part);
    // Content without resources drawn from the page and written once, drawn
    // from a small form per way its names resolve (see page_copy).
    static bool wraps(QPDFObjectHandle form);
    int body_copy(const source_key& key, QPDFObjectHandle form);
    void write_body(int number, QPDFObjectHandle form);
    void write_wrapper(int number, QPDFObjectHandle form, page_names::set set, int body);
    int page_copy(const source_key& key, QPDFObjectHandle object, names_in context, page_names::set set);
    int direct_font_copy(QPDFObjectHandle font, page_names::set set);
    void write_copy(int number, QPDFObjectHandle object, std::string_view extra, names_in context);
    void append_dictionary(std::string& out, QPDFObjectHandle dict, names_in context);
    void copy_stream(int number, QPDFObjectHandle stream, std::string_view extra,
                     const std::vector<std::string>& drop, names_in context);
    // The data of `stream` as stored, with its leading ASCII filters `ascii`
    // decoded, into scratch_; false when they cannot be decoded.
    bool read_stream(QPDFObjectHandle stream, const std::vector<std::string>& ascii);
    void write_bytes(std::string_view data);
    void flush();
    void write_all(std::string_view data);
    void fail(const std::string& why);
    void start_object(int number);
    void flush_object_stream();
    void remove_temp();

    std::string target_;
    temp_file out_; // the file being written, until it is put in place of target_
    std::string error_;
    std::string buffer_;            // bytes not yet handed to the system
    unsigned long long offset_ = 0; // of the next byte written
    std::string version_ = "1.5";
    unsigned long written_crc_ = 0; // CRC-32 of every byte written, for the /ID
    bool finished_ = false;
    // What copies stop at, by input (stop_at).
    std::map<const QPDF*, std::shared_ptr<const std::vector<QPDFObjGen>>> stops_;

    struct xref_entry {
        unsigned char type = 0; // 0 free, 1 at an offset, 2 in an object stream
        unsigned long long field2 = 0;
        unsigned field3 = 0;
    };
    std::vector<xref_entry> xref_; // by object number; entry 0 is the list head
    std::string objstm_text_;
    std::vector<std::pair<int, size_t>> objstm_index_; // number, offset in objstm_text_

    // Copies of objects whose names draw nothing of the page: by the object
    // copied, its number; 0 when references to it are null. `everywhere`
    // when that holds drawn from the page too, else only where drawn from
    // what draws it.
    struct plain_copy {
        int number;
        bool everywhere;
    };
    std::map<source_key, plain_copy> copies_;
    // The others, once per context and key of what their names draw
    // (page_names::key).
    std::map<std::tuple<source_key, names_in, std::uint32_t>, int> page_copies_;
    // Type 3 fonts without resources written as direct dictionaries, by what
    // they hold and the key of what their glyphs' names draw.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> direct_fonts_;
    // The categories of own_resources, by their names and the key of what
    // those draw; 0 for none the page binds.
    std::map<std::pair<page_names::set, std::uint32_t>, int> category_copies_;
    // The bodies of forms drawn from the page, by the form; the categories of
    // the forms drawing them, by names, key and body (/XObject only: the
    // others are category_copies_).
    std::map<source_key, int> bodies_;
    std::map<std::tuple<page_names::set, std::uint32_t, int>, int> wrapper_xobjects_;
    std::map<std::pair<source_key, names_in>, page_names::set> names_; // by object and context
    // Indirect dictionaries copied, by object and context; from their second
    // copy on, the text of their entries that come out alike every time and
    // those that do not (append_dictionary).
    struct kept_dictionary {
        std::string fixed;
        struct entry {
            std::string name;
            QPDFObjectHandle item;
            names_in context;
        };
        std::vector<entry> varying;
    };
    std::set<std::pair<source_key, names_in>> copied_dictionaries_;
    std::map<std::pair<source_key, names_in>, kept_dictionary> dictionaries_;
    // Objects that, drawn from the page, reach content without resources
    // drawn from the page: only they are copied apart for it.
    std::set<source_key> page_bound_;
    page_names walk_;
    // Names page_names resolves are drawn from the page.
    page_names::names_of_value names_of_value_ = [this](QPDFObjectHandle value) {
        return names_of(value, names_in::page);
    };
    struct pending_copy {
        QPDFObjectHandle object;
        int number;
        names_in context;
        // For content that draws from its page, the names whose entries of the
        // page's resources its copy gets (own_resources): worked out as it is
        // written, so that a chain of such content is not followed by recursion.
        std::optional<page_names::set> resources_of;
        // The body it draws (a form per page), or whether it is one.
        int body = 0;
        bool as_body = false;
    };
    std::vector<pending_copy> pending_;
    bool recording_ = false;
    std::vector<source_key> added_;
    std::vector<std::function<void()>> undo_;

    deflater zip_;
    std::string scratch_; // encoded data of the stream being written
    std::string decoded_; // the same with an ASCII filter taken off
};

} // namespace pdf_detail
