#pragma once
// An aromatic ring of a pharmacophore: an arrow from a centroid point at the
// ring's centre to a normal point at the feature's length along the ring
// plane's normal. The feature owns a plane monitor over the ring atoms, held
// by identifier like the points. While the plane is there the points follow
// it; without it they are free.

#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/monitors/VectorFeature.h"

namespace Orlun_MolecularDataModel {

class PlaneMonitor;

class RingAromaticFeature : public VectorFeature, public QueryFeature {
    DECLARE_MODEL_CLASS(RingAromaticFeature)

public:
    static const Color RingAromaticColor;
    static constexpr double defaultLength = 3.0;

    RingAromaticFeature() : VectorFeature(defaultLength) {}
    // The feature-creation command: the plane over the selection and both points made under the feature.
    RingAromaticFeature(Object* parent, const OrdCollection& selection);
    // The pharmacophore readers: two free points taken under the feature.
    RingAromaticFeature(Object* parent, PointFeature* centroid, PointFeature* normal);

    // Two objects or more, the atoms among them (one at least) sp2 and in a ring.
    static bool CanCreate(const OrdCollection& selection);

    virtual PlaneMonitor* GetRingAromaticPlane() const;
    virtual Point3d GetNormal() const;
    virtual Point3d GetCentroid() const;
    virtual PointFeature* GetNormalPoint() const;
    virtual PointFeature* GetCentroidPoint() const;

    // From the plane's centre and normal; nothing without a plane.
    void GetNormalAndCentroidLocations(PlaneMonitor* plane, Point3d& normal, Point3d& centroid) const;

    // The monitor's form, then the vector's.
    void Serialize(CArchive& ar) override;

protected:
    RingAromaticFeature(const RingAromaticFeature& other);

    // Watches each given object for moves and keeps its identifier.
    virtual void RegisterObjects(PointFeature* centroid, PointFeature* normal, PlaneMonitor* plane);

    Object* GetAnchor() const override;
    bool LocateEnds(Point3d& tail, Point3d& head) override;
    void RegisterLinks(PointFeature* tail, PointFeature* head, Base* anchor) override;
    const KeyNames& GetKeyNames() const override;
};

} // namespace Orlun_MolecularDataModel
