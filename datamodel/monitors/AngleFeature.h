#pragma once
// An angle constraint of a pharmacophore: an angle monitor with the allowed
// interval of the angle, in degrees.

#include "datamodel/monitors/AngleMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class AngleFeature : public AngleMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(AngleFeature)

public:
    AngleFeature() = default;
    AngleFeature(Object* parent, Geometric* a, Geometric* b, Geometric* c, float lower, float upper);
    AngleFeature(Object* parent, const OrdCollection& selection, float lower, float upper);

    static bool CanCreate(const OrdCollection& selection);
    // Three objects: true, the angle a at the second as "a-10 - a+10".
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    virtual float GetLower() const { return m_lower; }
    virtual void SetLower(float lower) { m_lower = lower; }
    virtual float GetUpper() const { return m_upper; }
    virtual void SetUpper(float upper) { m_upper = upper; }

    // A constraint shows no measurement text.
    std::string GetAnnotation() const override;

    // The monitor's, then "Range".
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Range": "%.f - %.f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Range": two numbers with a word between them, ordered.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, then lower and upper as floats.
    void Serialize(CArchive& ar) override;
    // Keys "AngleFeature Lower", "AngleFeature Upper" (floats).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    AngleFeature(const AngleFeature& other) = default;

private:
    float m_lower = 0.0f;
    float m_upper = 0.0f;
};

} // namespace Orlun_MolecularDataModel
