// Whole text files: read in one go, written through a temporary file beside the
// target that is renamed into place, so a failed write keeps the old file.
#pragma once

#include <string>
#include <vector>

enum class text_read { missing, unreadable, read };

// Reads the whole file at `path` into `content` (left empty unless read). A
// folder, or a file that cannot be opened or read, is unreadable.
text_read read_text_file(const std::string& path, std::string& content);

// Replaces the file at `path` with `content`; false when it could not be
// written, with the old file kept as it was and no temporary file left. When
// `path` is a symbolic link the file it leads to is replaced (created when the
// link dangles) and the link stays; a replaced file keeps its permissions.
bool write_text_file(const std::string& path, const std::string& content);

// The lines of a text file: a line ends at CR, LF or CR LF, and a final line
// end adds no empty line (so the empty text has no line).
std::vector<std::string> text_lines(const std::string& content);

// True when `text` is well-formed UTF-8 without NUL bytes: no overlong forms,
// no surrogates, nothing past U+10FFFF.
bool is_utf8_text(const std::string& text);
