#pragma once
// The typed point of a pharmacophore: a centroid of the watched objects (or a
// free point without any) with a feature type name that picks its colour.

#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class PointFeature : public CentroidMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(PointFeature)

public:
    static const Color NegativeColor;
    static const Color PositiveColor;
    static const Color HydrophobeColor;
    static const Color HydrophobeAromaticColor;
    static const Color HydrophobeAliphaticColor;
    static const Color RingAromaticColor;
    static const Color CentroidColor;

    PointFeature() = default;
    // A free point of type "Point".
    explicit PointFeature(Object* parent);
    // A centroid of the selection, of its best type.
    PointFeature(Object* parent, const OrdCollection& selection);

    // Atoms or point features, but not one point feature alone.
    static bool CanCreate(const OrdCollection& selection);
    // True with the best type of the selection.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    // A new type (compared exactly) also sets the colour of that type.
    virtual void SetType(const std::string& type);
    virtual std::string GetType() const;
    // How far the type reaches: 2.2 for the hydrogen-bond heads, else 1.6.
    virtual float GetBlobRadius() const;

    // The type name.
    std::string GetAnnotation() const override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Geometric's, then "Type".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Type": the type named in the text (see TypeFromText), else refused.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, the type, the position. Read back without recolouring.
    void Serialize(CArchive& ar) override;
    // Key "PointFeature Type" (text).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

    // The type a text names by its parts ("hyd", "arom", "ion", "pos" ...);
    // empty when it names none.
    static std::string TypeFromText(const std::string& text);

protected:
    PointFeature(const PointFeature& other) = default;

    // A point survives the loss of its items at its last position.
    bool ShouldDeleteMonitor() const override;

    static std::string GetBestType(const OrdCollection& selection);

private:
    static Color ColorOfType(const std::string& type);

    std::string m_type;
};

} // namespace Orlun_MolecularDataModel
