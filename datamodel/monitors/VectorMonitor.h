#pragma once
// An arrow between two ends, each an item or a fixed point: from item 0 to
// item 1, from E1 to the one item, or from E1 to E2.

#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class VectorMonitor : public GeometryMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(VectorMonitor)

public:
    VectorMonitor() = default;
    VectorMonitor(Object* parent, Object* a, Object* b);
    VectorMonitor(Object* parent, const Point3d& e1, Object* b);
    VectorMonitor(Object* parent, const Point3d& e1, const Point3d& e2);

    // At least two Geometric objects.
    static bool CanCreate(const OrdCollection& selection);
    // True, text unchanged.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    const Point3d& GetE1() const { return m_e1; }
    const Point3d& GetE2() const { return m_e2; }

    Point3d GetXYZ() const override;
    // The position follows the ends only.
    void SetXYZ(const Point3d& position) override;
    void NormalDisplay(DisplayList3D& list) override;
    void FastDisplay(DisplayList3D& list) override;

    // Keys "VectorMonitor E1" and "VectorMonitor E2" (each class writes the
    // same keys), so that a vector from points reloads where it was.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    VectorMonitor(const VectorMonitor& other) = default;

    void Calculate() override;

private:
    // The ends in use: head then tail.
    void GetEnds(Point3d& head, Point3d& tail) const;

    Point3d m_e1;
    Point3d m_e2;
};

} // namespace Orlun_MolecularDataModel
