#pragma once
// A screen-aligned rectangle of width x height pixels drawn at the
// projection of a 3-D anchor. It has no stored form.

#include "core/Color.h"
#include "core/GraphicsPrimitive.h"
#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {

class Rect2DPrimitive : public UnlitPrimitive {
public:
    Rect2DPrimitive() = default;
    Rect2DPrimitive(const Point3d& anchor, const Color& color, int width, int height, unsigned int id)
        : UnlitPrimitive(id), m_anchor(anchor), m_color(color), m_width(width), m_height(height)
    {
    }

    const Point3d& GetCoord() const { return m_anchor; }
    void SetCoord(const Point3d& anchor) { m_anchor = anchor; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }

private:
    Point3d m_anchor;
    Color m_color;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace Orlun_MolecularDataModel
