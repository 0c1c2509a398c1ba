#pragma once
// A sphere of the document tree: one lit sphere primitive, picked as the
// object, with a transparency flag. Its own event 1 tells listeners that the
// radius changed.

#include "core/SpherePrimitive.h"
#include "datamodel/objects/Geometric.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class SphereObject : public Geometric {
    DECLARE_MODEL_CLASS(SphereObject)

public:
    enum EventCode : unsigned short {
        eventRadiusChanged = 1,
    };

    SphereObject();
    explicit SphereObject(Object* parent);

    const SpherePrimitive& GetSphere() const { return m_sphere; }
    void SetCenter(const Point3d& center) { SetXYZ(center); }
    // Moves the centre with the position.
    void SetXYZ(const Point3d& position) override;
    double GetRadius() const { return m_sphere.GetRadius(); }
    // Raises eventRadiusChanged.
    void SetRadius(float radius);
    // The sphere's colour and the object's.
    void SetColor(const Color& color) override;
    Color GetColor() const override { return m_sphere.GetColor(); }
    bool GetTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }

    void SetEventMask(unsigned classType, unsigned short code) override;
    void UnsetEventMask(unsigned classType, unsigned short code) override;
    void ClearEventMask() override;

    // Geometric's, then "Radius" ("%.3f"; a finite number, not negative) and
    // "Transparent" ("True"/"False"; "no" or "false" in any case make it opaque,
    // any other text transparent).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // In the selection colour while selected, else in its own colour, half
    // transparent when flagged.
    void NormalDisplay(DisplayList3D& list) override;

    // Geometric's form, the sphere, the flag as an int32.
    void Serialize(CArchive& ar) override;
    // "SphereObject Sphere" (byte block), "SphereObject Transparent" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    SphereObject(const SphereObject& other) = default;

    bool IsEventMaskSet(unsigned classType, unsigned short code) const
    {
        return classType == SphereObject::classType ? (m_sphereEventMask & code) != 0
                                                    : Geometric::IsEventMaskSet(classType, code);
    }

private:
    SpherePrimitive m_sphere;
    bool m_transparent = false;
    uint8_t m_sphereEventMask = 0;
};

} // namespace Orlun_MolecularDataModel
