#pragma once
// An open screen-space line through a list of points, of a colour and a
// width in pixels: the base of the overlay segments and polylines.

#include "core/Color.h"
#include "core/GraphicsPrimitive.h"
#include "core/Point2d.h"

namespace Orlun_MolecularDataModel {

class UnlitLinePrimitive : public UnlitPrimitive {
public:
    // No points, white, width 1.
    explicit UnlitLinePrimitive(unsigned int id = 0) : UnlitPrimitive(id) {}
    UnlitLinePrimitive(const Point2d::Array& points, const Color& color, int width, unsigned int id)
        : UnlitPrimitive(id), m_points(points), m_color(color), m_width(width)
    {
    }
    UnlitLinePrimitive(const Color& color, int width, unsigned int id)
        : UnlitPrimitive(id), m_color(color), m_width(width)
    {
    }

    const Point2d::Array& GetPoints() const { return m_points; }
    virtual void SetPoints(const Point2d::Array& points);
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

    // ID, the points behind an array count, colour (A kept), width.
    virtual void Serialize(CArchive& ar);

protected:
    Point2d::Array m_points;
    Color m_color = Color::White();
    int32_t m_width = 1;
};

} // namespace Orlun_MolecularDataModel
