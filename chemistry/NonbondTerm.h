#pragma once
// The non-bonded term of the clean-up force field keeps no per-pair data:
// the pair energy is computed from each atom's effective van der Waals radius
// and effective charge, given here.

namespace Orlun_MolecularDataModel {

class Atom3d;

class NonbondTerm {
public:
    // The force field's radius of the element, smaller for sp2 and sp. A
    // carbon grows by the hydrogens it stands for (hydrogens on carbon take no
    // part in the clean-up); a hydrogen shrinks with its positive charge, to
    // 0 (no non-bonded terms) at a charge of 0.5.
    static float GetEffectiveVDWRadius(Atom3d* atom);
    // The partial charge; a carbon's includes those of its hydrogens.
    static float GetEffectiveAtomCharge(Atom3d* atom);
};

} // namespace Orlun_MolecularDataModel
