// Small inputs for where content without resources of its own finds the
// names it draws: in the nearest drawing content that has resources (a
// form, a Type 3 font with resources, an annotation's appearance, a
// pattern), else the page; a Type 3 glyph without resources in the page.
// Each is one 200 × 200 page whose content without resources, form /B,
// draws /Im0 over its box; the page binds /Im0 to a red pixel, what draws B
// with resources to a blue one. What a reader draws is given as spots.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/pdf_inspect.h"

namespace test_support {

struct colour_spot {
    double x, y;               // points from the page's lower-left corner
    std::optional<rgb> colour; // what every reader draws there on the input; none where they differ
};

struct reader_rule_input {
    std::string name;
    std::string pdf;
    std::vector<colour_spot> spots;
};

// The cases: B drawn by the page, by a form with resources, by a Type 3
// glyph of a font with and of a font without resources (and through a
// form with resources from such a glyph), by an annotation's appearance, by
// a tiling pattern, from three of them on one page, by a form whose
// resources lack /Im0 (readers differ there: MuPDF draws nothing, the
// others the page's); and Type 3 glyphs
// without resources that name the page's /Im0 after an inline image that
// the PDF library's tokenizer reads past, or from a font written as a
// direct dictionary.
std::vector<reader_rule_input> reader_rule_inputs();

// A text field whose appearance fills its 80 × 80 box at (60, 60) through
// one name of a category that only the form's default resources bind: a
// Type 3 font whose glyph is a red square, a red image, a faint graphics
// state, a red indexed colour space, a red tiling pattern, a red shading,
// an optional content group that is off. The appearance has no resources,
// on a page without resources, with resources lacking the category, and
// with the category lacking the name; or it has resources that lack it.
// Named "<category>, <how>"; no spots: readers draw the same as without
// the defaults.
std::vector<reader_rule_input> field_default_inputs();

} // namespace test_support

namespace test_support {

// `pages` 200 × 200 pages, each with a direct /Resources of its own, all
// alike: << /Font F /XObject X >>, F one dictionary (/Name /Fonts) holding
// the Type 3 font /T without resources and a direct Type 1 font /W whose /Widths holds
// `widths` numbers; X `forms` forms without resources, /X1 …, that draw a
// line. /T's glyph draws every form of X and shows "a" in /W; `unreadable`
// puts a name the walk cannot read in front. Each page shows "a" in /T.
// With `as_objects` each page's resources are an object of its own instead,
// all alike.
std::string own_direct_resources_pdf(int pages, int forms, int widths, bool unreadable,
                                     bool as_objects = false);

// `pages` 200 × 200 pages drawing form /Outer (/Name /Outer), whose
// resources hold 500 font names and form /Inner, which has none and draws
// /Im0; each page binds an /Im0 of its own.
std::string form_over_a_form_without_resources_pdf(int pages);

// `pages` 200 × 200 pages, each with direct resources of its own that differ
// in one /Properties entry and name one /Font object of `names` fonts,
// /F0 …, and one /ExtGState object; content without resources uses them all,
// drawn by each page as:
enum class bound_by {
    glyph,        // a glyph of the Type 3 font /T (in /Font) without resources
    direct_glyph, // the same, /T a direct dictionary in /Font
    soft_mask,    // the group (/Name /Group) of a soft mask /SM in /ExtGState
    appearance,   // the appearance (/Name /Stamp) of a stamp every page shows
    no_names,     // the same appearance drawing a square, no name
};
// What else the pages' own resources hold, beside the names used:
enum class page_differs {
    // one /Properties entry of their own
    properties,
    // a direct /XObject of their own: an image of their own under /Own,
    // and one form /B without resources (drawing a square) that the
    // content without resources draws after its 200 names
    own_image,
    // the same, one image under a name of their own, /Own0 …
    own_name,
    // /Own as in own_image, and B sets the graphics state /GS0 (one
    // object, in a direct /ExtGState of their own that also holds an
    // /Own<i> of their own): a name reached at the second level
    second_level,
    // /Own as in own_image, drawn by the content without resources too: it
    // draws otherwise on each page
    own_image_drawn,
};
std::string pages_binding_names_alike_pdf(int pages, bound_by shape,
                                          page_differs differs = page_differs::properties, int names = 200);

} // namespace test_support
