/*
 * Paints the logo: a white outlined sheet, inset four pixels, holding four ink tiles in a
 * two-by-two grid.
 */
#include "foundation/widgets/logo_canvas.h"

#include <QPainter>

void tessarin_logo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = QRectF(rect()).adjusted(4, 4, -4, -4);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    const QColor inks[] = {QColor(0, 160, 220), QColor(220, 0, 120), QColor(250, 210, 0), QColor(50, 50, 50)};
    // Three gaps per axis, two outer and one between, so a 100-pixel-wide sheet gives tiles (100 -
    // 9) / 2 = 45.5 wide.
    const double gap = 3, w = (sheet.width() - 3 * gap) / 2, h = (sheet.height() - 3 * gap) / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(inks[i]);
        p.drawRect(
            QRectF(sheet.left() + gap + (i % 2) * (w + gap), sheet.top() + gap + (i / 2) * (h + gap), w, h));
    }
}
