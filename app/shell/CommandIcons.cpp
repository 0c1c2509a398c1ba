/*
 * Draws every command picture with a QPainter on a 32-unit grid from small shape helpers, and
 * turns the same drawing into either a multi-size icon or a white-rimmed cursor. Drawings() maps a
 * command or tool number to its drawing function and is built on first use. CommandIcon scales the
 * drawing to each icon size, while CommandCursor paints it at grid size, outlines it and sets a
 * hot spot. Both keep their results in function-local caches keyed by number, so each picture is
 * painted at most once per kind.
 */
#include "app/shell/CommandIcons.h"

#include "app/shell/CDMTreeView.h"
#include "app/shell/CRotateTool.h"
#include "app/shell/CSelectTool.h"
#include "app/shell/CTorsionTool.h"
#include "app/shell/CTranslateTool.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CZoomTool.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentMenuIds.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

// Every picture is drawn on a 32 by 32 grid in these two colours.
const QColor ink(0x2b, 0x3a, 0x4a);
const QColor accent(0x1e, 0x88, 0xa8);

using Drawing = std::function<void(QPainter&)>;

// Sets a stroke-only style: round-capped ink lines of the given width and no fill, so shapes drawn
// after it stay hollow until another helper changes the brush.
void Outline(QPainter& p, double width = 2.5)
{
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Sets a thin 1.5-unit ink border around a solid fill, giving every filled shape the same edge.
void Filled(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Fills the closed polygon through the listed points, in ink by default.
void Polygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& fill = ink)
{
    Filled(p, fill);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// An arrowhead with its tip at tip, pointing along angle (degrees, y down).
void ArrowHead(QPainter& p, QPointF tip, double angle)
{
    // The base corners lie 7 units behind the tip and 4.5 to each side: for angle 0 at tip (29,
    // 16), back is (-7, 0) and side (0, 4.5), giving corners (22, 20.5) and (22, 11.5).
    const double a = angle * std::numbers::pi / 180.0;
    const QPointF back(-std::cos(a) * 7.0, -std::sin(a) * 7.0);
    const QPointF side(-std::sin(a) * 4.5, std::cos(a) * 4.5);
    Polygon(p, {tip, tip + back + side, tip + back - side});
}

// An arc of the circle around centre from start to start + span degrees
// (counter-clockwise on screen), ending in an arrowhead.
void CurvedArrow(QPainter& p, QPointF centre, double rx, double ry, double start, double span)
{
    Outline(p);
    const QRectF box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    // QPainter takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock;
    // fractions of those sixteenths are cut off.
    p.drawArc(box, static_cast<int>(start * 16), static_cast<int>(span * 16));
    const double end = (start + span) * std::numbers::pi / 180.0;
    // The minus on the sine turns the mathematical angle into screen coordinates, where y grows
    // downward, so the tip lands where the drawn arc ends.
    const QPointF tip(centre.x() + rx * std::cos(end), centre.y() - ry * std::sin(end));
    // The tangent of the arc at its end, in screen coordinates.
    const double direction = span > 0 ? -(start + span) - 90.0 : -(start + span) + 90.0;
    // For undo, start 0 and span 160 give direction -250, that is 110 degrees on screen: the head
    // points down and slightly left, along the arc's travel.
    ArrowHead(p, tip, direction);
}

// A filled accent disc with the shared ink border; callers pass a radius where a larger or smaller
// atom is wanted.
void Atom(QPainter& p, QPointF centre, double radius = 4.5)
{
    Filled(p, accent);
    p.drawEllipse(centre, radius, radius);
}

void Molecule(QPainter& p, QPointF a, QPointF b)
{
    // The bond is stroked first so that the two atoms painted after it cover its ends.
    Outline(p, 3.0);
    p.drawLine(a, b);
    Atom(p, a);
    Atom(p, b);
}

// A sheet of paper with its top right corner folded.
void Page(QPainter& p, double left, double top, double width, double height)
{
    Filled(p, Qt::white);
    // The corner is cut 6 units deep: the polygon skips the top right corner, then the polyline
    // draws the fold's crease as a small right angle.
    const double fold = 6.0;
    p.drawPolygon(QPolygonF({QPointF(left, top), QPointF(left + width - fold, top), QPointF(left + width, top + fold),
                             QPointF(left + width, top + height), QPointF(left, top + height)}));
    p.drawPolyline(QPolygonF({QPointF(left + width - fold, top), QPointF(left + width - fold, top + fold),
                              QPointF(left + width, top + fold)}));
}

void Window(QPainter& p, double left, double top, double width, double height)
{
    Filled(p, Qt::white);
    p.drawRect(QRectF(left, top, width, height));
    // A 4-unit accent band across the top, drawn over the white frame and keeping the ink border
    // set by Filled.
    p.setBrush(accent);
    p.drawRect(QRectF(left, top, width, 4.0));
}

void Bar(QPainter& p, double left, double top, double width, double height)
{
    Filled(p, ink);
    p.drawRect(QRectF(left, top, width, height));
}

// Triangles of the animation transport, pointing right or left.
void Play(QPainter& p, double left, double right, double top = 8.0, double bottom = 24.0)
{
    // The tip sits at x = right, halfway between top and bottom, so a right value below left makes
    // the triangle point left, as step back and rewind use.
    Polygon(p, {QPointF(left, top), QPointF(left, bottom), QPointF(right, (top + bottom) / 2)}, accent);
}

void FourWayArrows(QPainter& p)
{
    Outline(p);
    p.drawLine(QPointF(6, 16), QPointF(26, 16));
    p.drawLine(QPointF(16, 6), QPointF(16, 26));
    // The shaft ends at 6 and 26 and the tips at 3 and 29, so each head overlaps a shaft end; 90
    // points down and 270 up because y grows downward.
    ArrowHead(p, {29, 16}, 0);
    ArrowHead(p, {3, 16}, 180);
    ArrowHead(p, {16, 29}, 90);
    ArrowHead(p, {16, 3}, 270);
}

void Sign(QPainter& p, bool plus)
{
    // Centred on (24, 24) in the lower right quarter, so it can be added to a picture that leaves
    // that corner free; without plus only the horizontal bar is drawn.
    Outline(p, 3.0);
    p.drawLine(QPointF(19, 24), QPointF(29, 24));
    if (plus)
        p.drawLine(QPointF(24, 19), QPointF(24, 29));
}

// Built once, on the first call; if two keys were equal, the map's list constructor would keep
// only the first of them.
const std::map<unsigned, Drawing>& Drawings()
{
    static const std::map<unsigned, Drawing> drawings = {
        {CSelectTool::toolId,
         [](QPainter& p) {
             Polygon(p, {{9, 4}, {9, 25}, {14, 20.5}, {18, 28.5}, {21.5, 27}, {17.5, 19}, {24, 19}}, Qt::white);
         }},
        {CRotateTool::toolId, [](QPainter& p) { CurvedArrow(p, {16, 16}, 10, 10, 120, 280); }},
        {CTranslateTool::toolId, FourWayArrows},
        {CZoomTool::toolId,
         [](QPainter& p) {
             // The handle is drawn first so that the white lens painted next covers its inner end;
             // the plus inside the lens comes last.
             Outline(p, 4.0);
             p.drawLine(QPointF(20, 20), QPointF(28, 28));
             Filled(p, Qt::white);
             p.drawEllipse(QPointF(13, 13), 9, 9);
             Outline(p, 2.0);
             p.drawLine(QPointF(9, 13), QPointF(17, 13));
             p.drawLine(QPointF(13, 9), QPointF(13, 17));
         }},
        {CTorsionTool::toolId,
         [](QPainter& p) {
             Molecule(p, {7, 24}, {25, 8});
             CurvedArrow(p, {16, 16}, 11, 5, 200, 250);
         }},
        {moveSelectionCursor,
         [](QPainter& p) {
             FourWayArrows(p);
             Atom(p, {16, 16}, 5);
         }},
        {CViewerView::idFitToScreen,
         [](QPainter& p) {
             Outline(p);
             for (const QPointF corner : {QPointF(4, 4), QPointF(28, 4), QPointF(28, 28), QPointF(4, 28)}) {
                 // Each bracket's arms point inward: for corner (28, 4), dx is -6 and dy is 6,
                 // giving the polyline (28, 10), (28, 4), (22, 4).
                 const double dx = corner.x() < 16 ? 6 : -6;
                 const double dy = corner.y() < 16 ? 6 : -6;
                 p.drawPolyline(QPolygonF({corner + QPointF(0, dy), corner, corner + QPointF(dx, 0)}));
             }
             Molecule(p, {11, 20}, {21, 12});
         }},
        {CViewerView::idCenter,
         [](QPainter& p) {
             Outline(p);
             p.drawEllipse(QPointF(16, 16), 10, 10);
             p.drawLine(QPointF(16, 2), QPointF(16, 10));
             p.drawLine(QPointF(16, 22), QPointF(16, 30));
             p.drawLine(QPointF(2, 16), QPointF(10, 16));
             p.drawLine(QPointF(22, 16), QPointF(30, 16));
             Atom(p, {16, 16}, 3.5);
         }},
        {CViewerView::idSpin,
         [](QPainter& p) {
             Atom(p, {16, 16}, 5);
             CurvedArrow(p, {16, 16}, 13, 6, 160, 300);
         }},
        {CViewerView::idSplitScreenStereo,
         [](QPainter& p) {
             Filled(p, Qt::white);
             p.drawRect(QRectF(2, 7, 13, 18));
             p.drawRect(QRectF(17, 7, 13, 18));
             Atom(p, {9.5, 16}, 3.5);
             Atom(p, {22.5, 16}, 3.5);
         }},
        {CViewerView::idAnimate,
         [](QPainter& p) {
             Filled(p, Qt::white);
             p.drawRect(QRectF(4, 5, 24, 22));
             // Three small bars down each side of the frame, at y 8, 14.5 and 21, with a play
             // triangle between them.
             for (double y : {8.0, 14.5, 21.0}) {
                 Bar(p, 6, y, 2.5, 3);
                 Bar(p, 23.5, y, 2.5, 3);
             }
             Play(p, 12, 21, 11, 21);
         }},
        {CViewerView::idStart, [](QPainter& p) { Play(p, 10, 25, 7, 25); }},
        {CViewerView::idStop, [](QPainter& p) { Bar(p, 9, 9, 14, 14); }},
        {CViewerView::idPause,
         [](QPainter& p) {
             Bar(p, 9, 8, 5, 16);
             Bar(p, 18, 8, 5, 16);
         }},
        {CViewerView::idStepBack,
         [](QPainter& p) {
             Bar(p, 7, 8, 3, 16);
             // Left 24 and right 12 give a triangle pointing left, towards the bar.
             Play(p, 24, 12);
         }},
        {CViewerView::idStepForward,
         [](QPainter& p) {
             Play(p, 8, 20);
             Bar(p, 22, 8, 3, 16);
         }},
        {CViewerView::idRewind,
         [](QPainter& p) {
             Bar(p, 4, 8, 3, 16);
             Play(p, 18, 8);
             Play(p, 28, 18);
         }},
        {CViewerView::idFastForward,
         [](QPainter& p) {
             Play(p, 4, 14);
             Play(p, 14, 24);
             Bar(p, 25, 8, 3, 16);
         }},
        {CViewerView::idSlowDown,
         [](QPainter& p) {
             // This triangle spans y 4 to 20 and x 4 to 17, leaving the lower right quarter free
             // for the sign.
             Play(p, 4, 17, 4, 20);
             Sign(p, false);
         }},
        {CViewerView::idSpeedUp,
         [](QPainter& p) {
             Play(p, 4, 17, 4, 20);
             Sign(p, true);
         }},
        {CDMTreeView::idSelectMode,
         [](QPainter& p) {
             Outline(p, 2.0);
             p.drawLine(QPointF(7, 8), QPointF(7, 24));
             p.drawLine(QPointF(7, 16), QPointF(13, 16));
             p.drawLine(QPointF(7, 24), QPointF(13, 24));
             Filled(p, Qt::white);
             p.drawRect(QRectF(3, 3, 8, 6));
             p.drawRect(QRectF(13, 21, 8, 6));
             Filled(p, accent);
             p.drawRect(QRectF(13, 13, 8, 6));
             Polygon(p, {{20, 11}, {20, 26}, {23.5, 23}, {26, 28.5}, {28.5, 27.5}, {26, 22}, {30.5, 22}}, Qt::white);
         }},
        {CDMTreeView::idVisibilityMode,
         [](QPainter& p) {
             Filled(p, Qt::white);
             QPainterPath eye;
             eye.moveTo(2, 16);
             eye.quadTo(16, 2, 30, 16);
             eye.quadTo(16, 30, 2, 16);
             p.drawPath(eye);
             Atom(p, {16, 16}, 5);
         }},
        {CDMTreeView::idDisplayBonds, [](QPainter& p) { Molecule(p, {7, 23}, {25, 9}); }},
        {CommandIds::windowNew,
         [](QPainter& p) {
             Window(p, 3, 4, 18, 15);
             Window(p, 11, 13, 18, 15);
         }},
        {CommandIds::fullScreen,
         [](QPainter& p) {
             Outline(p);
             p.drawRect(QRectF(9, 9, 14, 14));
             // Angles 225, 315, 45 and 135 point the heads out from the square towards the four
             // corners.
             ArrowHead(p, {3, 3}, 225);
             ArrowHead(p, {29, 3}, 315);
             ArrowHead(p, {29, 29}, 45);
             ArrowHead(p, {3, 29}, 135);
         }},
        {CommandIds::fileNew, [](QPainter& p) { Page(p, 7, 3, 18, 26); }},
        {CommandIds::fileOpen,
         [](QPainter& p) {
             Filled(p, Qt::white);
             p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(11, 7), QPointF(14, 10), QPointF(27, 10),
                                      QPointF(27, 26), QPointF(3, 26)}));
             Polygon(p, {{3, 26}, {8, 15}, {30, 15}, {27, 26}}, accent);
         }},
        {CommandIds::fileSave,
         [](QPainter& p) {
             Filled(p, accent);
             p.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(24, 4), QPointF(28, 8), QPointF(28, 28), QPointF(4, 28)}));
             Filled(p, Qt::white);
             p.drawRect(QRectF(9, 4, 13, 8));
             p.drawRect(QRectF(8, 17, 16, 11));
         }},
        {CommandIds::fileClose,
         [](QPainter& p) {
             Page(p, 5, 3, 18, 26);
             Outline(p, 3.0);
             p.drawLine(QPointF(19, 19), QPointF(28, 28));
             p.drawLine(QPointF(28, 19), QPointF(19, 28));
         }},
        {CViewerView::idPrint,
         [](QPainter& p) {
             Page(p, 9, 3, 14, 10);
             Filled(p, accent);
             p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
             Filled(p, Qt::white);
             p.drawRect(QRectF(9, 20, 14, 9));
         }},
        {DocumentMenuIds::editCut,
         [](QPainter& p) {
             Outline(p);
             p.drawLine(QPointF(10, 4), QPointF(21, 21));
             p.drawLine(QPointF(22, 4), QPointF(11, 21));
             Filled(p, Qt::white);
             p.drawEllipse(QPointF(9, 24), 4.5, 4.5);
             p.drawEllipse(QPointF(23, 24), 4.5, 4.5);
         }},
        {CommandIds::editCopy,
         [](QPainter& p) {
             Page(p, 4, 3, 15, 20);
             Page(p, 13, 9, 15, 20);
         }},
        {CommandIds::editPaste,
         [](QPainter& p) {
             Filled(p, accent);
             p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
             Filled(p, Qt::white);
             p.drawRect(QRectF(10, 3, 10, 5));
             Page(p, 14, 12, 14, 17);
         }},
        {CommandIds::editUndo, [](QPainter& p) { CurvedArrow(p, {17, 18}, 10, 9, 0, 160); }},
        {CommandIds::editRedo, [](QPainter& p) { CurvedArrow(p, {15, 18}, 10, 9, 180, -160); }},
    };
    return drawings;
}

