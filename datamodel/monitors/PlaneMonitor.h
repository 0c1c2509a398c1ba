#pragma once
// The best-fit plane through the watched objects, drawn as a translucent
// rectangle; with exactly two items, the plane through the first that stands
// perpendicular to the line towards the second.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class PlaneMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(PlaneMonitor)

public:
    PlaneMonitor() = default;
    // The objects that ExtractObjects gives, in order.
    PlaneMonitor(Object* parent, const OrdCollection& selection);
    // A two-point plane: a, then b, each when it is a Geometric.
    PlaneMonitor(Object* parent, Object* a, Object* b);

    // ExtractObjects yields more than two objects.
    static bool CanCreate(const OrdCollection& selection);
    // Three objects: true, text unchanged; more: "0.5"; fewer: false.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    Point3d GetP0() const;
    Point3d GetP1() const;
    Point3d GetP2() const;
    Point3d GetP3() const;
    // The unit normal.
    Point3d GetNormal() const;
    Point3d GetCenter() const;

    Point3d GetXYZ() const override;
    // The position follows the items only.
    void SetXYZ(const Point3d& position) override;
    void NormalDisplay(DisplayList3D& list) override;
    void FastDisplay(DisplayList3D& list) override;

protected:
    PlaneMonitor(const PlaneMonitor& other);

    void Calculate() override;

private:
    void CalculateTwoPointPlane();

    Point3d m_corners[4];
    Point3d m_normal;
};

} // namespace Orlun_MolecularDataModel
