#pragma once
// A distance constraint of a pharmacophore: a distance monitor with the
// allowed interval of the distance.

#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class DistanceFeature : public DistanceMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(DistanceFeature)

public:
    DistanceFeature() = default;
    DistanceFeature(Object* parent, Geometric* a, Geometric* b, float lower, float upper);
    DistanceFeature(Object* parent, const OrdCollection& selection, float lower, float upper);

    static bool CanCreate(const OrdCollection& selection);
    // Two objects: true, their distance d as "d-0.5 - d+0.5".
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    // Moves the objects, then centres the interval on the new distance
    // (keeping its width) when they moved.
    bool SetDistance(double distance) override;
    virtual float GetLower() const { return m_lower; }
    virtual void SetLower(float lower) { m_lower = lower; }
    virtual float GetUpper() const { return m_upper; }
    virtual void SetUpper(float upper) { m_upper = upper; }

    // A constraint shows no measurement text.
    std::string GetAnnotation() const override;

    // The monitor's, then "Range".
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Range": "%.1f - %.1f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Range": two numbers with a word between them, ordered.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, then lower and upper as floats.
    void Serialize(CArchive& ar) override;
    // Keys "DistanceFeature Lower Bound", "DistanceFeature Upper Bound" (floats).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    DistanceFeature(const DistanceFeature& other) = default;

private:
    float m_lower = 0.0f;
    float m_upper = 0.0f;
};

} // namespace Orlun_MolecularDataModel
