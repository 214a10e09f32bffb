/*
 * Decides whether a shared piece of page content can be drawn as a form of its own and still look
 * the same. It maps the page box back through the inverse of the matrix in force to get the form's
 * box, and checks that the graphics states set before it leave no soft mask. It also counts the
 * underscores on /Part names, so that a new form name clashes with none already in use.
 */
#include "foundation/pdf/part_drawing.h"

#include <algorithm>
#include <cmath>

namespace pdf_detail {

namespace {

// Past this a box is not drawn alike by readers working in single precision.
constexpr double far_out = 1e7;

} // namespace

std::optional<pdf_rect> form_box_under(const content_balance::matrix& m, const pdf_rect& page) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || det == 0) return std::nullopt;
    // The inverse of [a b c d e f].
    const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    const double e = -(m.e * a + m.f * c), f = -(m.e * b + m.f * d);
    // Starts inverted, so the first corner sets all four bounds.
    pdf_rect box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (double x : {page.left, page.right})
        for (double y : {page.bottom, page.top}) {
            // Worked example: for m = [2 0 0 2 10 0], det is 4, a is 0.5 and e is -5, so page x =
            // 20 maps to u = 5.
            const double u = a * x + c * y + e, v = b * x + d * y + f;
            box = {std::min(box.left, u), std::min(box.bottom, v), std::max(box.right, u),
                   std::max(box.top, v)};
        }
    for (double v : {box.left, box.bottom, box.right, box.top})
        if (!std::isfinite(v) || std::fabs(v) > far_out) return std::nullopt;
    // A unit more each way: written to four decimals, it still holds the page.
    return pdf_rect{box.left - 1, box.bottom - 1, box.right + 1, box.top + 1};
}

bool states_draw_forms_alike(QPDFObjectHandle resources, const std::vector<std::string>& names) {
    if (names.empty()) return true;
    QPDFObjectHandle states = resources.isDictionary() ? resources.getKey("/ExtGState") : resources;
    if (!states.isDictionary()) return false;
    bool masked = false;
    for (const std::string& name : names) {
        // An empty name resolves to null and so fails the check below.
        QPDFObjectHandle state = name.empty() ? QPDFObjectHandle::newNull() : states.getKey("/" + name);
        if (!state.isDictionary()) return false;
        QPDFObjectHandle mask = state.getKey("/SMask");
        // A state without /SMask keeps the earlier setting, and /None clears it.
        if (!mask.isNull()) masked = !mask.isNameAndEquals("/None");
    }
    return !masked;
}

std::size_t part_marks_of(std::string_view name) {
    constexpr std::string_view part = "/Part";
    if (name.substr(0, part.size()) != part) return 0;
    std::size_t at = part.size();
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    if (at == part.size()) return 0;
    const std::size_t underscores = name.size() - at;
    if (name.find_first_not_of('_', at) != std::string_view::npos) return 0;
    // "/Part3__" gives 3, "/Part3" gives 1, while "/Part" and "/Part3_x" give 0.
    return underscores + 1;
}

} // namespace pdf_detail
