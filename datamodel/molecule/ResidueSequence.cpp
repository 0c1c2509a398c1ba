/*
 * Reads the residues below a molecule in two ways: GetSequence, CountResidues and GetResidueBelow
 * go through DescendentIterator, while GetChainResidue and AppendChainResidues go through
 * ForEachChainResidue, which looks only at each chain's direct children. Each function takes the
 * molecule as a pointer and gives an empty string, zero or null when that pointer is null; none
 * keeps state between calls.
 */
#include "datamodel/molecule/ResidueSequence.h"

#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"

namespace Orlun_MolecularDataModel {

namespace ResidueSequence {

namespace {

// Calls visit on each residue child of each chain below the molecule until
// it answers false.
template <typename Visit>
void ForEachChainResidue(const Object* molecule, unsigned chainType, unsigned residueType, Visit visit)
{
    if (molecule == nullptr)
        return;
    DescendentIterator chains(molecule, chainType, false);
    while (const Object* chain = chains.GetNext()) {
        for (int i = 0; i < chain->GetNumChildren(); ++i) {
            Object* child = chain->GetChild(i);
            // A false answer returns from the whole walk, not just from this chain, which is how
            // GetChainResidue stops at its match; the IsA check is what makes the static_cast
            // sound.
            if (child != nullptr && child->IsA(residueType) && !visit(static_cast<Residue*>(child)))
                return;
        }
    }
}

} // namespace

const Object* FindMolecule(const Object& sequence)
{
    return sequence.FindAncestor(FilterType(Molecule::classType, Filter::include));
}

std::string GetSequence(const Object* molecule, unsigned chainType, unsigned residueType)
{
    std::string sequence;
    if (molecule == nullptr)
        return sequence;
    DescendentIterator chains(molecule, chainType, false);
    while (const Object* chain = chains.GetNext()) {
        DescendentIterator residues(chain, residueType, false);
        while (const Object* residue = residues.GetNext()) {
            // Only the symbol's first character is kept, so a two-letter symbol adds one letter
            // and an empty one adds none, which can leave the string shorter than the residue
            // count.
            const std::string symbol = static_cast<const Residue*>(residue)->GetSymbol();
            if (!symbol.empty())
                sequence += symbol[0];
        }
    }
    return sequence;
}

int CountResidues(const Object* molecule, unsigned residueType)
{
    return molecule != nullptr ? molecule->GetNumDescendents(residueType) : 0;
}

Residue* GetResidueBelow(const Object* molecule, unsigned residueType, int index)
{
    if (molecule == nullptr || index < 1)
        return nullptr;
    DescendentIterator residues(molecule, residueType, false);
    // i counts from 1 like index, so index 3 returns the third residue the iterator yields; an
    // index past the last residue ends with null.
    for (int i = 1; Object* residue = residues.GetNext(); ++i)
        if (i == index)
            return static_cast<Residue*>(residue);
    return nullptr;
}

Residue* GetChainResidue(const Object* molecule, unsigned chainType, unsigned residueType, int index)
{
    Residue* found = nullptr;
    if (index < 1)
        return found;
    int remaining = index;
    ForEachChainResidue(molecule, chainType, residueType, [&](Residue* residue) {
        // Pre-decrement: index 1 drops remaining to 0 at the first residue and stops there, while
        // index 3 passes through 2 and 1 and stops at the third; too few residues leave found
        // null.
        if (--remaining > 0)
            return true;
        found = residue;
        return false;
    });
    return found;
}

int AppendChainResidues(const Object* molecule, unsigned chainType, unsigned residueType, BaseCollection& residues)
{
    int appended = 0;
    ForEachChainResidue(molecule, chainType, residueType, [&](Residue* residue) {
        residues.Add(residue);
        ++appended;
        return true;
    });
    return appended;
}

} // namespace ResidueSequence

} // namespace Orlun_MolecularDataModel
