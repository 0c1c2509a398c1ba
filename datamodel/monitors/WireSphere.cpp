/*
 * Adds nine full arcs to the list: three great circles and, at plus and minus half the radius
 * along each axis, a smaller circle lying on the sphere.
 */
#include "datamodel/monitors/WireSphere.h"

#include "core/DisplayList3D.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

void AddWireSphere(DisplayList3D& list, const Point3d& c, float radius, int segments, const Color& color,
                   unsigned id)
{
    const Point3d x(1, 0, 0);
    const Point3d y(0, 1, 0);
    const Point3d z(0, 0, 1);
    const double h = radius * 0.5;
    // Radius of those small circles: radius 2 gives h 1 and r √3, about 1.73.
    const double r = std::sqrt(static_cast<double>(radius) * radius - h * h);
    auto circle = [&](const Point3d& center, const Point3d& normal, const Point3d& start) {
        list.Add(ArcPrimitive(center, normal, start, 360.0, segments, color, 1, id));
    };
    circle(c, y, c + radius * x);
    circle(c, z, c + radius * x);
    circle(c, x, c + radius * y);
    circle(c + h * x, x, c + h * x + r * y);
    circle(c - h * x, x, c - h * x + r * y);
    circle(c + h * y, y, c + h * y + r * x);
    circle(c - h * y, y, c - h * y + r * x);
    circle(c + h * z, z, c + h * z + r * x);
    circle(c - h * z, z, c - h * z + r * x);
}

} // namespace Orlun_MolecularDataModel
