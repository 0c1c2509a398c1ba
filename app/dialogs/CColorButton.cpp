/*
 * Paints the colour button by hand: a filled background, a two-pixel 3-D frame that sinks while
 * pressed, a dotted focus rectangle, a swatch in the stored colour, and the text centred over the
 * whole button. ToQColor unpacks the 0x00BBGGRR value that SetColor stores.
 */
#include "app/dialogs/CColorButton.h"

#include <QPainter>

namespace {

// When raised, the outer edge is light on the top-left and dark on the bottom-right, and the inner
// edge adds the Dark colour on the bottom-right only. When sunken, the outer colours swap and the
// inner edge darkens the top-left.
void DrawFrame(QPainter& painter, QRect rect, bool sunken, const QPalette& palette)
{
    const QColor dark = palette.color(QPalette::Shadow);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor light = Qt::white;
    const QColor topLeft = sunken ? dark : light;
    const QColor bottomRight = sunken ? light : dark;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.setPen(sunken ? dark : shadow);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (sunken) {
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }
}

} // namespace

void CColorButton::SetColor(COLORREF color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QColor CColorButton::ToQColor(COLORREF color)
{
    // Red sits in the low byte, so 0x000080FF gives red 255, green 128 and blue 0.
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect rect = this->rect();
    painter.fillRect(rect, palette().color(QPalette::Button));
    const bool sunken = isDown();
    DrawFrame(painter, rect, sunken, palette());
    // Moving the inset one pixel while pressed makes the swatch look pushed in along with its
    // frame.
    if (sunken)
        rect.translate(1, 1);
    rect.adjust(2, 2, -2, -2);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    rect.adjust(1, 1, -1, -1);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.setBrush(ToQColor(m_color));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(this->rect(), Qt::AlignCenter, text());
}
