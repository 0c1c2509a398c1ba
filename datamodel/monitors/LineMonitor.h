#pragma once
// The best-fit line through the watched objects, reaching 1.0 beyond the
// outermost fitted points, drawn as a rod.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class LineMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(LineMonitor)

public:
    LineMonitor() = default;
    // Every Geometric of the selection, in order.
    LineMonitor(Object* parent, const OrdCollection& selection);

    // At least two Geometric objects.
    static bool CanCreate(const OrdCollection& selection);
    // Two objects: true, text unchanged; more: "0.5"; fewer: false.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    Point3d GetP0() const;
    Point3d GetP1() const;
    Point3d GetCenter() const;

    Point3d GetXYZ() const override;
    // The position follows the items only.
    void SetXYZ(const Point3d& position) override;
    // 0.2 off the line's mid-point.
    Point3d GetAnnotationXYZ() const override;
    // The label.
    std::string GetAnnotation() const override;
    void NormalDisplay(DisplayList3D& list) override;
    void FastDisplay(DisplayList3D& list) override;

protected:
    LineMonitor(const LineMonitor& other);

    void Calculate() override;

private:
    Point3d m_p0;
    Point3d m_p1;
};

} // namespace Orlun_MolecularDataModel
