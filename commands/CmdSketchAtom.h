#pragma once
// Sprouts a new atom of an element from an existing atom at a given point,
// bonded to it with a bond type; the new atom and its bond end up selected.

#include "commands/CmdSketch.h"
#include "core/Point3d.h"
#include "datamodel/objects/OIV.h"

#include <string>

namespace Orlun_MolecularDataModel {
class Atom3d;
} // namespace Orlun_MolecularDataModel

class CmdSketchAtom : public CmdSketch {
public:
    using Atom3d = Orlun_MolecularDataModel::Atom3d;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdSketchAtom() = default;
    CmdSketchAtom(Atom3d* source, const Point3d& position, const std::string& element, long bondType);
    CmdSketchAtom(const CmdSketchAtom& other) = default;
    CmdSketchAtom& operator=(const CmdSketchAtom& other) = default;
    ~CmdSketchAtom() override;

    // The atom made by the last Do on a document; null when it made none.
    Atom3d* GetCreatedAtom() const { return m_createdAtom; }

    Command* Copy() const override;
    // False, changing nothing, when the source atom no longer resolves or can
    // take no further bond.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    Orlun_MolecularDataModel::OIV m_source;
    std::string m_element = "C";
    int32_t m_bondType = 0;
    Point3d m_position;
    Atom3d* m_createdAtom = nullptr;
};
