#pragma once
// Measures the signed dihedral angle of four positioned objects about the
// bond of the middle two, and draws it as two end segments and an arc about
// that bond. The end points and the label anchor (the shape) are rebuilt only
// when the monitor is drawn or cleaned.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Bond;
class Geometric;

class DihedralMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(DihedralMonitor)

public:
    DihedralMonitor() = default;
    // Items a, b, c, d in this order when all four are given.
    DihedralMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d);
    // The four objects ExtractObjects gives; no items when it fails.
    DihedralMonitor(Object* parent, const OrdCollection& selection);

    static bool CanCreate(const OrdCollection& selection);

    // Degrees, -180 .. 180.
    virtual double GetAngle() const;
    // The bond between items 1 and 2; null without one (or without four items).
    virtual Bond* GetMeasuredBond() const;
    // The angle text.
    std::string GetAnnotation() const override;

    void NormalDisplay(DisplayList3D& list) override;
    // Geometric's, then "Angle" (read-only).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Angle": "%.1f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Angle" cannot be set.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

protected:
    DihedralMonitor(const DihedralMonitor& other) = default;

    void Calculate() override;
    // Rebuilds the end points and the label anchor from the item positions.
    virtual void Clean();
    // The arc's ends: on each side of the central bond p1-p2, towards the outer
    // atom, at the same height from the bond's mid-point.
    virtual void UpdateEndPoints(const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3);
    virtual Point3d GetEndPoint1() const { return m_endPoint1; }
    virtual Point3d GetEndPoint2() const { return m_endPoint2; }
    // Places the monitor (its label anchor) on the arc's bisector.
    virtual void UpdateLabel(const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3);

    bool HasFourItems() const { return GetNumItemsMonitoring() >= 4; }
    bool IsShapeStale() const { return m_shapeStale; }

    // Up to four objects from the selection (a bond or two bonded atoms are
    // extended by a neighbour on each side), in chain order.
    static bool ExtractObjects(const OrdCollection& selection, OrdCollection& list);
    // Appends to x, y (bonded) the neighbour of each with the most neighbours.
    static bool ExtractAttachedObjects(OrdCollection& list);
    // Where a monitor of the four objects belongs: their common ancestor.
    static Object* ExtractParent(const OrdCollection& list);
    // Puts four objects in chain order when they form a bonded chain.
    static bool ReorderObjects(Geometric* g0, Geometric* g1, Geometric* g2, Geometric* g3, OrdCollection& list);

private:
    bool m_shapeStale = false;
    double m_angle = 0.0;
    Point3d m_endPoint1;
    Point3d m_endPoint2;
};

} // namespace Orlun_MolecularDataModel
