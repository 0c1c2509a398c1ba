#pragma once
// The mean position of the watched objects, drawn as a ball. Without items it
// is a free point that can be moved while its movable flag is set.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class CentroidMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(CentroidMonitor)

public:
    CentroidMonitor() = default;
    explicit CentroidMonitor(Object* parent);
    // Every Geometric of the selection, in order.
    CentroidMonitor(Object* parent, const OrdCollection& selection);

    // At least two atoms.
    static bool CanCreate(const OrdCollection& selection);
    // Takes no value: false.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    virtual void SetMovable(bool movable);
    bool IsMovable() const { return m_movable; }
    Point3d GetCenter() const;

    Point3d GetXYZ() const override;
    // Only an empty, movable centroid moves.
    void SetXYZ(const Point3d& position) override;
    Point3d GetAnnotationXYZ() const override;
    void NormalDisplay(DisplayList3D& list) override;
    void FastDisplay(DisplayList3D& list) override;

protected:
    CentroidMonitor(const CentroidMonitor& other) = default;

    void Calculate() override;
    // The ball at the centre.
    void DisplayBall(DisplayList3D& list) const;

private:
    bool m_movable = true;
};

} // namespace Orlun_MolecularDataModel
