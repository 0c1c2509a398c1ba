/*
 * Turns the view, or with Ctrl the selection, while the left button drags. The press fixes the
 * track circle from the window size. Each move after the second turns by the angles
 * ComputeRotationFromDrag derives from the previous and current pointer positions, and every step
 * after the first runs with merge set. Release or reset clears the track-ball radius and ends the
 * drag.
 */
#include "app/shell/CRotateTool.h"

#include "app/shell/CViewerView.h"
#include "commands/CmdRotate.h"
#include "commands/CmdRotateSelection.h"
#include "renderer/CRenderWGL.h"

#include <algorithm>
#include <cmath>

using namespace Orlun_MolecularDataModel;

Point3d CRotateTool::ComputeRotationFromDrag(bool trackBall, int cx, int cy, int radius, int x1, int y1, int x0,
                                             int y0, unsigned flags)
{
    // The track ball maps both points onto a hemisphere of the given radius and turns about the
    // normal to both, by an angle proportional to the screen distance dragged.
    if (trackBall) {
        if (radius <= 0)
            return Point3d(0, 0, 0);
        const double r2 = static_cast<double>(radius) * radius;
        const auto onBall = [&](int x, int y) {
            const double px = x - cx;
            const double py = y - cy;
            // Points outside the circle get z = 0, since the min keeps the root's argument from
            // going negative, so they lie on the ball's rim.
            return Point3d(px, py, std::sqrt(r2 - std::min(r2, px * px + py * py)));
        };
        const Point3d p0 = onBall(x0, y0);
        const Point3d p1 = onBall(x1, y1);
        // Cross product p0 × p1: the axis perpendicular to both points on the ball.
        Point3d axis(p0.GetY() * p1.GetZ() - p0.GetZ() * p1.GetY(), p0.GetZ() * p1.GetX() - p0.GetX() * p1.GetZ(),
                     p0.GetX() * p1.GetY() - p0.GetY() * p1.GetX());
        const double length = std::sqrt(axis.GetX() * axis.GetX() + axis.GetY() * axis.GetY() +
                                        axis.GetZ() * axis.GetZ());
        // A near-zero axis, for a drag that barely moved, is left unnormalised rather than divided
        // by almost nothing.
        if (length > 0.0001)
            axis = Point3d(axis.GetX() / length, axis.GetY() / length, axis.GetZ() / length);
        // Drag length over radius times 90 degrees (pi/2 in radians, then 57.29578 degrees per
        // radian). With radius 240, a 240-pixel drag gives -90.
        const double angle = -(std::hypot(x1 - x0, y1 - y0) / radius) * 1.5707964 * 57.29578;
        return Point3d(angle * axis.GetX(), angle * axis.GetY(), angle * axis.GetZ());
    }
    // With Shift, the turn is the angle between the two points as seen from the centre, so the
    // view spins in the screen's plane.
    if ((flags & shiftKey) != 0) {
        const double ax = x1 - cx;
        const double ay = y1 - cy;
        const double bx = x0 - cx;
        const double by = y0 - cy;
        // Within 10 pixels of the centre the direction is too unsteady to measure, so no turn.
        if (std::hypot(ax, ay) < 10.0 || std::hypot(bx, by) < 10.0)
            return Point3d(0, 0, 0);
        const double cosine = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
        double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * 57.29578;
        // The sign of the 2D cross product tells whether the drag went one way round the centre or
        // the other.
        if (ax * by - ay * bx < 0)
            angle = -angle;
        return Point3d(0, 0, angle);
    }
    // In an 800×600 window the centre is (400, 300), so side is 600. A 30-pixel drag down gives x
    // = 30·200/600 = 10, and a 30-pixel drag right gives y = -10.
    const double side = 2.0 * std::min(cx, cy);
    if (side <= 0)
        return Point3d(0, 0, 0);
    return Point3d((y1 - y0) * 200.0 / side, (x0 - x1) * 200.0 / side, 0);
}

void CRotateTool::OnLButtonDown(unsigned flags, int x, int y)
{
    CMouseTool::OnLButtonDown(flags, x, y);
    CRenderWGL* renderer = m_view.GetRenderer();
    if (renderer == nullptr)
        return;
    const CSize& size = renderer->GetWindowSize();
    m_centre = CPoint(size.cx / 2, size.cy / 2);
    // 80% of half the smaller side: in an 800×600 window the radius is 0.8·300 = 240.
    m_radius = static_cast<int>(0.8 * (std::min(size.cx, size.cy) / 2));
    if (GetRotateMode() == 1)
        renderer->SetTrackBallRadius(m_radius);
}

void CRotateTool::OnMouseMove(unsigned flags, int x, int y)
{
    if (m_dragCount == 0 || (flags & leftButton) == 0)
        return;
    // The first two moves only follow the pointer, so a click with a tremor
    // stays a click.
    if (m_dragCount > 2) {
        if (m_dragCount == 3)
            m_view.SetMoving(true);
        const bool trackBall = GetRotateMode() == 1;
        const Point3d angles = ComputeRotationFromDrag(trackBall, m_centre.x, m_centre.y, m_radius, x, y, m_point.x,
                                                       m_point.y, flags);
        // The first turning step starts its own undo entry and runs even when its angles are zero;
        // later steps merge into it and are skipped when zero.
        const bool merge = m_dragCount > 3;
        if (angles.GetX() != 0 || angles.GetY() != 0 || angles.GetZ() != 0 || !merge) {
            if ((flags & controlKey) != 0) {
                // The selection turns the other way about y on the track surface than on the track
                // ball.
                const double y2 = trackBall ? angles.GetY() : -angles.GetY();
                CmdRotateSelection turn(static_cast<float>(angles.GetX()), static_cast<float>(y2),
                                        static_cast<float>(angles.GetZ()), false);
                RunCommand(turn, merge, false);
            } else {
                CmdRotate turn(static_cast<float>(angles.GetX()), static_cast<float>(angles.GetY()),
                               static_cast<float>(angles.GetZ()), 0);
                RunCommand(turn, merge, false);
            }
        }
    }
    CMouseTool::OnMouseMove(flags, x, y);
}

void CRotateTool::OnLButtonUp(unsigned flags, int x, int y)
{
    if (m_dragCount == 0)
        return;
    m_point = CPoint(x, y);
    // Tested before the counter is cleared: a drag ending near its start is
    // no click.
    ClickSelect(flags, x, y);
    CMouseTool::OnLButtonUp(flags, x, y);
    // Clears the track-ball radius that the press set in track-ball mode.
    if (m_view.GetRenderer() != nullptr)
        m_view.GetRenderer()->SetTrackBallRadius(0);
    m_view.SetMoving(false);
    FinishDrag();
}

void CRotateTool::Reset(bool releaseCapture)
{
    // A drag in progress is ended the same way a release ends it, without the click test.
    if (m_dragCount > 0) {
        if (m_view.GetRenderer() != nullptr)
            m_view.GetRenderer()->SetTrackBallRadius(0);
        FinishDrag();
    }
    CMouseTool::Reset(releaseCapture);
}
