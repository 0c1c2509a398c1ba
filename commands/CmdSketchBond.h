#pragma once
// Bonds two existing atoms with a bond type (an existing bond between them is
// retyped). The first atom's molecule joins the second's, and the second
// atom's chain joins the first's, so that the bond lies within one molecule.

#include "commands/CmdSketch.h"
#include "datamodel/objects/OIV.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class Atom3d;
} // namespace Orlun_MolecularDataModel

class CmdSketchBond : public CmdSketch {
public:
    using Atom3d = Orlun_MolecularDataModel::Atom3d;

    CmdSketchBond() = default;
    CmdSketchBond(Atom3d* first, const Atom3d* second, long bondType);
    CmdSketchBond(const CmdSketchBond& other) = default;
    CmdSketchBond& operator=(const CmdSketchBond& other) = default;
    ~CmdSketchBond() override;

    Command* Copy() const override;
    // False, changing nothing, when an atom no longer resolves or both
    // references name one atom.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    // The first atom's container joins the second's. A container never moves
    // under itself and the tree root is never deleted: when the first
    // container is the root, only the first atom's fragment members that are
    // the root's own children move; when one container holds the other,
    // nothing moves.
    static void MergeContainers(Atom* first, Atom* second);
    // The second atom's chain joins the first's.
    static void MergeChains(Atom* first, Atom* second);

    Orlun_MolecularDataModel::OIV m_first;
    Orlun_MolecularDataModel::OIV m_second;
    int32_t m_bondType = 0;
};
