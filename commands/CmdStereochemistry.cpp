/*
 * Brings each selected Atom3d to m_target, handing atoms whose chirality differs to CmdInvert's
 * InvertOneAtom. Ring flags for the whole selection are refreshed once, before the per-atom loop.
 */
#include "commands/CmdStereochemistry.h"

#include "commands/RingFlags.h"
#include "commands/SeededRandom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

CmdStereochemistry::CmdStereochemistry(Atom::Chirality target) : m_target(target) {}

CmdStereochemistry::~CmdStereochemistry() = default;

Command* CmdStereochemistry::Create(const char*)
{
    return new CmdStereochemistry;
}

Command* CmdStereochemistry::Copy() const
{
    return new CmdStereochemistry(*this);
}

std::string CmdStereochemistry::GetName() const
{
    return "Change Stereochemistry";
}

bool CmdStereochemistry::IsSuitable(const ChemDoc* doc) const
{
    return CheckForAtoms(doc);
}

bool CmdStereochemistry::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    const SeededRandom random(GetSeed());
    OrdCollection atoms;
    // Only selected Atom3d objects are collected, across all objects in the tree.
    doc->GetTreeRoot()->GetSelectionSet(atoms, Atom3d::classType, TreeRoot::allObjects);
    std::vector<Object*> objects;
    for (int i = 0; i < atoms.GetSize(); ++i)
        objects.push_back(atoms[i]);
    // A single update covers every selected atom before any chirality is read or changed.
    RingFlags::Update(objects);
    for (int i = 0; i < atoms.GetSize(); ++i) {
        auto* atom = static_cast<Atom3d*>(atoms[i]);
        // The chirality is read before the atom is changed.
        const Atom::Chirality current = atom->GetChirality(true);
        // Mark targets are written straight onto every selected atom, whatever its current
        // chirality.
        if (m_target == Atom::MarkStar || m_target == Atom::MarkQuestion)
            atom->SetChiralityExt(static_cast<Atom::Chirality>(m_target));
        else if (current == Atom::NotStereocentre || current == m_target)
            atom->RemoveProperty("ChiralityPlus");
        else
            InvertOneAtom(atom);
    }
    return true;
}
