#pragma once
// Measures the angle at the vertex of three positioned objects and draws it as
// two arms with an arc and a label. The orientation says which item is the
// vertex: item (orientation + 1) mod 3, between items orientation and
// (orientation + 2) mod 3.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class AngleMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(AngleMonitor)

public:
    AngleMonitor() = default;
    // Items a, b, c in this order when all three are given.
    AngleMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c);
    // The objects in the order ExtractObjects gives.
    AngleMonitor(Object* parent, const OrdCollection& selection);

    // The selection yields exactly three objects.
    static bool CanCreate(const OrdCollection& selection);
    // Those three, the vertex in the middle and the end on the shorter arm first.
    static bool ExtractObjects(const OrdCollection& selection, OrdCollection& list);

    // Degrees.
    virtual double GetAngle() const;
    int GetOrientation() const { return m_orientation; }
    // The angle text.
    std::string GetAnnotation() const override;

    void NormalDisplay(DisplayList3D& list) override;
    // Key "AngleMonitor Orientation"; a stored value outside 0 .. 2 reads as 0.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Geometric's, then "Angle" (read-only) and "Orientation" (a choice).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Angle": "%.1f"; "Orientation": "First Angle", "Second Angle" or "Third Angle".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Orientation": by the text's first word, "first" when none matches.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

protected:
    AngleMonitor(const AngleMonitor& other) = default;

    virtual void SetAngle(double angle);
    void Calculate() override;
    // The vertex (the object bonded to most of the others) to index 1, then the
    // end on the shorter arm to index 0.
    static void ReorderObjects(OrdCollection& list);

private:
    double m_angle = 0.0;
    int m_orientation = 0;
};

} // namespace Orlun_MolecularDataModel
