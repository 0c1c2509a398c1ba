#pragma once
// A point on the way from one object towards a second, or along the normal
// of a normal monitor: at an absolute distance, or at a fraction of the way.

#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class PointOffsetFeature : public GeometryMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(PointOffsetFeature)

public:
    PointOffsetFeature() = default;
    // A normal monitor among the two goes second.
    PointOffsetFeature(Object* parent, Geometric* a, Geometric* b, float offset, bool isPercent);
    // Only a selection of exactly two positioned objects gives items, label and values.
    PointOffsetFeature(Object* parent, const OrdCollection& selection, float offset, bool isPercent);

    // Exactly two positioned objects.
    static bool CanCreate(const OrdCollection& selection);
    // True with "2.0".
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    virtual Point3d GetPoint() const;
    virtual float GetOffset() const;
    virtual void SetOffset(float offset);
    // Whether the offset is a fraction of the way (0.5: half way).
    virtual bool GetIsPercent() const;
    virtual void SetIsPercent(bool isPercent);
    // Item 1 is a normal monitor.
    virtual bool HasNormal() const;

    Point3d GetXYZ() const override;
    // The position follows the items only.
    void SetXYZ(const Point3d& position) override;
    Point3d GetAnnotationXYZ() const override;
    // "label:0.50%" (the per cent sign for a fraction; no label, no colon).
    std::string GetAnnotation() const override;
    void NormalDisplay(DisplayList3D& list) override;
    void FastDisplay(DisplayList3D& list) override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Geometric's, then "Offset" and "Is Percent".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Offset": one finite number; "Is Percent": "True" in any case, anything else false.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, the offset (float), is-percent (one byte).
    void Serialize(CArchive& ar) override;
    // Keys "PointOffsetFeature Offset" (float), "PointOffsetFeature Is Percent" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    PointOffsetFeature(const PointOffsetFeature& other) = default;

    void Calculate() override;

private:
    void Watch(Geometric* a, Geometric* b);

    float m_offset = 0.0f;
    bool m_isPercent = false;
};

} // namespace Orlun_MolecularDataModel
