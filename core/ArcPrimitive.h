#pragma once
// An unlit arc: start rotated about the axis normal through centre by angle
// degrees in NumSegments steps. The points are computed once, by the
// constructor; the setters change only their own field.

#include "core/Color.h"
#include "core/GraphicsPrimitive.h"
#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {

class ArcPrimitive : public UnlitPrimitive {
public:
    ArcPrimitive() = default;
    ArcPrimitive(const Point3d& center, const Point3d& normal, const Point3d& start, double angle, int numSegments,
                 const Color& color, int width, unsigned int id);

    const Point3d& GetCenter() const { return m_center; }
    void SetCenter(const Point3d& center) { m_center = center; }
    const Point3d& GetNormal() const { return m_normal; }
    void SetNormal(const Point3d& normal) { m_normal = normal; }
    const Point3d& GetStart() const { return m_start; }
    void SetStart(const Point3d& start) { m_start = start; }
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = static_cast<float>(angle); }
    int GetNumSegments() const { return m_numSegments; }
    void SetNumSegments(int numSegments) { m_numSegments = numSegments; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetNumPoints() const { return static_cast<int>(m_points.size()); }
    // Unchecked: callers pass 0 .. GetNumPoints() - 1.
    const Point3d& GetPointAt(int i) const { return m_points[i]; }

    // ID, centre, normal, start, colour (A kept), the points as raw floats
    // behind an array count, angle, number of segments, width.
    void Serialize(CArchive& ar);

private:
    Point3d m_center;
    Point3d m_normal;
    Point3d m_start;
    float m_angle = 0.0f;
    int32_t m_numSegments = 0;
    Color m_color;
    int32_t m_width = 0;
    Point3d::Array m_points;
};

} // namespace Orlun_MolecularDataModel
