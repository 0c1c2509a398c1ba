#pragma once
// A cylinder of the document tree: one lit cylinder primitive, picked as the
// object by its body and both ends, with a transparency flag. The position is
// kept at the midpoint of the ends, however the cylinder is moved. Its own
// event 1 tells listeners that the radius changed.

#include "core/CylinderPrimitive.h"
#include "datamodel/objects/Geometric.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class CylinderObject : public Geometric {
    DECLARE_MODEL_CLASS(CylinderObject)

public:
    enum EventCode : unsigned short {
        eventRadiusChanged = 1,
    };

    CylinderObject();
    explicit CylinderObject(Object* parent);

    const CylinderPrimitive& GetCylinder() const { return m_cylinder; }
    void SetEnd1(const Point3d& end);
    void SetEnd2(const Point3d& end);
    double GetRadius() const { return m_cylinder.GetRadius(); }
    // Raises eventRadiusChanged.
    void SetRadius(float radius);
    // Both ends' colours and the object's.
    void SetColor(const Color& color) override;
    // One end's colour and the object's.
    void SetColor1(const Color& color);
    void SetColor2(const Color& color);
    bool GetTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }

    // Moves the whole cylinder so that its midpoint lands on position.
    void SetXYZ(const Point3d& position) override;
    // Each moves both ends and raises Geometric's eventMoved.
    void Rotate(const Point3d& a, const Point3d& b, double degrees) override;
    void Rotate(const Point3d& axis, double degrees) override;
    void Transform(const Matrix4x4& m) override;
    void Translate(const Point3d& delta) override;

    void SetEventMask(unsigned classType, unsigned short code) override;
    void UnsetEventMask(unsigned classType, unsigned short code) override;
    void ClearEventMask() override;

    // "Name", "ID", "Color1", "Color2" (colour texts), "End1", "End2"
    // ("%.4f %.4f %.4f"; three finite numbers), "Radius" ("%.3f"; a finite
    // number, not negative), "Transparent" (as the sphere's); other names go to
    // Geometric.
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // Both ends in the selection colour while selected, else in their own
    // colours, half transparent when flagged.
    void NormalDisplay(DisplayList3D& list) override;

    // Geometric's form, the cylinder, the flag as an int32.
    void Serialize(CArchive& ar) override;
    // "CylinderObject Cylinder" (byte block), "CylinderObject Transparent" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    CylinderObject(const CylinderObject& other) = default;

    bool IsEventMaskSet(unsigned classType, unsigned short code) const
    {
        return classType == CylinderObject::classType ? (m_cylinderEventMask & code) != 0
                                                      : Geometric::IsEventMaskSet(classType, code);
    }

private:
    // The position to the ends' midpoint; raises eventMoved.
    void FollowEnds();

    CylinderPrimitive m_cylinder;
    bool m_transparent = false;
    uint8_t m_cylinderEventMask = 0;
};

} // namespace Orlun_MolecularDataModel
