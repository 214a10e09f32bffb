// Turns the drawing coordinates of the current output page so that a page of
// w x h points placed at the origin afterwards shows turned by the angle and
// fills the box that starts at the origin (h x w for 90 and 270).
#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"

namespace Module1 {

void page_rotate(int angle, double w, double h) {
    if (!pdfo) return; // no document to draw on
    switch (angle) {
    case 90:
        pdfo->rotate_coords(90, h, 0);
        break;
    case 180:
        pdfo->rotate_coords(180, w, h);
        break;
    case 270:
        pdfo->rotate_coords(270, 0, w);
        break;
    default:
        break; // other angles leave the coordinates as they are
    }
}

} // namespace Module1
