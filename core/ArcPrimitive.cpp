/*
 * Draws an arc as a polyline. The constructor rotates the start point around the normal through
 * the center, step by step, and stores numSegments + 1 points. Serialize writes or reads those
 * points as floats, together with the arc's parameters, in one fixed field order.
 */
#include "core/ArcPrimitive.h"

#include "core/Matrix4x4.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

ArcPrimitive::ArcPrimitive(const Point3d& center, const Point3d& normal, const Point3d& start, double angle,
                           int numSegments, const Color& color, int width, unsigned int id)
    : UnlitPrimitive(id), m_center(center), m_normal(normal), m_start(start), m_angle(static_cast<float>(angle)),
      m_numSegments(numSegments), m_color(color), m_width(width)
{
    // n segments give n + 1 points; a non-positive count keeps only the start point.
    m_points.reserve(numSegments > 0 ? numSegments + 1 : 1);
    m_points.push_back(start);
    if (numSegments <= 0)
        return;
    // One rotation by the float-rounded angle divided by numSegments is applied over and over; an
    // angle of 90 with 3 segments steps by 30, giving points at 0, 30, 60 and 90.
    const Matrix4x4 step(normal, center, static_cast<double>(m_angle) / numSegments);
    Point3d p = start;
    for (int i = 0; i < numSegments; ++i) {
        p = p * step;
        m_points.push_back(p);
    }
}

void ArcPrimitive::Serialize(CArchive& ar)
{
    GraphicsPrimitive::Serialize(ar);
    if (ar.IsLoading()) {
        ar >> m_center >> m_normal >> m_start;
        m_color.Serialize(ar);
        const uint32_t count = ar.ReadCount();
        // Before allocating, the archive is asked to confirm that count points of three floats
        // each remain.
        ar.EnsureBytesLeft(count, 3 * sizeof(float));
        Point3d::Array points(count);
        for (Point3d& p : points) {
            float xyz[3];
            ar >> xyz[0] >> xyz[1] >> xyz[2];
            p = Point3d(xyz);
        }
        // The stored points are replaced only once all of them have been read.
        m_points.swap(points);
        ar >> m_angle >> m_numSegments >> m_width;
    } else {
        ar << m_center << m_normal << m_start;
        m_color.Serialize(ar);
        ar.WriteCount(static_cast<uint32_t>(m_points.size()));
        for (const Point3d& p : m_points) {
            float x, y, z;
            p.GetXYZ(x, y, z);
            // Points are stored as floats, so a reloaded arc's points lose double precision.
            ar << x << y << z;
        }
        // This field order must match the loading branch exactly.
        ar << m_angle << m_numSegments << m_width;
    }
}

} // namespace Orlun_MolecularDataModel
