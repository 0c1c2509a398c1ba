/*
 * Accumulates the bounding box and mean of finite points for GetBox.
 */
#include "core/ExtentBox.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

namespace {

bool IsFinite(const Point3d& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}

} // namespace

void ExtentBox::Widen(const Point3d& point, const Matrix4x4& matrix)
{
    if (IsFinite(point))
        Widen(point * matrix);
}

void ExtentBox::Widen(const Point3d& point)
{
    // NaN or infinite coordinates would spoil min, max and the sum, so they are skipped uncounted.
    if (!IsFinite(point))
        return;
    ++m_counted;
    m_min.Minimum(point);
    m_max.Maximum(point);
    m_sum[0] += point.GetX();
    m_sum[1] += point.GetY();
    m_sum[2] += point.GetZ();
}

Point3d ExtentBox::GetBox(Point3d& min, Point3d& max) const
{
    // Else the inverted start values would leak out.
    if (m_counted == 0) {
        min = max = Point3d::origin;
        return Point3d::origin;
    }
    min = m_min;
    max = m_max;
    // Mean per axis: points (0,0,0) and (2,4,6) give (1,2,3).
    const double n = static_cast<double>(m_counted);
    return Point3d(m_sum[0] / n, m_sum[1] / n, m_sum[2] / n);
}

} // namespace Orlun_MolecularDataModel
