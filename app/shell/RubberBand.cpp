/*
 * Draws a selection outline on a child widget that covers its parent view. ShowLasso or ShowBox
 * store the points, colour and shape, resize to the parent, show and ask for a repaint. paintEvent
 * draws from the stored points, and Erase empties them and hides.
 */
#include "app/shell/RubberBand.h"

#include <QPainter>
#include <QPolygon>

RubberBand::RubberBand(QWidget* view) : QWidget(view)
{
    // Clicks pass through to the view underneath, so the band never takes mouse input away from
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void RubberBand::ShowLasso(const std::vector<CPoint>& points, const QColor& color)
{
    m_points = points;
    m_box = false;
    m_color = color;
    // The size is refit on each show, so a view resized since the last show is still covered.
    setGeometry(parentWidget()->rect());
    show();
    update();
}

void RubberBand::ShowBox(const CPoint& from, const CPoint& to, const QColor& color)
{
    m_points = {from, to};
    m_box = true;
    m_color = color;
    setGeometry(parentWidget()->rect());
    show();
    update();
}

void RubberBand::Erase()
{
    m_points.clear();
    hide();
}

void RubberBand::paintEvent(QPaintEvent*)
{
    if (m_points.empty())
        return;
    QPainter painter(this);
    // The points are in device pixels.
    const qreal ratio = devicePixelRatioF();
    // A point at device pixel (200, 100) with a ratio of 2 lands at logical (100, 50).
    painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.setPen(QPen(m_color, 0));
    if (m_box) {
        const QRect box(QPoint(m_points[0].x, m_points[0].y), QPoint(m_points[1].x, m_points[1].y));
        painter.drawRect(box.normalized());
        return;
    }
    QPolygon line;
    for (const CPoint& point : m_points)
        line << QPoint(point.x, point.y);
    painter.drawPolyline(line);
    painter.setPen(QPen(m_color, 0, Qt::DashLine));
    painter.drawLine(line.back(), line.front());
}
