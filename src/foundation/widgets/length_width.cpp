#include "foundation/widgets/length_width.h"

#include "foundation/module1.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// The most integer digits a length up to the largest sheet has in any unit.
int integer_digits() {
    int digits = 1;
    for (const std::string& unit : Module1::unit_array) {
        const double per_unit = Module1::to_points(1, unit);
        if (per_unit <= 0) continue;
        const int n = static_cast<int>(std::floor(std::log10(largest_sheet_points / per_unit))) + 1;
        digits = std::max(digits, n);
    }
    return digits;
}

} // namespace

int length_field_width(const QLineEdit& field, bool is_signed) {
    const QFontMetrics fm = field.fontMetrics();
    // Any digit may stand in any place; a proportional font's widest one counts.
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(d)));
    const int text = (integer_digits() + 2) * digit + fm.horizontalAdvance(QLatin1Char('.')) +
                     (is_signed ? fm.horizontalAdvance(QLatin1Char('-')) : 0);

    // What the frame, the text margins and QLineEdit's own margin of 2 pixels
    // at each side take, the pixel kept for the cursor and a last glyph's overhang.
    QStyleOptionFrame panel;
    panel.initFrom(&field);
    panel.rect = QRect(0, 0, 200, field.height());
    panel.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &field) : 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &field);
    const QMargins margins = field.textMargins();
    const int chrome = panel.rect.width() - contents.width() + margins.left() + margins.right() + 2 * 2 + 1 +
                       std::max(0, -fm.minRightBearing());
    return text + chrome;
}
