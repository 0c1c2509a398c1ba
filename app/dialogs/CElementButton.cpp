/*
 * Paints an element button as a flat fill in its colour, with the symbol centred and a dotted
 * focus frame, both in a contrasting black or white.
 */
#include "app/dialogs/CElementButton.h"

#include <QPainter>

QColor CElementButton::SymbolColor(COLORREF color)
{
    const double red = color & 0xff, green = (color >> 8) & 0xff, blue = (color >> 16) & 0xff;
    // White (all 255) gives 255/765 ≈ 0.33, so black is drawn; pure blue gives about 28/765 ≈
    // 0.04, so white is drawn.
    return (0.30 * red + 0.59 * green + 0.11 * blue) / 765.0 >= 0.15 ? QColor(Qt::black) : QColor(Qt::white);
}

void CElementButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect rect = this->rect();
    painter.fillRect(rect, ToQColor(GetColor()));
    if (hasFocus()) {
        rect.adjust(1, 1, -1, -1);
        painter.setPen(QPen(SymbolColor(GetColor()), 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.setPen(SymbolColor(GetColor()));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text());
}
