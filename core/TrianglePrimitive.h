#pragma once
// A lit flat triangle of one colour. The display list has one array of
// triangles whatever their colour.

#include "core/Color.h"
#include "core/GraphicsPrimitive.h"
#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {

class TrianglePrimitive : public LitPrimitive {
public:
    TrianglePrimitive() = default;
    TrianglePrimitive(const Point3d& end1, const Point3d& end2, const Point3d& end3, const Point3d& normal,
                      const Color& color, unsigned int id)
        : LitPrimitive(id), m_end1(end1), m_end2(end2), m_end3(end3), m_normal(normal), m_color(color)
    {
    }

    const Point3d& GetEnd1() const { return m_end1; }
    void SetEnd1(const Point3d& end) { m_end1 = end; }
    const Point3d& GetEnd2() const { return m_end2; }
    void SetEnd2(const Point3d& end) { m_end2 = end; }
    const Point3d& GetEnd3() const { return m_end3; }
    void SetEnd3(const Point3d& end) { m_end3 = end; }
    const Point3d& GetNormal() const { return m_normal; }
    void SetNormal(const Point3d& normal) { m_normal = normal; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }

    // The corners and the normal; colour and ID do not count.
    bool operator==(const TrianglePrimitive& t) const
    {
        return m_end1 == t.m_end1 && m_end2 == t.m_end2 && m_end3 == t.m_end3 && m_normal == t.m_normal;
    }
    bool operator!=(const TrianglePrimitive& t) const { return !(*this == t); }

    // The lit fields, three vertices of a corner and the colour (A dropped;
    // the colour is read back from the first), the normal.
    void Serialize(CArchive& ar);

private:
    Point3d m_end1;
    Point3d m_end2;
    Point3d m_end3;
    Point3d m_normal;
    Color m_color;
};

} // namespace Orlun_MolecularDataModel
