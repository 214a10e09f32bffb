/*
 * Holds the fixed table of file kinds and turns a filter text of ";"-terminated type names into
 * extensions, chooser glob patterns and path tests. types() builds the table once, on first call.
 * Pdf() and Text() pick their rows by position, so the first two rows must stay PDF and plain
 * text. name_patterns() and matches() both work from what extensions() returns.
 */
#include "foundation/file_types.h"

#include "foundation/module1.h"

namespace FileTypes1 {

namespace {

// Empty pieces are dropped: "a;;b;" gives "a" and "b", and an empty text gives no parts.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A glob that ignores letter case: ".pdf" gives "*.[pP][dD][fF]", so "a.Pdf"
// is offered too.
std::string any_case_pattern(const std::string& extension) {
    std::string pattern = "*";
    for (char c : extension) {
        // Only ASCII letters have two cases here; digits, the point and other bytes give lo == up
        // and go into the pattern as they are.
        const char lo = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (lo == up)
            pattern += c;
        else
            pattern += std::string("[") + lo + up + "]";
    }
    return pattern;
}

file_type make(const char* name, const char* exts, const char* code, const char* creator, const char* id,
               const char* conforms) {
    return file_type{name, split(exts, ';'), code, creator, id, conforms};
}

} // namespace

const std::vector<file_type>& types() {
    static const std::vector<file_type> all = {
        make("application/pdf", ".pdf", "PDF ", "prvw", "com.adobe.pdf", ""),
        make("text/plain",
             ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt", "TEXT",
             "????", "public.text", ""),
        make("template", ".stp", "TEXT", "", "public.text", ""),
        make("script", ".sts", "TEXT", "", "public.text", ""),
        make("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg", "public.image"),
    };
    return all;
}

const file_type& Pdf() { return types()[0]; }

const file_type& Text() { return types()[1]; }

std::string All() {
    std::string all;
    // Every name gets its ";" terminator, the last one included, which is the form split() reads
    // back.
    for (const file_type& t : types()) all += t.name + ";";
    return all;
}

std::vector<std::string> extensions(const std::string& filter) {
    std::vector<std::string> names = split(filter, ';');
    std::vector<std::string> exts;
    // Looping over the table on the outside keeps the result in table order whatever order the
    // filter names come in; break stops a type named twice from adding its extensions twice.
    for (const file_type& t : types())
        for (const std::string& n : names)
            if (Module1::equals_ci(n, t.name)) {
                exts.insert(exts.end(), t.extensions.begin(), t.extensions.end());
                break;
            }
    return exts;
}

std::string name_patterns(const std::string& filter) {
    std::string patterns;
    for (const std::string& e : extensions(filter)) {
        if (!patterns.empty()) patterns += ' ';
        patterns += any_case_pattern(e);
    }
    return patterns;
}

bool matches(const std::string& filter, const std::string& path) {
    for (const std::string& e : extensions(filter))
        if (path.size() > e.size() && Module1::equals_ci(path.substr(path.size() - e.size()), e)) return true;
    return false;
}

} // namespace FileTypes1
