#pragma once
// A tolerance sphere of a pharmacophore around one positioned object (an atom,
// point, centroid or point-offset feature), which it follows and is deleted
// with; it may be flagged as excluded.

#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class LocationFeature : public GeometryMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(LocationFeature)

public:
    static const Color ExcludedColor;
    static constexpr float defaultRadius = 1.6f;

    LocationFeature() = default;
    // On the first positioned object of the selection.
    LocationFeature(Object* parent, const OrdCollection& selection, float radius, bool isExcluded);
    LocationFeature(Object* parent, Geometric* object, float radius, bool isExcluded);

    // Keeps the point, centroid and point-offset features and the atoms;
    // returns how many are left.
    static long ApplyFilters(OrdCollection& selection);
    // Some object is left after ApplyFilters.
    static bool CanCreate(const OrdCollection& selection);
    // True, "1.5".
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    bool GetIsExcluded() const { return m_isExcluded; }
    // Labels the sphere "Excluded" or "Location"; the colour stays.
    void SetIsExcluded(bool isExcluded);
    // The object the sphere is on: item 0.
    Object* GetObjectA() const;

    Point3d GetXYZ() const override;
    // The sphere stays on its object.
    void SetXYZ(const Point3d& position) override;
    Point3d GetAnnotationXYZ() const override;
    // Nothing without its object.
    void NormalDisplay(DisplayList3D& list) override;

    // Geometric's, then "Radius".
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Radius": "%.1f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Radius": a finite number above 0.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, the radius, the flag as a byte. A radius read that
    // is not a finite number above 0 reads as the default.
    void Serialize(CArchive& ar) override;
    // Keys "LocationFeature Radius" (float), "LocationFeature Is Excluded" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    LocationFeature(const LocationFeature& other) = default;

    // Without its object the sphere keeps its last position.
    void Calculate() override;

private:
    void PlaceOn(Geometric* object, float radius, bool isExcluded);

    float m_radius = defaultRadius;
    bool m_isExcluded = false;
};

} // namespace Orlun_MolecularDataModel
