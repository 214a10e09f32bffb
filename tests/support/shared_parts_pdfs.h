// Hand-built inputs whose pages share what the copier must write once: a
// part of their /Contents arrays (a watermark, a running footer), and the
// resources they inherit while each carries a stamp that prints.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// Three pages of 200 × 200 whose /Contents arrays list `shared` (one
// stream, compressed) and their own streams as `order` spells it: a digit k
// is own[k] (each page its own copy of it), a letter a + k own[k] as one
// stream every page lists, 'S' the shared stream; e.g. "0S1". The page tree
// hands down /F1 (Helvetica), /Mark (a form filling a blue square over
// [0 100 100 200]), /L1, an optional-content group that is off, /P0, a
// tiling of red and blue squares, and the ExtGStates /G0, setting the fill
// alpha to 0.4, /SM, a soft mask whose right half is grey, /BM, the
// multiply blend mode, /SN, no soft mask and a fill alpha of 0.6, /TR, a
// transfer function inverting colours, and /FT, /F1 at 30 points. With `own_resources_on_last` the third page has resources of its
// own, in which /Mark is yellow. With `stamped` every page has a stamp that
// prints, a magenta square over [160 10 190 40]. With `callers` the page
// tree also hands down content without resources that draws /Part1 and
// /Part1_ (names the page does not have) moved up by 100: the form /Calls,
// the Type 3 font /T3 whose glyph "a" (a unit square) does, and /SC, an
// ExtGState whose soft mask's group does, over white.
std::string shared_part_pdf(const std::string& shared, const std::vector<std::string>& own,
                            const std::string& order, bool own_resources_on_last = false,
                            bool stamped = false, bool callers = false);

// Two pages of 200 × 200 drawing a blue band from a content stream whose
// dictionary also holds `entries` (what a form's dictionary holds: an /OC,
// a /Ref ...), which a content stream's readers leave unread. `listed` is
// "part" (each page's /Contents [own stream], own a red square), "whole"
// (the stream is each page's /Contents) or "single" (page 2 draws its own
// stream). The catalog has /Off, an optional-content group that is off.
std::string content_dictionary_pdf(const std::string& entries, const std::string& listed);

// `pages` pages of 200 × 200, each `/Contents [own shared]`: its own stream
// draws "Page i", then `own_tail`, the shared one `lines` lines of a footer
// band, wrapped in q ... Q, listed `listings` times. The page tree hands down
// /F1 and /G0, an ExtGState setting the fill alpha to 0.5. With
// `own_resources` each page has resources of its own, all different (a
// property list of its own beside the inherited font).
std::string shared_footer_pdf(int pages, int lines, bool own_resources = false,
                              const std::string& own_tail = "", int listings = 1);

// `pages` pages of 200 × 200 inheriting from the page tree one direct
// /Resources of `names` font names /F0 ... (all Helvetica) and /Mark (a
// form filling a blue square over [0 100 100 200]); each draws /Mark, then
// "Page i" in /F1, and leaves its fill colour green and its origin moved
// (no q ... Q). Each has a stamp that prints, a magenta square over
// [120 120 180 180], its appearance its own or, with `one_appearance`, one
// for all pages; page 1 also has one whose appearance has no resources and
// draws /Mark over [100 0 150 50]. The shared appearance is named /Common.
// With `own_objects` each page has its resources as an object of its own,
// all alike (the font names in one dictionary they share), instead.
std::string stamped_pages_pdf(int pages, int names, bool one_appearance, bool own_objects = false);

} // namespace test_support
