// Hand-built inputs that hold something once for many pages: a content
// stream several pages show, resources the page tree hands down, the form
// fields' default resources; and a reader of what an output holds.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

// Twelve pages whose /Contents is one stream: over the page's 200 × 200
// units it draws a red square at (0, 0), a green one at (100, 0) and the
// form /Mark, then paths that paint nothing: 2,000 through varied points,
// so that the stream keeps a size when stored, and over a megabyte of one
// repeated. /Mark is a blue square at (0, 100) in the resources the page
// tree hands down; the pages differ in what they draw the stream with:
//    1, 2, 4, 12  alike (media box [0 0 200 200])
//    3            /Rotate 90
//    5, 6         crop box, the right half [100 0 200 200], the left [0 0 100 200]
//    7            /UserUnit 2
//    8            a transparency group
//    9            a stamp that prints, a magenta square over [120 120 180 180]
//   10            resources of its own, whose /Mark is yellow
//   11            media box [0 0 300 300]
std::string shared_content_pdf();
// The decoded size of the stream shared_content_pdf's pages show.
std::size_t shared_content_size();

// `pages` pages of 200 × 100 that inherit one direct resource dictionary
// from the page tree: `names` graphics states /G0 ... (each << /CA 1 >>) and
// the font /F1 (Helvetica). Page i draws a blue square through one of the
// graphics states and "Page i" in the font. With `refused_first`, page 1
// also lists a stream that inflates past the layer's page-content limit.
std::string inherited_resources_pdf(int pages, int names, bool refused_first);

// Form fields over four A4 pages, `fields` in all, whose appearances name
// fonts held only by the form's default resources, which hold `fonts`
// fonts /F0 ...; font /Fi is Helvetica, Courier or Times-Roman as i % 3 is
// 0, 1 or 2. Field k shows "Field k" in /F(k % fonts) but for two:
// field 0's appearance has its own /F0, Courier-Oblique, which wins over the
// defaults'; field 1's content holds a token that is not PDF, so that any
// name may be used.
std::string form_defaults_pdf(int fields, int fonts);

// How many dictionaries of `path` reached from its trailer (each object once,
// direct dictionaries inside others each counted) have the key `key`.
int reachable_dictionaries_with(const std::string& path, const std::string& key);

} // namespace test_support
