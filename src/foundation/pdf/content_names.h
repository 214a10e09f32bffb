// The resource names a content stream looks up, read from its decoded data:
// what a form, a glyph or an appearance needs of the resources it is drawn
// with, so that only those are given to it.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace pdf_detail {

// A resource a content stream names: its category and its name, as the PDF
// library spells dictionary keys: ("/Font", "/F1").
using resource_name = std::pair<std::string, std::string>;

// Adds to `names` the resources that content `data` (decoded) looks up:
// XObjects (Do), graphics states (gs), colour spaces (cs, CS and an inline
// image's /CS, the device spaces and /Pattern left out, as they are never
// looked up), patterns (scn, SCN), shadings (sh), fonts (Tf) and
// marked-content properties (BDC, DP). A stray token that holds no name (a
// ')' or '>') is skipped with its operator's operands, as readers do. False
// when the content cannot be read to its end (a bad token that may hide a
// name, an inline image whose end cannot be found as readers find it: by
// the length of its data when unfiltered, by the end of what its first
// filter encodes when that ends itself): it may then use any name; what was
// found before is added all the same.
bool resource_names_in(std::string_view data, std::set<resource_name>& names);
// The same, each name handed to `found` as it is met (repeats too).
using name_found = std::function<void(const char* category, const std::string& name)>;
bool resource_names_in(std::string_view data, const name_found& found);

} // namespace pdf_detail
