// Start-up steps that need no window: the application-data folder, the start
// PDF, the window title and the choice of the default font.
#pragma once

#include <string>
#include <vector>

namespace shell {

// Makes sure the application-data folder exists as a folder; false when it
// cannot (for example when a file of that name is in the way).
bool make_app_folder(const std::string& path);

// The start PDF: one empty A4 page (595.28 x 841.89 points).
std::string start_pdf_bytes();
// Writes the start PDF to `path` through a temporary file; false on failure,
// leaving no file behind.
bool write_start_pdf(const std::string& path);

// "TESSARIN Utilities - Version : 1.2.3"; any stage but "final" is a beta.
std::string window_title(const std::string& product, const std::string& stage, const std::string& version);

// The default font when the presets file names none: Helvetica, else Arial,
// else Courier, else the first installed font. A name counts as installed
// when fontconfig binds it to an installed family (Helvetica to its metric
// twin), and that family, as `installed` spells it, is the one chosen.
std::string fallback_font(const std::vector<std::string>& installed);

// Family names of the installed fonts, each once, sorted without regard to case.
std::vector<std::string> installed_fonts();

} // namespace shell
