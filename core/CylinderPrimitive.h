#pragma once
// A lit cylinder between two coloured ends. It has three pick IDs: ID for
// its middle and one for each end. The colour of end 1 decides whether the
// display list files it as transparent.

#include "core/GraphicsPrimitive.h"
#include "core/Vertex.h"

namespace Orlun_MolecularDataModel {

class Matrix4x4;

class CylinderPrimitive : public LitPrimitive {
public:
    CylinderPrimitive() = default;
    CylinderPrimitive(const Point3d& end1, const Color& color1, const Point3d& end2, const Color& color2,
                      double radius, unsigned int id)
        : CylinderPrimitive(end1, color1, end2, color2, radius, id, id, id)
    {
    }
    CylinderPrimitive(const Point3d& end1, const Color& color1, const Point3d& end2, const Color& color2,
                      double radius, unsigned int id, unsigned int end1ID, unsigned int end2ID)
        : LitPrimitive(id), m_end1(end1, color1), m_end2(end2, color2), m_radius(static_cast<float>(radius)),
          m_end1ID(end1ID), m_end2ID(end2ID)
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
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = static_cast<float>(radius); }
    unsigned int GetEnd1ID() const { return m_end1ID; }
    void SetEnd1ID(unsigned int id) { m_end1ID = id; }
    unsigned int GetEnd2ID() const { return m_end2ID; }
    void SetEnd2ID(unsigned int id) { m_end2ID = id; }
    bool GetIsCapped() const { return m_isCapped; }
    void SetIsCapped(bool capped) { m_isCapped = capped; }

    // Sets the middle's ID and both end IDs.
    void SetID(unsigned int id)
    {
        m_ID = id;
        m_end1ID = id;
        m_end2ID = id;
    }

    // Rotation by angle degrees about the direction axis through point.
    virtual void Rotate(const Point3d& axis, const Point3d& point, double angle);
    // Rotation about the direction axis through the origin.
    virtual void Rotate(const Point3d& axis, double angle);
    // Each end p becomes p x m.
    virtual void Transform(const Matrix4x4& m);
    virtual void Translate(const Point3d& v);

    // The lit fields, both end vertices (A dropped), the radius. The end IDs
    // and the capped flag are not stored.
    void Serialize(CArchive& ar);

private:
    Vertex m_end1;
    Vertex m_end2;
    float m_radius = 0.0f;
    uint32_t m_end1ID = 0;
    uint32_t m_end2ID = 0;
    bool m_isCapped = true;
};

} // namespace Orlun_MolecularDataModel
