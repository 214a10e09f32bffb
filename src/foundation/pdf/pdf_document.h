// The program's PDF layer: reads input PDFs (with qpdf) and writes one output
// document at a time, each object as soon as it is complete. Lengths are PDF points; a page's origin is its lower-left
// corner, y up. Failures are reported as pdf_error with a readable reason; the
// layer never ends the program.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/pdf/copier_work.h"
#include "foundation/pdf/pdf_paint.h"

struct pdf_rect {
    double left = 0, bottom = 0, right = 0, top = 0; // normalised: left <= right, bottom <= top
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// Page-boundary numbers.
enum pdf_box : int { box_art = 0, box_bleed = 1, box_crop = 2, box_trim = 3, box_media = 4 };

// A refusal or failure of the layer. `reason` is one sentence for the user
// (the second line of a message, without the path); what() adds the path.
class pdf_error : public std::runtime_error {
public:
    enum kind {
        not_pdf,
        damaged,
        encrypted,
        no_pages,
        zero_size,
        cannot_write,
        other,
        not_regular, // a folder, pipe or device
        too_deep,    // page tree nested past max_page_tree_depth
        too_large,   // a page's content past max_page_content
        too_costly   // the file's structure streams past the memory they may take
    };
    pdf_error(kind k, const std::string& sentence, const std::string& path = {})
        : std::runtime_error(path.empty() ? sentence : sentence + " (" + path + ")"), what_kind(k),
          reason(sentence) {}
    kind what_kind;
    std::string reason;
};

using pdf_template = int; // handle of an imported page or a turned copy; 0 = none

// A page rotation in degrees as 0, 90, 180 or 270: -90 is 270, 450 is 90, and
// a value between quarter turns goes to the nearest one (45 to 90).
int pdf_normalise_rotation(double degrees);

// The installed font families that set_font embeds as they are: those with a
// TrueType or CFF OpenType face. Each once (case ignored), in no set order;
// the font menus list these.
std::vector<std::string> pdf_font_families();

class pdf_document {
public:
    pdf_document();
    ~pdf_document();
    pdf_document(const pdf_document&) = delete;
    pdf_document& operator=(const pdf_document&) = delete;

    // ---- a job --------------------------------------------------------------
    // Starts the output document: a temporary file beside `path` that
    // close_file() renames to it. Its name is short and hidden and does not
    // end in .pdf, so any `path` the file system accepts can be written and
    // no hot folder picks up a half-written file. A folder that cannot be
    // written to is reported by close_file().
    void create_new_pdf(const std::string& path);
    // Opens `path` for import. Throws pdf_error: not a regular file (refused
    // before reading, so a pipe cannot hang the run), not a PDF, damaged
    // beyond repair, password-protected, no pages, a page tree nested deeper
    // than max_page_tree_depth, a page without a media box (its own or
    // inherited: "has no page size") or whose media box is of zero width or
    // height as lengths are written (under 0.00005, in its units or in
    // points: zero_size). Running
    // out of memory here or in any other call throws std::bad_alloc, never
    // pdf_error. The file is watched from here to the end of the job: once it
    // changes on disk (shorter, longer, rewritten), this call, import_page and
    // close_file throw pdf_error(other) saying so.
    void open_import_file(const std::string& path);
    int get_in_page_count() const; // 0 when nothing is open
    // True when the open input could only be read by repairing it: the PDF
    // library warned while opening it or, later in the job, while reading an
    // object for the first time (an object it could not find becomes null).
    // Content the copier stops reading at its own limit is no damage. The
    // job may go on, but should say so; ask again at its end.
    bool get_in_repaired() const;

    // Deeper page trees are refused: walking them would exhaust the stack.
    static constexpr int max_page_tree_depth = 1000;
    // A page whose decoded content (its content streams joined) is longer is
    // refused; no real page comes near it.
    static constexpr unsigned long long max_page_content = 256ull << 20;
    // A page's /UserUnit, its own (never inherited), is the length of its
    // unit in points. It is honoured from min_user_unit (a smaller one would
    // not survive being written to 8 decimals) to max_user_unit (the most the
    // format allows); any other value, or one that is not a number, counts
    // as absent (1).
    static constexpr double min_user_unit = 0.001, max_user_unit = 75000;
    // The page's box (1-based page), normalised, in points: the page's
    // coordinates times its user unit. Media and crop are inherited through
    // the page tree. nullopt when the page has no such box.
    std::optional<pdf_rect> get_in_bbox(int page, int box) const;
    // The box the page is measured and imported by, in points: its crop box,
    // or its media box when the crop box is absent or less than 1 point wide
    // or high. nullopt for a page that does not exist.
    std::optional<pdf_rect> get_in_page_box(int page) const;
    // The page's width and height as a viewer shows it: get_in_page_box,
    // exchanged at a quarter turn. 0 × 0 for a page that does not exist.
    struct page_size {
        double width = 0, height = 0;
    };
    page_size get_in_shown_size(int page) const;
    // /Rotate, inherited, normalised to 0, 90, 180 or 270.
    int get_in_orientation(int page) const;
    // A form XObject of the page, bounding box = crop box (media box when the
    // crop box is absent or less than 1 point wide or high), unrotated. The box is in
    // the page's units; a page with a user unit gets the matrix that makes
    // them points, so the template's box (template_width, template_height)
    // is get_in_page_box and the page is placed at its real size. Annotations
    // that print (filled form fields, stamps) are flattened into it, so what
    // prints from the input prints from the form; a field's appearance draws
    // with its own resources or the page's, never the form's defaults, as
    // readers draw it. A
    // content stream the page lists several times is decoded once. One that
    // is the whole content of several pages is read once, as stored, and
    // never decoded: one form holds it for the pages that draw it with the
    // same resources and group, and each page's form draws that one; pages
    // whose forms come out alike share one form (their templates name the
    // same object). Resources that pages inherit as a direct dictionary of
    // the page tree are walked and written once per job. The form, and what
    // it uses that the job has not yet copied, are written at once: every
    // object the page uses, of any type, copied once per job under the
    // output's own numbers (stream data as stored, ASCII layers taken off);
    // a reference to a page, the page tree or the catalog becomes null; a
    // Type 3 font or a form without resources gets the page's entries for the
    // names its content looks up (all the page's resources when that content
    // cannot be read), and it, and whatever reaches it, is copied once per
    // way those names, and the names what they resolve to look up in turn,
    // resolve in the page's resources: pages that resolve them alike share
    // one copy, and each sheet draws what its page drew. Each content stream
    // is read for its names once per job, each name resolved once per page
    // resources object.
    // Imported once per job: a second call for the same page gives the same
    // handle. Throws pdf_error for a page that does not exist, cannot be read
    // (damaged), has more content than max_page_content (too_large), or an
    // input that changed on disk (other); the output is then as if the call
    // had not been made. The pages, page tree and catalog whose references
    // become null are the input's own, known by object: a dictionary that
    // only calls itself /Page, /Pages or /Catalog is copied like any other.
    pdf_template import_page(int page);
    // The page upright as a viewer shows it (/Rotate turns clockwise); its box
    // starts at the origin, width and height exchanged for 90 and 270. `angle`
    // is normalised like /Rotate; 0 gives `t` itself. Turned once per job.
    pdf_template rotate_template(pdf_template t, int angle);
    double template_width(pdf_template t) const;
    double template_height(pdf_template t) const;

