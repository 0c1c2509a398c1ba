#include "renderer/CRender3D.h"

#include "renderer/PolygonMask.h"

#include <cmath>
#include <limits>

using namespace Orlun_MolecularDataModel;

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CRender3D, CRender, "CRender3D", 0)

namespace {

// The pixel a mapped point falls on; false for a point no pixel can hold (a
// mapping without weight yields huge ones). Rounded down, not towards 0: a
// point just left of or above the window lies outside it.
bool ToPixel(const Point3d& p, CPoint& pixel)
{
    constexpr double limit = std::numeric_limits<int>::max();
    const double x = std::floor(p.GetX());
    const double y = std::floor(p.GetY());
    if (!(std::fabs(x) < limit && std::fabs(y) < limit))
        return false;
    pixel = CPoint(static_cast<int>(x), static_cast<int>(y));
    return true;
}

// Appends id unless it repeats the previous dot's.
void Append(unsigned int id, unsigned int& previous, OIDArray& oids)
{
    if (id != previous)
        oids.push_back(id);
    previous = id;
}

} // namespace

template <typename Inside>
int CRender3D::PickDots(const DisplayList3D& list, const Inside& inside, OIDArray& oids)
{
    const Matrix4x4 t = GetModelToScreenTransform();
    // Kept from pick to pick: a protein's dots fill megabytes, and fresh
    // pages for them cost more than projecting them.
    thread_local DisplayList3D::DotArray dots;
    list.GetPickDots(dots);
    unsigned int previous = 0;
    CPoint pixel;
    for (const DotPrimitive& dot : dots)
        if (ToPixel(dot.GetCoord() * t, pixel) && inside(pixel))
            Append(dot.GetID(), previous, oids);

    const Matrix4x4 s = GetModelToScreen2dTransform();
    list.GetPickDots2D(dots);
    previous = 0;
    for (const DotPrimitive& dot : dots) {
        const Point3d& p = dot.GetCoord();
        if (ToPixel(Point3d(p.GetX(), p.GetY(), 0.0) * s, pixel) && inside(pixel))
            Append(dot.GetID(), previous, oids);
    }
    // Boxes by the right end of their top edge, the callouts' too.
    const auto pickBox = [&](const TextBoxPrimitive& box) {
        const Point2d& origin = box.GetOrigin();
        Point3d p = Point3d(origin.GetX(), origin.GetY(), 0.0) * s;
        p.SetX(p.GetX() + box.GetBoxWidth() * GetFontScale());
        if (ToPixel(p, pixel) && inside(pixel))
            Append(box.GetID(), previous, oids);
    };
    for (int i = 0; i < list.GetNumTextBoxes(); ++i)
        pickBox(list.GetTextBox(i));
    for (int i = 0; i < list.GetNumTextCallouts(); ++i)
        pickBox(list.GetTextCallout(i));
    return static_cast<int>(oids.size());
}

int CRender3D::Pick(const DisplayList3D& list, const CRect& rect, const std::vector<CPoint>& polygon, OIDArray& oids)
{
    const PolygonMask mask(rect.Width(), rect.Height(), polygon);
    return PickDots(list, [&mask](const CPoint& p) { return mask.IsSet(p.x, p.y); }, oids);
}

int CRender3D::Pick(const DisplayList3D& list, const CRect& rect, OIDArray& oids)
{
    return PickDots(list, [&rect](const CPoint& p) { return rect.PtInRect(p); }, oids);
}
