#pragma once
// The normal of a plane monitor, standing on the foot of a point's projection
// onto the plane and drawn as a rod with a ball at its tip.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class PlaneMonitor;

class NormalMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(NormalMonitor)

public:
    NormalMonitor() = default;
    NormalMonitor(Object* parent, PlaneMonitor* plane, Geometric* point);
    // The last plane monitor and the last other Geometric of the selection.
    NormalMonitor(Object* parent, const OrdCollection& selection);

    // Exactly two objects: a plane monitor and another Geometric.
    static bool CanCreate(const OrdCollection& selection);
    // True, text unchanged.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    virtual const Point3d& GetNormal() const;
    virtual void SetNormalLength(float length);
    virtual float GetNormalLength() const;

    Point3d GetXYZ() const override;
    // The position follows the items only.
    void SetXYZ(const Point3d& position) override;
    Point3d GetAnnotationXYZ() const override;
    void NormalDisplay(DisplayList3D& list) override;
    void FastDisplay(DisplayList3D& list) override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Geometric's, then "Length".
    int GetProperties(ObjectProperty::Array& properties) const override;
    // "Length": "%.1f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Length": one finite number.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, then the length as a float.
    void Serialize(CArchive& ar) override;
    // Key "NormalMonitor Normal Length" (float).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    NormalMonitor(const NormalMonitor& other);

    void Calculate() override;

private:
    // Item 0 when it is a plane monitor: a selection, identifiers or a damaged
    // file can give anything there, and then nothing is measured or drawn.
    const PlaneMonitor* GetPlane() const;
    void DisplayTip(DisplayList3D& list, bool fast) const;

    Point3d m_normal;
    float m_length = 1.0f;
};

} // namespace Orlun_MolecularDataModel
