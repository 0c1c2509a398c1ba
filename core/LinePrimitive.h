#pragma once
// An unlit line of a width in pixels between two coloured ends. Its halves
// meet at the midpoint and are picked apart: ID for the first half, ID2 for
// the second.

#include "core/GraphicsPrimitive.h"
#include "core/Vertex.h"

namespace Orlun_MolecularDataModel {

class LinePrimitive : public UnlitPrimitive {
public:
    LinePrimitive() = default;
    LinePrimitive(const Point3d& end1, const Point3d& end2, const Color& color, int width, unsigned int id)
        : LinePrimitive(end1, color, end2, color, width, id)
    {
    }
    LinePrimitive(const Point3d& end1, const Point3d& end2, const Color& color, int width, unsigned int id,
                  unsigned int id2)
        : UnlitPrimitive(id), m_end1(end1, color), m_end2(end2, color), m_width(width), m_ID2(id2)
    {
    }
    LinePrimitive(const Point3d& end1, const Color& color1, const Point3d& end2, const Color& color2, int width,
                  unsigned int id)
        : UnlitPrimitive(id), m_end1(end1, color1), m_end2(end2, color2), m_width(width), m_ID2(id)
    {
    }

    const Point3d& GetEnd1() const { return m_end1.GetPoint(); }
    void SetEnd1(const Point3d& end) { m_end1.SetPoint(end); }
    const Point3d& GetEnd2() const { return m_end2.GetPoint(); }
    void SetEnd2(const Point3d& end) { m_end2.SetPoint(end); }
    Color GetColor1() const { return m_end1.GetColor(); }
    void SetColor1(const Color& color) { m_end1.SetColor(color); }
    Color GetColor2() const { return m_end2.GetColor(); }
    void SetColor2(const Color& color) { m_end2.SetColor(color); }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    unsigned int GetID1() const { return m_ID; }
    void SetID1(unsigned int id) { m_ID = id; }
    unsigned int GetID2() const { return m_ID2; }
    void SetID2(unsigned int id) { m_ID2 = id; }

    // ID, both end vertices (A dropped), width, ID2.
    void Serialize(CArchive& ar);

private:
    Vertex m_end1;
    Vertex m_end2;
    int32_t m_width = 1;
    uint32_t m_ID2 = 0;
};

} // namespace Orlun_MolecularDataModel
