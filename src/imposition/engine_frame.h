// The working state and the steps every imposition engine runs: naming and
// opening the output, reading the page table, the sheet area, the grid, the
// sheet set-up, placing copies, the printer's marks and ending the job. The
// engines derive from it (or call it) and switch the variants by parameters.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/job_observer.h"
#include "foundation/pdf/pdf_document.h"
#include "imposition/frame_settings.h"
#include "imposition/sheet_modes.h"

namespace tessarin::imposition {

class engine_frame {
public:
    engine_frame() = default;
    virtual ~engine_frame();
    engine_frame(const engine_frame&) = delete;
    engine_frame& operator=(const engine_frame&) = delete;

    // Typed counts are not limited by the sheet; a grid past this many cells is
    // refused instead of building a layout of copies nobody could tell apart.
    static constexpr long long max_cells_per_sheet = 100000;

    // ---- working state: kept after the job for the caller to read ----------
    std::string pdf_in;                // input path
    std::string pdf_out;               // output path
    std::vector<double> p_w, p_h;      // page table, 1-based, element 0 = 0
    std::vector<int> p_r;              // rotation 0/90/180/270
    std::vector<int> p_p;              // page order (engines that reorder)
    double cw = 0, ch = 0;             // cell size
    double bl = 0, bll = 0, blo = 0;   // bleed, mark length, signed mark offset
    double ogx = 0, ogy = 0;           // gutters across / up the sheet
    double osx = 0, osy = 0;           // sheet size
    double opx = 0, opy = 0;           // print area used for fitting
    double plm = 0, pbm = 0;           // grid's left and bottom margin
    int ocol = 0, orow = 0;            // grid counts
    int rocol = 0, rorow = 0;          // turned grid's counts (0: not considered)
    long long total = 0;               // cells on the sheet
    page_mode pmode;                   // grid upright or turned
    sheet_side fb = sheet_side::front; // side being drawn

    // The shared settings of the job in progress (a copy taken by begin_job).
    frame_settings fs;

    // The unit of the job's length texts: the settings' own, else the one in
    // force when the job began.
    std::string unit;

    // ---- reading the settings (in the job's unit) ------------------------
    double length(const std::string& text) const;        // points, sign dropped
    double signed_length(const std::string& text) const; // points, sign kept
    static int count(const std::string& text);           // truncated toward zero

    // ---- job frame ---------------------------------------------------------
    // Claims the shared document (false when another job holds it), takes the
    // settings, their unit and the observer.
    bool begin_job(const frame_settings& settings, const std::string& input, job_observer& observer);
    // Releases the claim; run by the engine on every exit.
    void end_job();
    // begin_job, `body`, end_job; a PDF-layer failure inside `body` ends the
    // job through abort_pdf with the message for it, running out of memory
    // with "Not enough memory to impose <name>.".
    bool run_job(const frame_settings& settings, const std::string& input, job_observer& observer,
                 const std::function<bool()>& body);

    // Output path for `input`: its name up to the first ".pdf" (any case) plus
    // `suffix`, in the input's folder.
    static std::string output_name(const std::string& input, const std::string& suffix);
    // Sets pdf_out and removes an older file of that name; a folder of that
    // name is refused, never removed.
    bool prepare_output(const std::string& suffix);
    // Starts the output document and opens the input; the page count, or -1
    // after the job has been ended with the open message and, on a second
    // line, the reason. An input read only by repairing it is named in a
    // message, and the job goes on; damage met later, as pages are imported,
    // is named the same way once the output is written (one message a job).
    int open_input();
    // Per-page size check run while reading, before the page enters the page
    // table; returns false after abort_pdf.
    using page_check = std::function<bool(int page, double w, double h)>;
    // Fills the page table under the caption `status`: each page's box as
    // the PDF layer measures it, exchanged at a quarter turn; false after abort_pdf.
    bool read_page_sizes(int n, const page_check& check = {},
                         const std::string& status = "Reading page sizes.");
    // Whether w × h matches ref_w × ref_h within the size tolerance; a
    // difference of exactly the tolerance matches.
    static bool same_size(double w, double h, double ref_w, double ref_h);
    // "Pages <i-1> and <i> are of different sizes."
    static std::string pages_differ(int i);
    // Page i against page 1 of the table; a page that differs ends the job
    // with `message`. Page 1 always passes.
    bool check_against_first(int i, double w, double h, const std::string& message);
    // Duplex pairs: an even page against the odd one before it.
    bool check_page_pairs(int i, double w, double h);
    // Sheet, print area, gutters and mark allowance; `allowance_sides` is how
    // many times the mark length plus offset comes off the print area (2 or 1).
    void compute_sheet_area(double allowance_sides);
    // Writes the output and frees the document; false after a write failure
    // or an input that changed under the job.
    bool finish_pdf(const std::string& caption);
    // Shows `message` (when not empty) and frees the document. Removes the
    // output only when this job wrote it; a failed write leaves nothing.
    bool abort_pdf(const std::string& message);

