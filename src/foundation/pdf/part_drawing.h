// What a part of a page's content drawn as a form of its own (a Do with the
// form's matrix the identity) needs to draw what the same content drawn in
// its place draws: a box that clips nothing of the page in the matrix in
// force, and a graphics state readers draw forms in as they draw content.
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include "foundation/pdf/content_balance.h"
#include "foundation/pdf/pdf_document.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf_detail {

// The box, in the space `ctm` maps to the space the content started in, that
// holds all of `page` there: the bounds of the page's corners mapped back,
// with room for the rounding of its written numbers. None where `ctm`
// cannot be inverted or the box is past the numbers readers draw with.
std::optional<pdf_rect> form_box_under(const content_balance::matrix& ctm, const pdf_rect& page);

// Whether a form drawn under the ExtGStates `names` (keys without their
// slash, in the order they were set) of `resources` draws what the same
// content draws joined. Alpha, blend mode, line and text state, transfer
// and the like reach each object the form paints as they reach content;
// under a soft mask Ghostscript draws a form otherwise. A later /SMask
// replaces an earlier one. False where a name does not resolve.
bool states_draw_forms_alike(QPDFObjectHandle resources, const std::vector<std::string>& names);

// For a resource name (a key, slash first, # escapes decoded) of the form
// /Part<digits> followed by underscores, the names given to the forms of
// shared parts: one more than its underscores; 0 for any other name.
std::size_t part_marks_of(std::string_view name);

} // namespace pdf_detail