QIcon Draw(const Drawing& drawing)
{
    QIcon icon;
    // One pixmap for each common size lets QIcon pick the closest one instead of scaling a single
    // bitmap.
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawings use 32-unit coordinates, so the painter is scaled by size / 32: a 16-pixel
        // icon draws at 0.5 and a 48-pixel one at 1.5.
        painter.scale(size / 32.0, size / 32.0);
        drawing(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QCursor DrawCursor(const Drawing& drawing, QPoint hotSpot)
{
    // Cursors are drawn unscaled at 32 pixels, so grid units equal pixels and the hot spot is
    // given in grid coordinates.
    QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    painter.end();
    // The rim: the picture's shape in white, spread by two pixels.
    QImage rim = picture;
    painter.begin(&rim);
    // SourceIn keeps the picture's alpha and replaces its colour, so the rim becomes a white
    // silhouette of exactly the drawn shape.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(rim.rect(), Qt::white);
    painter.end();
    QImage cursor(32, 32, QImage::Format_ARGB32_Premultiplied);
    cursor.fill(Qt::transparent);
    painter.begin(&cursor);
    // Drawing the silhouette at every offset from -2 to 2 on both axes, 25 copies, spreads it two
    // pixels in every direction before the picture goes on top.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            painter.drawImage(dx, dy, rim);
    painter.drawImage(0, 0, picture);
    painter.end();
    return QCursor(QPixmap::fromImage(cursor), hotSpot.x(), hotSpot.y());
}

} // namespace

QCursor CommandCursor(unsigned resource)
{
    // Keyed by resource number; a cursor is drawn only on its first request.
    static std::map<unsigned, QCursor> drawn;
    const auto found = drawn.find(resource);
    if (found != drawn.end())
        return found->second;
    const auto drawing = Drawings().find(resource);
    // Unknown numbers fall back to the arrow cursor and are not cached, so each later call
    // searches the drawings again.
    if (drawing == Drawings().end())
        return Qt::ArrowCursor;
    // The magnifier works at its lens; the others at their middle.
    const QPoint hotSpot = resource == CZoomTool::toolId ? QPoint(13, 13) : QPoint(16, 16);
    return drawn.emplace(resource, DrawCursor(drawing->second, hotSpot)).first->second;
}

QIcon CommandIcon(unsigned command)
{
    static std::map<unsigned, QIcon> drawn;
    const auto found = drawn.find(command);
    if (found != drawn.end())
        return found->second;
    const auto drawing = Drawings().find(command);
    // A number without a drawing yields a null QIcon, which is cached too, so the lookup is not
    // repeated.
    QIcon icon = drawing != Drawings().end() ? Draw(drawing->second) : QIcon();
    drawn.emplace(command, icon);
    return icon;
}
