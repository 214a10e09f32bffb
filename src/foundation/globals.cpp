// The program-wide state of Module1 with its start values.
#include "foundation/module1.h"

namespace Module1 {

// Start values: millimetres as the unit and a page-size tolerance of one point.
std::string pref_unit = "mm";
double size_tol = 1.0;
bool view_imposed = false;
std::vector<std::string> openwindows;
std::vector<std::string> files;
const std::vector<std::string> unit_array = {"mm", "in", "cm", "pt"};

std::string default_font;
std::string default_style;
// The only default text property with a start value; the font and style texts start empty.
int default_size = 10;
std::vector<std::string> default_group_name;
std::vector<std::string> default_group_val;
std::vector<std::string> default_plate_name;
std::vector<std::string> default_plate_val;
std::vector<std::string> fonts;
const std::vector<std::string> font_types = {"Normal", "Bold", "Italic", "BoldItalic"};

std::string cmyk;
std::string get_input_text;
std::string app_folder;
std::string defaults_folder;

} // namespace Module1
