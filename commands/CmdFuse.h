#pragma once
// Joins two separate fragments: two selected atoms are merged into one, or
// two selected bonds are laid on each other so that the fragments share that
// bond (with two selected atoms as well, these say which ends meet or which
// neighbours face each other). The second fragment moves; its molecule is
// merged into the first one's.
//
// Everything is checked before anything changes: a fusion that cannot be
// made fails and leaves the document as it was. Fallback directions draw from
// the default generator; a command keeps a seed, copied with it, so that a
// run again gives the same positions.

#include "datamodel/objects/Command.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class Atom;
class Bond;
class OrdCollection;
} // namespace Orlun_MolecularDataModel

class CmdFuse : public Orlun_MolecularDataModel::Command {
public:
    using Atom = Orlun_MolecularDataModel::Atom;
    using Bond = Orlun_MolecularDataModel::Bond;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;

    CmdFuse();
    CmdFuse(const CmdFuse& other) = default;
    CmdFuse& operator=(const CmdFuse& other) = default;
    ~CmdFuse() override;

    // The argument is not read.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool DisplayWaitCursor(ChemDoc* doc) const override;
    // False, changing nothing, unless IsSuitable holds.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Two atoms of different molecules, neither a hydrogen, not in one
    // fragment, whose parents hold enough atoms; or two bonds of different
    // fragments that GetBondObjects can overlay.
    bool IsSuitable(const ChemDoc* doc) const override;

    // "&Fuse Bonds" with exactly two bonds selected, else "&Fuse Atoms".
    virtual std::string GetMenuName(const ChemDoc* doc) const;

protected:
    // How the second of two selected bonds is laid on the first: the ends of
    // the second bond that land on the first bond's first and second atom, and
    // the reference neighbours that are to face each other (null: chosen by the
    // overlay). Needs exactly two bonds and none or two atoms; false, with
    // every output null, when no overlay follows from the atoms.
    bool GetBondObjects(const OrdCollection& atoms, const OrdCollection& bonds, Bond*& firstBond, Bond*& secondBond,
                        Atom*& firstEnd, Atom*& secondEnd, Atom*& firstReference, Atom*& secondReference) const;

private:
    uint32_t m_seed;
};
