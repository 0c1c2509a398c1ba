/*
 * Expands each selected bond by one carbon. A bond touching a hydrogen turns that hydrogen into
 * carbon. Any other bond is replaced by a new sp3 carbon midway between its atoms, joined to both
 * by single bonds. The new carbons are collected by object ID, and their fragments are cleaned
 * once at the end.
 */
#include "commands/CmdExpand.h"

#include "commands/FragmentClean.h"
#include "commands/ScriptWords.h"
#include "commands/SeededRandom.h"
#include "commands/SelectedBonds.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"

#include <vector>

using namespace Orlun_MolecularDataModel;
using SelectedBonds::AtomOf;

namespace {

// The hydrogens of the new carbon are updated at once, so its valence is filled.
void MakeCarbon(Atom* hydrogen)
{
    hydrogen->ChangeElement("C");
    hydrogen->UpdateHydrogens(Atom::AllAtoms, true);
}

} // namespace

CmdExpand::CmdExpand() : m_seed(RandomInteger::GetDefaultSeed()) {}

CmdExpand::CmdExpand(bool updateHydrogens)
    : m_updateHydrogens(updateHydrogens), m_seed(RandomInteger::GetDefaultSeed())
{
}

CmdExpand::~CmdExpand() = default;

Command* CmdExpand::Create(const char* args)
{
    // Only the keyword "true" turns hydrogen updating on; a null or any other argument leaves it
    // off.
    return new CmdExpand(args != nullptr && ScriptWords::IsKeyword(args, "true"));
}

Command* CmdExpand::Copy() const
{
    auto* copy = new CmdExpand(*this);
    // A copy starts with hydrogen updating off, though Do sets it from the document anyway.
    copy->m_updateHydrogens = false;
    return copy;
}

bool CmdExpand::DisplayWaitCursor(ChemDoc*) const
{
    return true;
}

std::string CmdExpand::GetName() const
{
    return "Expand";
}

bool CmdExpand::IsSuitable(const ChemDoc* doc) const
{
    return SelectedBonds::AnySelected(doc);
}

bool CmdExpand::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    const SeededRandom random(m_seed);
    // The document's setting is the starting value. Once a bond whose atoms carry hydrogens sets
    // it to true, it stays true for every later bond in the same run.
    m_updateHydrogens = doc->GetUpdateHydrogens();
    // Each fragment is cleaned once, after every bond is done.
    std::vector<uint32_t> edited;
    SelectedBonds::ForEach(*doc, [&](Bond& bond) {
        Atom* first = AtomOf(bond.GetAtom1());
        Atom* second = AtomOf(bond.GetAtom2());
        if (first == nullptr || second == nullptr)
            return;
        // The first atom is tested before the second, so a hydrogen–hydrogen bond turns only its
        // first atom into carbon and keeps the bond.
        if (first->GetAtomicNumber() == 1) {
            MakeCarbon(first);
            return;
        }
        if (second->GetAtomicNumber() == 1) {
            MakeCarbon(second);
            return;
        }
        delete &bond;
        auto* carbon = new Atom3d(first->GetParent(), "C");
        // The new atom sits at the midpoint; for example, atoms at (0,0,0) and (1.5,0,0) give
        // (0.75,0,0).
        carbon->SetXYZ((first->GetXYZ() + second->GetXYZ()) / 2.0);
        carbon->SetDisplayStyle(first->GetDisplayStyle());
        carbon->SetHybridization(Atom::Sp3);
        if (Bond* toFirst = carbon->MakeBond(first, Bond::Single)) {
            toFirst->SetDisplayStyle(first->GetDisplayStyle());
            toFirst->Select(false);
        }
        if (Bond* toSecond = carbon->MakeBond(second, Bond::Single))
            toSecond->SetDisplayStyle(first->GetDisplayStyle());
        // Hybridization is perceived again for all three atoms, since their bonding has changed.
        for (Atom* atom : {static_cast<Atom*>(carbon), first, second})
            atom->SetHybridization(Atom::Perceive);
        if (first->GetNumHydrogens() > 0 || second->GetNumHydrogens() > 0)
            m_updateHydrogens = true;
        if (m_updateHydrogens)
            for (Atom* atom : {static_cast<Atom*>(carbon), first, second})
                atom->UpdateHydrogens(Atom::AllAtoms, true);
        // Only inserted carbons are recorded; hydrogens turned into carbon are not passed to the
        // clean.
        edited.push_back(carbon->GetOID());
    });
    FragmentClean::Clean(edited);
    return true;
}
