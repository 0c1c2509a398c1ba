#pragma once
// A hydrogen-bond donor of a pharmacophore, built on the polar hydrogen: an
// arrow from a tail point on the atom to a head point at the feature's length,
// straight away from the atom's neighbours. While the atom is there the points
// follow it; without it they are free.

#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/monitors/VectorFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Atom;

class DonorFeature : public VectorFeature, public QueryFeature {
    DECLARE_MODEL_CLASS(DonorFeature)

public:
    static const Color DonorColor;
    static constexpr double defaultLength = 2.4;

    DonorFeature() : VectorFeature(defaultLength) {}
    // The feature-creation command: head and tail made under the feature from the atom.
    DonorFeature(Object* parent, Atom* atom);
    // The pharmacophore readers: two free points taken under the feature.
    DonorFeature(Object* parent, PointFeature* tail, PointFeature* head);

    // One atom selected: a donor hydrogen.
    static bool CanCreate(const OrdCollection& selection);

    virtual Atom* GetDonorAtom() const;
    virtual Point3d GetHead() const;
    virtual Point3d GetTail() const;
    virtual PointFeature* GetHeadPoint() const;
    virtual PointFeature* GetTailPoint() const;

    // From the atom and its neighbours; an atom without any points along (1, 1, 1).
    void GetHeadAndTailLocations(const Atom* atom, Point3d& head, Point3d& tail);

    // The monitor's form, then (object schema 4 on) the vector's.
    void Serialize(CArchive& ar) override;

protected:
    DonorFeature(const DonorFeature& other);

    // Watches each given object for moves (the atom with its neighbours) and keeps its identifier.
    virtual void RegisterObjects(PointFeature* tail, PointFeature* head, Atom* atom);

    Object* GetAnchor() const override;
    bool LocateEnds(Point3d& tail, Point3d& head) override;
    void RegisterLinks(PointFeature* tail, PointFeature* head, Base* anchor) override;
    const KeyNames& GetKeyNames() const override;
};

} // namespace Orlun_MolecularDataModel
