// Module1: the helpers and the program-wide state shared by every window and
// engine. Plain C++ (no Qt); texts are UTF-8 std::string.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/pdf/pdf_paint.h"

class pdf_document;

namespace Module1 {

// ---- program-wide state -------------------------------------------------------
extern std::string pref_unit;                     // "mm", "in", "cm" or "pt"
extern double size_tol;                           // page-size tolerance, points
extern bool view_imposed;                         // open the result after a run
extern std::vector<std::string> openwindows;      // names of open module windows
extern std::vector<std::string> files;            // job file list of the current run
extern const std::vector<std::string> unit_array; // "mm", "in", "cm", "pt"

extern std::string default_font;
extern std::string default_style;
extern int default_size;
extern std::vector<std::string> default_group_name; // sheet sets
extern std::vector<std::string> default_group_val;
extern std::vector<std::string> default_plate_name; // plate sets
extern std::vector<std::string> default_plate_val;
extern std::vector<std::string> fonts;            // installed font families
extern const std::vector<std::string> font_types; // "Normal", "Bold", ...

extern std::string cmyk;            // custom colour text
extern std::string get_input_text;  // text-entry dialog in/out
extern std::string app_folder;      // application-data folder (TESSARIN)
extern std::string defaults_folder; // path of defaults.txt

// The one PDF document object of the program run.
extern std::unique_ptr<pdf_document> pdfo;
// pdfo, made on first use: the one place the shared document is created.
pdf_document& shared_pdf();
// One job at a time in the whole program: a job claims the shared document
// before it starts (false while another job holds it) and releases it when
// it ends; windows and the inspector start nothing while a job runs.
bool job_running();
bool claim_job();
void release_job();

// ---- number texts ---------------------------------------------------------------
// Reads the decimal number at the start of s ("-"? digits "." digits); 0 when
// s begins with none. Independent of the C and Qt locales.
double val(const std::string& s);
// Plain number text: no more digits than needed ("8.5", "28.35", "-3", "0").
std::string str(double x);
// Formats with a mask such as "-0.00", "0", "00", "0000", "-0.000": halves
// away from zero; a negative value that rounds to zero has no minus sign
// (-0.001 gives "0.00"). NaN writes as 0, an infinity as the largest double.
std::string format(double x, const std::string& mask);
// Saturating double -> integer conversions (NaN gives 0).
int to_int(double x);
long long to_int64(double x);

// ---- units and length texts -----------------------------------------------------
double round_decimal(double x, int n);
std::string mm(double x);
// Length x in `unit` as points, rounded to 0.01 point; to_points drops the
// sign. 0 for a unit that is not one of the four.
double to_points(double x, const std::string& unit);
double to_signed_points(double x, const std::string& unit);
// The same in the unit in force (pref_unit), as number texts; empty for an
// unknown unit. For the windows: engines convert with their job's unit.
std::string points(double x);
std::string spoints(double x);
std::string pref_units_string(double x);
std::string convert_units(const std::string& s);
// The same into `unit` in place of pref_unit.
std::string convert_units(const std::string& s, const std::string& unit);
std::string convert_unitsd(const std::string& s, int d);
bool is_unit(const std::string& s); // one of the four, case ignored

// ---- colour texts ----------------------------------------------------------------
using cmyk_color = pdf_cmyk;
// Splits at single blanks and reads parts 1 to 4 with the number reader.
cmyk_color read_color(const std::string& text);
// The colour list of the colour choosers, in menu order: "Black" "0 0 0 1",
// "White" "0 0 0 0", ... "Custom" "0 0 0 0", "Gradient", "Random", "None".
struct named_color {
    const char* name;
    const char* text;
};
const std::vector<named_color>& color_rows();
// Colour text of a row by name (case ignored); empty for a name not in the list.
std::string named_color_text(const std::string& name);

// ---- questions, messages (through the dialog seam) ------------------------------
bool confirm(const std::string& question);
bool clarification(const std::string& question);
void msg_box(const std::string& message);

// ---- text, date and flag helpers -------------------------------------------------
std::string current_date_string(); // today, local time, DD-MM-YYYY
// Fixes the date current_date_string gives (as DD-MM-YYYY); empty text
// returns to the clock. For reproducible job runs.
void set_fixed_date(const std::string& date);
std::string date_string(int day, int month, int year); // DD-MM-YYYY
std::string replicate(const std::string& text, int count);
std::string linefeed(const std::string& text);
std::vector<std::string> split_line(const std::string& text);
bool true_false(const std::string& value);
bool true_false(double value);
std::string one_zero(bool flag);

// Case-insensitive text helpers (ASCII letters; other bytes compared as is).
std::string lower(const std::string& s);
bool equals_ci(const std::string& a, const std::string& b);
std::size_t find_ci(const std::string& haystack, const std::string& needle,
                    std::size_t from = 0); // std::string::npos when absent
std::string replace_all_ci(const std::string& text, const std::string& what, const std::string& with);

// ---- page rotation on pdfo ---------------------------------------------------
void page_rotate(int angle, double w, double h);

// ---- presets file ------------------------------------------------------------
void scan_defaults();

} // namespace Module1
