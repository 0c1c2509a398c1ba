#pragma once
// Measures the distance between two positioned objects and draws it as a line
// with a label. Setting the distance moves one side: a free object, or the
// fragment bonded to it.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class SetCollection;

class DistanceMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(DistanceMonitor)

public:
    DistanceMonitor() = default;
    DistanceMonitor(Object* parent, Geometric* a, Geometric* b);
    // The first two objects of the selection (callers ask CanCreate first).
    DistanceMonitor(Object* parent, const OrdCollection& selection);

    // The selection yields exactly two objects.
    static bool CanCreate(const OrdCollection& selection);

    virtual float GetDistance() const;
    // Moves objects so that the distance becomes distance. False, moving
    // nothing, without two items or when they coincide (no direction to move in).
    virtual bool SetDistance(double distance);
    // The distance text.
    std::string GetAnnotation() const override;

    void NormalDisplay(DisplayList3D& list) override;
    // Geometric's, then "Distance" (readable and writable).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Distance": "%.2f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Distance": above 0 and at most 100000.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

protected:
    DistanceMonitor(const DistanceMonitor& other) = default;

    void Calculate() override;
    // Moves every object of the set by delta.
    void TranslateFrag(SetCollection& objects, const Point3d& delta);

private:
    float m_distance = 0.0f;
};

} // namespace Orlun_MolecularDataModel
