#pragma once
// An excluded volume of a pharmacophore: a grey wire sphere, free in space or
// centred on an atom it follows. It outlives its atom, left free where the
// atom was.

#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class ExclusionFeature : public GeometryMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(ExclusionFeature)

public:
    static const Color ExclusionColor;
    static constexpr float defaultRadius = 3.0f;

    ExclusionFeature() = default;
    // A free sphere; readers then place it.
    explicit ExclusionFeature(Object* parent);
    // On the first object of the selection.
    ExclusionFeature(Object* parent, const OrdCollection& selection, float radius);
    ExclusionFeature(Object* parent, Geometric* object, float radius);

    // Exactly one atom among the selected objects.
    static bool CanCreate(const OrdCollection& selection);
    // True, "3.0".
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    Point3d GetXYZ() const override;
    // Only a free sphere moves.
    void SetXYZ(const Point3d& position) override;
    Point3d GetAnnotationXYZ() const override;
    // The radius text.
    std::string GetAnnotation() const override;
    void NormalDisplay(DisplayList3D& list) override;

    // Geometric's, then "Radius".
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Radius": "%.1f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Radius": a finite number above 0.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, the position, the radius. A radius read that is not
    // a finite number above 0 reads as the default.
    void Serialize(CArchive& ar) override;
    // Key "ExclusionFeature Radius" (float).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    ExclusionFeature(const ExclusionFeature& other) = default;

    void Calculate() override;
    bool ShouldDeleteMonitor() const override;

private:
    float m_radius = defaultRadius;
};

} // namespace Orlun_MolecularDataModel
