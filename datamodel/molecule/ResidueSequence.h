#pragma once
// The walks that the protein and nucleic-acid sequence objects share: each
// finds its molecule afresh and reads the chains and residues of its kind
// below it, depth first in child order.

#include <string>

namespace Orlun_MolecularDataModel {

class BaseCollection;
class Object;
class Residue;

namespace ResidueSequence {

// The nearest Molecule ancestor of a sequence object, or null.
const Object* FindMolecule(const Object& sequence);
// The first letter of each residue's symbol, chain by chain; residues outside
// the chains and untyped ones (no symbol) are left out.
std::string GetSequence(const Object* molecule, unsigned chainType, unsigned residueType);
// The residues anywhere below the molecule, in chains or not.
int CountResidues(const Object* molecule, unsigned residueType);
// The index-th (from 1) of those residues, or null.
Residue* GetResidueBelow(const Object* molecule, unsigned residueType, int index);
// The index-th (from 1) residue child of the chains, chain by chain, or null.
Residue* GetChainResidue(const Object* molecule, unsigned chainType, unsigned residueType, int index);
// Appends the residue children of the chains, chain by chain; returns how many.
int AppendChainResidues(const Object* molecule, unsigned chainType, unsigned residueType,
                        BaseCollection& residues);

} // namespace ResidueSequence

} // namespace Orlun_MolecularDataModel
