#pragma once
// Grows a new atom of an element from the neighbour of a terminal atom, along
// the bond to that terminal atom; atoms that then overlap the new one are
// merged with it, which can close a ring.

#include "commands/CmdSketch.h"
#include "datamodel/objects/OIV.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class Atom3d;
} // namespace Orlun_MolecularDataModel

class CmdSproutAtom : public CmdSketch {
public:
    using Atom3d = Orlun_MolecularDataModel::Atom3d;

    CmdSproutAtom() = default;
    CmdSproutAtom(Atom3d* atom, const std::string& element, long bondType);
    CmdSproutAtom(const CmdSproutAtom& other) = default;
    CmdSproutAtom& operator=(const CmdSproutAtom& other) = default;
    ~CmdSproutAtom() override;

    Command* Copy() const override;
    // On an atom that is not terminal nothing is made and the atom ends
    // selected. False, changing nothing, when the atom no longer resolves or
    // its neighbour can take no atom (no parent, or no room for a bond).
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    Orlun_MolecularDataModel::OIV m_source;
    std::string m_element = "C";
    int32_t m_bondType = 0;
};
