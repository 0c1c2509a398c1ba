#pragma once
// An unlit dot of a size in pixels. It is also the record of every pick dot
// of the display list: a point and the ID returned when it is hit.

#include "core/GraphicsPrimitive.h"
#include "core/Vertex.h"

namespace Orlun_MolecularDataModel {

class DotPrimitive : public UnlitPrimitive {
public:
    DotPrimitive() = default;
    DotPrimitive(const Point3d& coord, const Color& color, int width, unsigned int id)
        : UnlitPrimitive(id), m_vertex(coord, color), m_width(width)
    {
    }

    const Point3d& GetCoord() const { return m_vertex.GetPoint(); }
    void SetCoord(const Point3d& coord) { m_vertex.SetPoint(coord); }
    Color GetColor() const { return m_vertex.GetColor(); }
    void SetColor(const Color& color) { m_vertex.SetColor(color); }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

    // ID, the vertex (A dropped), width.
    void Serialize(CArchive& ar);

private:
    Vertex m_vertex;
    int32_t m_width = 1;
};

} // namespace Orlun_MolecularDataModel
