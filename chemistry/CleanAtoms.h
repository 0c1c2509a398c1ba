#pragma once
// The clean-up of chosen atoms: the working set is every atom below the
// objects to move (the objects themselves included), each entered once; the
// atoms below the objects to hold fixed keep their place. Hydrogens on carbon
// stay out (the carbon stands for them) unless their carbon is a kept
// stereogenic centre.

#include "chemistry/Clean3d.h"

namespace Orlun_MolecularDataModel {

class CleanAtoms : public Clean3d {
public:
    CleanAtoms();
    ~CleanAtoms() override;

    // fixed may be null.
    void SetApplyTo(const OrdCollection* move, const OrdCollection* fixed) override;
    // The object's atoms, none fixed.
    void SetApplyTo(Object* object) override;
};

} // namespace Orlun_MolecularDataModel
