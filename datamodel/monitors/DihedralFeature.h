#pragma once
// A dihedral constraint of a pharmacophore: a dihedral monitor with the
// allowed interval of the dihedral angle, in degrees.

#include "datamodel/monitors/DihedralMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class DihedralFeature : public DihedralMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(DihedralFeature)

public:
    DihedralFeature() = default;
    DihedralFeature(Object* parent, const OrdCollection& selection, float lower, float upper);

    static bool CanCreate(const OrdCollection& selection);
    // Four objects: true, their dihedral t as "t-10 - t+10".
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
    // "Range": "%.1f - %.1f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Range": two numbers with a word between them, ordered.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, then lower and upper as floats.
    void Serialize(CArchive& ar) override;
    // Keys "DihedralMonitor Lower", "DihedralMonitor Upper" (floats): stored
    // files name them after the monitor.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    DihedralFeature(const DihedralFeature& other) = default;

private:
    float m_lower = 0.0f;
    float m_upper = 0.0f;
};

} // namespace Orlun_MolecularDataModel
