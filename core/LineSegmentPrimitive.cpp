#include "core/LineSegmentPrimitive.h"

namespace Orlun_MolecularDataModel {

void LineSegmentPrimitive::SetPoints(const Point2d::Array& points)
{
    if (points.size() < 2)
        return;
    // Copied before the assignment: points may be this segment's own array.
    const Point2d p1 = points[0];
    const Point2d p2 = points[1];
    m_points.assign({p1, p2});
}

} // namespace Orlun_MolecularDataModel
