// The kinds of file the program's choosers offer and its drop targets accept.
// A filter (or the kinds a drop target accepts) is a text of type names, each
// followed by ";", such as FileTypes1::All().
#pragma once

#include <string>
#include <vector>

namespace FileTypes1 {

struct file_type {
    std::string name;                    // "application/pdf", "text/plain", ...
    std::vector<std::string> extensions; // with their leading point: ".pdf"
    std::string file_type_code;          // four characters, "PDF " ...
    std::string creator_code;
    std::string identifier;  // "com.adobe.pdf", "public.text", ...
    std::string conforms_to; // empty, or "public.image"
};

const std::vector<file_type>& types(); // the five types, PDF first
const file_type& Pdf();
const file_type& Text();
// "application/pdf;text/plain;template;script;image/jpeg;"
std::string All();

// The extensions of every type named in `filter` (names compared ignoring
// case; unknown names add nothing), in type order.
std::vector<std::string> extensions(const std::string& filter);
// Name patterns for a file chooser, matching in any letter case:
// "*.[pP][dD][fF]" for the PDF type; empty when the filter names no type.
std::string name_patterns(const std::string& filter);
// True when `path` ends in one of the filter's extensions, letter case ignored.
bool matches(const std::string& filter, const std::string& path);

} // namespace FileTypes1