    // Completes the output and renames it into place; throws
    // pdf_error(cannot_write) for a write that failed (a full disk, a
    // file-size limit), pdf_error(other) for an input that changed on disk,
    // and leaves no file on failure. The catalog carries, from the first
    // input a page was imported from that has them, the optional-content
    // properties (so that what the input hides stays hidden; the groups are
    // the objects the imported pages name) and the output intents, as they
    // are; it claims no conformance of its own. The version is the highest of
    // the inputs' headers and catalogs among the versions that exist (1.0 to
    // 1.7, 2.0; "9.9", "1.10" or a string are ignored), 1.5 at least. The
    // same job gives the
    // same bytes: the /ID is a hash of them.
    void close_file();
    // Releases everything the job loaded; the object is ready for the next job.
    // Never throws. Removes the temporary file of an output not closed, and
    // nothing else from disk.
    void free_pdf();
    bool has_output() const;

    // ---- output pages -------------------------------------------------------
    void append(); // new page, current until the next append
    void set_page_width(double w);
    void set_page_height(double h);
    int page_count() const; // output pages so far

    // ---- graphics -----------------------------------------------------------
    // color_space_cmyk is the only one used; colours are always written as
    // CMYK. get_color_space gives what was set; each new page starts at none.
    void set_color_space(int space);
    int get_color_space() const;
    void set_fill_color(double c, double m, double y, double k);
    void set_stroke_color(double c, double m, double y, double k);
    // Drawing calls made before the first append() or after close_file() draw
    // nothing. Colours and the line width are written just before the next
    // fill, stroke or text that uses them; move_to, line_to and
    // rectangle(..., fill_path_only) build a path that is written whole when
    // stroke_path() or clip_path() paints it, so state set meanwhile applies to it.
    // Numbers are written locale-independently without trailing zeros: lengths
    // to 4 decimals, the scale and rotation terms of a matrix (rotate_coords,
    // place_template) to 8, so that a placed page lands within 0.001 point of
    // the box it was given on a sheet of up to 5 m.
    void save_graphic_state();
    void restore_graphic_state();
    void translate_coords(double x, double y);            // 1 0 0 1 x y cm
    void rotate_coords(double angle, double x, double y); // (x,y) new origin, axes turned anticlockwise
    void place_template(pdf_template t, double x, double y, double w, double h);
    void move_to(double x, double y);
    void line_to(double x, double y);
    void stroke_path();
    void rectangle(double x, double y, double w, double h, int fill_mode); // 10: path only, not painted
    void clip_path(int clip_mode,
                   int fill_mode); // clip to the path: clip_mode 1 non-zero (W), 0 even-odd (W*)
    void draw_circle(double x, double y, double r, int fill_mode); // 3: filled, no outline; r 0 draws nothing
    void set_line_width(double w);

    // ---- text ---------------------------------------------------------------
    // Finds the font through fontconfig, a TrueType or CFF OpenType face alike
    // (a family with no such face installed falls back to DejaVu Sans),
    // measures with FreeType, and on close_file embeds a subset of the glyphs
    // used: Type0, Identity-H, a ToUnicode map; TrueType as CIDFontType2,
    // CFF as CIDFontType0 with the bare CFF program (CIDs are its glyph
    // numbers). The subset's name tag depends only on the glyphs used.
    void set_font(const std::string& name, double size);
    // Text in the fill colour, baseline from (x, y); without set_font the
    // fallback face at 10 points.
    void write_text(double x, double y, const std::string& utf8);
    double get_text_width(const std::string& utf8) const; // sum of advances, points
    double get_descent() const;                           // negative, points

    // The raw content stream of output page `page` (1-based) as written so far;
    // for tests and diagnostics.
    std::string page_content(int page) const;

    // What the copier's walk for page names has done in this job; tests and
    // benchmarks count it.
    copier_work get_copier_work() const;

private:
    struct impl;
    std::unique_ptr<impl> d;
};
