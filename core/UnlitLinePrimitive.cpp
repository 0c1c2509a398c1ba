/*
 * Streams a screen-space line after its base fields: a point count, the points, the colour, then
 * the width.
 */
#include "core/UnlitLinePrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void UnlitLinePrimitive::SetPoints(const Point2d::Array& points)
{
    // Passing GetPoints() back in is a no-op rather than a self-copy.
    if (&points != &m_points)
        m_points = points;
}

void UnlitLinePrimitive::Serialize(CArchive& ar)
{
    GraphicsPrimitive::Serialize(ar);
    if (ar.IsLoading()) {
        const uint32_t count = ar.ReadCount();
        // Each point takes 16 bytes: two doubles.
        ar.EnsureBytesLeft(count, 2 * sizeof(double));
        // The points are read into a local array first, so a read that fails among them leaves the
        // old points in place.
        Point2d::Array points(count);
        for (Point2d& p : points)
            ar >> p;
        m_points.swap(points);
        m_color.Serialize(ar);
        ar >> m_width;
    } else {
        ar.WriteCount(static_cast<uint32_t>(m_points.size()));
        for (const Point2d& p : m_points)
            ar << p;
        m_color.Serialize(ar);
        ar << m_width;
    }
}

} // namespace Orlun_MolecularDataModel