    // ---- grid ----------------------------------------------------------------
    struct grid_rules {
        char upright_letter = 'p'; // "P"/"L" for work and turn/tumble
        char turned_letter = 'l';
        bool exchange_gutters = true;         // turned grid uses the crossed gutters
        bool typed_counts_for_turned = false; // typed counts also serve the turned grid
        bool even_columns = false;            // one off an odd column count
        bool even_rows = false;               // one off an odd row count
        bool may_turn = true;                 // auto_rotate may take the turned grid
        bool turn_every_page = false;         // cells hold every page turned a quarter, counts as upright
        std::string too_small = "Sheet size is small.";
    };
    // Counts, orientation, cell size and centring margins; false after abort_pdf.
    bool fit_grid(double w, double h, const grid_rules& rules);
    // Typed margins and, when `even_spacing`, "Center Individual page" and
    // "Equal Margins".
    void place_grid(bool even_spacing);

    // ---- sheet ---------------------------------------------------------------
    // Starts a sheet of w × h points. One under 1 point either way (typed so,
    // or made of pages that small) is a page readers refuse or that is
    // written as no size: the job ends with `too_small` instead, and false
    // after abort_pdf.
    [[nodiscard]] bool new_sheet(double w, double h, const std::string& too_small = "Sheet size is small.");
    // Lines dividing the sheet into `cols` × `rows` equal shares; with 2 × 1
    // this is the single vertical centre line of work-and-turn sheets.
    void draw_sheet_marks(double w, double h, int cols, int rows, bool draw, const std::string& color);
    // "[filename]" and "[date]" filled in, case ignored.
    static std::string fill_name_and_date(const std::string& text, const std::string& file_name);
    static std::string fill_placeholders(const std::string& text, const std::string& file_name,
                                         long long page, long long page_count);
    // The description with its origin at (x, y), reading up the sheet when
    // `turned`, else along it.
    void write_job_desc(const std::string& text, double size, double x, double y, bool turned = true);
    // The description of sheet `page` beside the grid, when there is one.
    void job_description(long long page, long long page_count, double size);
    // One copy at (x, y) turned by `turns` in order, then its cut marks.
    void place_cell(pdf_template t, double x, double y, int column, int row, double w, double h,
                    const std::vector<int>& turns);

    // ---- marks ---------------------------------------------------------------
    void draw_cut_marks(double x, double y, int column, int row);
    void draw_opa();

    // The input's file name with its extension.
    std::string input_name() const;
    // "Unable to open <name> as a PDF file." for the input of the job, and the
    // reason on a second line when there is one.
    std::string unable_to_open(const std::string& reason = {}) const;
    // The message a job ends with for `e`: "Unable to write <output>." for a
    // write failure, else the open message with the reason.
    std::string failure_message(const pdf_error& e) const;

protected:
    job_observer* obs = nullptr;
    void caption(const std::string& text);
    void yield();

private:
    void tell_repaired();

    bool claimed = false;
    bool written = false;     // pdf_out was written by this job
    bool repair_told = false; // the input's repair was named in a message
};

} // namespace tessarin::imposition
