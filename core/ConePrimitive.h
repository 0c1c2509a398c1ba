#pragma once
// A lit cone from a base disc to a tip. Cones have one display-list array
// whatever their colour, yield no pick dots and keep their IDs when the
// list's IDs are translated.

#include "core/Color.h"
#include "core/GraphicsPrimitive.h"
#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {

class ConePrimitive : public LitPrimitive {
public:
    ConePrimitive() = default;
    ConePrimitive(const Point3d& base, const Point3d& tip, const Color& color, double radius, unsigned int id)
        : LitPrimitive(id), m_base(base), m_tip(tip), m_color(color), m_radius(static_cast<float>(radius))
    {
    }

    const Point3d& GetBase() const { return m_base; }
    void SetBase(const Point3d& base) { m_base = base; }
    const Point3d& GetTip() const { return m_tip; }
    void SetTip(const Point3d& tip) { m_tip = tip; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    // The radius of the base.
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = static_cast<float>(radius); }

    // The lit fields, base, tip, colour (A kept), radius.
    void Serialize(CArchive& ar);

private:
    Point3d m_base;
    Point3d m_tip;
    Color m_color;
    float m_radius = 0.0f;
};

} // namespace Orlun_MolecularDataModel
