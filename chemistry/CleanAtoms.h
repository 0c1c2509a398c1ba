#pragma once
// The clean-up of chosen atoms: the working set is every atom below the
// objects to move (the objects themselves included), each entered once; the
// atoms below the objects to hold fixed keep their place. Hydrogens on carbon
// stay out (the carbon stands for them) unless their carbon is a kept
// stereogenic centre; the write-back places them again.

#include "chemistry/Clean3d.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class SetCollection;

class CleanAtoms : public Clean3d {
public:
    CleanAtoms();
    ~CleanAtoms() override;

    // fixed may be null.
    void SetApplyTo(const OrdCollection* move, const OrdCollection* fixed) override;
    // The object's atoms, none fixed.
    void SetApplyTo(Object* object) override;

protected:
    // Each atom to its working position, then the hydrogens left out placed
    // again on their carbons; "Clean Energy" on each molecule when asked.
    void Finished() override;
    // No coordinate moves more than 0.5 A in one step.
    void UpdateCoords(double step) override;
    // The write-back's step for a carbon whose hydrogens stayed out: they are
    // made up to its valence (those in excess go) and placed again.
    virtual void PlaceLeftOutHydrogens(Atom3d* carbon);

private:
    // A carbon whose hydrogens stay out of the set.
    bool LeavesOutHydrogens(Atom3d* atom) const;
    // Every hydrogen neighbour of atom is in fixed.
    static bool HydrogensFixed(const Atom3d* atom, const SetCollection& fixed);

    // By atom number: a carbon whose hydrogens stayed out and are to be
    // placed again (not when it and they are all fixed).
    std::vector<uint8_t> m_placeHydrogens;
};

} // namespace Orlun_MolecularDataModel
