#pragma once
// A lit sphere: a coloured centre and a radius. A non-zero A of the colour
// files it among the display list's transparent spheres.

#include "core/GraphicsPrimitive.h"
#include "core/Vertex.h"

namespace Orlun_MolecularDataModel {

class SpherePrimitive : public LitPrimitive {
public:
    SpherePrimitive() = default;
    SpherePrimitive(const Point3d& center, double radius, const Color& color, unsigned int id)
        : LitPrimitive(id), m_center(center, color), m_radius(static_cast<float>(radius))
    {
    }

    const Point3d& GetCenter() const { return m_center.GetPoint(); }
    void SetCenter(const Point3d& center) { m_center.SetPoint(center); }
    Color GetColor() const { return m_center.GetColor(); }
    void SetColor(const Color& color) { m_center.SetColor(color); }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = static_cast<float>(radius); }

    // The lit fields, the centre vertex (A dropped), the radius as a float.
    void Serialize(CArchive& ar);

private:
    Vertex m_center;
    float m_radius = 0.0f;
};

} // namespace Orlun_MolecularDataModel
