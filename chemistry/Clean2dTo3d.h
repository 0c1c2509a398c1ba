#pragma once
// Turns a flat sketch (all z = 0) into 3-D: the sketch is scaled to bonds of
// 1.6 A, the ends of wedge bonds are lifted above or below the plane with a
// hydrogen (made when missing) on the other side of the wedged centre, then
// the clean-up runs in three stages of 200 cycles: bonds and angles, then
// torsions too, then non-bonded terms too. The hydrogens it made are deleted
// at the end.

#include "chemistry/CleanAtoms.h"
#include "core/OIDArray.h"

namespace Orlun_MolecularDataModel {

class Atom3d;

class Clean2dTo3d : public CleanAtoms {
public:
    Clean2dTo3d();
    // Deletes the hydrogens it made that are still there.
    ~Clean2dTo3d() override;

    // Whether the staged clean-up of the atoms below object ends in a few
    // seconds at most, and they look drawn: no more angle and torsion terms
    // per atom than a drawn molecule has. Stacked atoms bonded to one another
    // carry thousands each and would keep the clean-up busy for minutes,
    // also among thousands of ordinary atoms; such a sketch is better left
    // flat.
    static bool IsWithinReach(Object* object);

    // The staged clean-up; always true.
    bool Clean() override;
    // The atoms below object (not the object), none fixed.
    void SetApplyTo(Object* object) override;
    // Scales the atoms, lifts the wedges and builds the working set from the
    // atoms and the hydrogens made for them; fixed may be null.
    void SetApplyTo(const OrdCollection* atoms, const OrdCollection* fixed) override;

protected:
    // A carbon's hydrogens are placed again, never added or deleted: a read
    // keeps the atoms its file holds.
    void PlaceLeftOutHydrogens(Atom3d* carbon) override;
    // Bonds sampled among the first ten atoms to 1.6 A on average; a sketch
    // with every atom at one point is scattered over a square instead.
    void CorrectScaling(const OrdCollection* atoms);
    // At each wedge's first atom: the wedge's end 1 A above (hashed: below)
    // the plane and a hydrogen or a neighbour 1 A on the other side; a flat
    // centre with four bonds and no wedge gets a tetrahedral hint.
    void SproutHydrogensOnChiralAtoms(const OrdCollection* atoms);

private:
    static constexpr int stageCycles = 200;
    // Far above a drawn molecule's terms per atom: about 25 for organic
    // skeletons, 40 for a closo-borane, 130 for a centred 13-atom cluster.
    static constexpr double maxTermsPerAtom = 250.0;
    // The work in all, in terms: an atom's bond and non-bonded terms cost
    // about as much as twelve torsions. The bound is about three seconds'
    // work (a flat chain of 18,000 atoms); a drawn molecule of 999 atoms stays
    // below 40,000.
    static constexpr double atomWork = 12.0;
    static constexpr double maxWork = 250000.0;

    // The partner hydrogen of a wedged centre: made when exactly one is
    // missing, else its only hydrogen; null when neither.
    Atom3d* PartnerHydrogen(Atom3d* centre);
    void DeleteCreatedHydrogens();
    // Adds the objects but the hydrogens made to kept.
    void KeepAllButCreatedHydrogens(const OrdCollection* objects, OrdCollection& kept) const;

    // The hydrogens made, by identifier: the user may delete them first.
    OIDArray m_createdHydrogens;
};

} // namespace Orlun_MolecularDataModel
