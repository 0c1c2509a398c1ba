/*
 * Contracts the selected bonds between two non-hydrogen atoms. For each such bond, the atom with
 * fewer bonds is deleted, and its other neighbours are bonded singly to the atom that stays. Do
 * walks the bonds through SelectedBonds::ForEach and records the id of each surviving atom, then
 * cleans all of those fragments in one FragmentClean call at the end.
 */
#include "commands/CmdContract.h"

#include "commands/FragmentClean.h"
#include "commands/ScriptWords.h"
#include "commands/SeededRandom.h"
#include "commands/SelectedBonds.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

using SelectedBonds::AtomOf;

// The seed is taken once at construction, and Copy carries it to the copy.
CmdContract::CmdContract() : m_seed(RandomInteger::GetDefaultSeed()) {}

CmdContract::CmdContract(bool updateHydrogens)
    : m_updateHydrogens(updateHydrogens), m_seed(RandomInteger::GetDefaultSeed())
{
}

CmdContract::~CmdContract() = default;

Command* CmdContract::Create(const char* args)
{
    return new CmdContract(args != nullptr && ScriptWords::IsKeyword(args, "true"));
}

Command* CmdContract::Copy() const
{
    auto* copy = new CmdContract(*this);
    copy->m_updateHydrogens = false;
    return copy;
}

bool CmdContract::DisplayWaitCursor(ChemDoc*) const
{
    return true;
}

std::string CmdContract::GetName() const
{
    return "Contract";
}

bool CmdContract::IsSuitable(const ChemDoc* doc) const
{
    return SelectedBonds::AnySelected(doc);
}

bool CmdContract::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    // The random source is built from the stored seed and lives only for this Do.
    const SeededRandom random(m_seed);
    m_updateHydrogens = doc->GetUpdateHydrogens();
    // Each fragment is cleaned once, after every bond is done.
    std::vector<uint32_t> edited;
    bool contracted = false;
    SelectedBonds::ForEach(*doc, [&](Bond& bond) {
        Atom* first = AtomOf(bond.GetAtom1());
        Atom* second = AtomOf(bond.GetAtom2());
        if (first == nullptr || second == nullptr || first->GetAtomicNumber() == 1 || second->GetAtomicNumber() == 1)
            return;
        // Once an end has hydrogens, m_updateHydrogens becomes true and stays true for the
        // remaining bonds in this Do.
        if (first->GetNumHydrogens() > 0 || second->GetNumHydrogens() > 0)
            m_updateHydrogens = true;
        if (m_updateHydrogens) {
            first->RemoveHydrogens(Atom::AllAtoms);
            second->RemoveHydrogens(Atom::AllAtoms);
        }
        // On a tie, the first atom goes; with 2 bonds against 3, the first atom goes.
        const bool firstGoes = first->GetNumBonds() <= second->GetNumBonds();
        Atom* going = firstGoes ? first : second;
        Atom* staying = firstGoes ? second : first;
        // The neighbours are gathered before the delete; the staying atom is left out so that it
        // gets no bond to itself.
        std::vector<Bondable*> neighbours;
        for (int i = 0; i < going->GetNumBonds(); ++i)
            if (Bondable* neighbour = going->GetAttached(i); neighbour != staying)
                neighbours.push_back(neighbour);
        for (Bondable* neighbour : neighbours)
            staying->MakeBond(neighbour, Bond::Single);
        delete going;
        // The survivor's first bond is selected.
        if (staying->GetNumBonds() > 0)
            staying->GetBond(0)->Select(false);
        staying->SetHybridization(Atom::Perceive);
        if (m_updateHydrogens) {
            // Each neighbour has its hybridization perceived and its hydrogens updated before the
            // survivor's hydrogens are updated.
            for (int i = 0; i < staying->GetNumBonds(); ++i)
                if (Atom* neighbour = AtomOf(staying->GetAttached(i))) {
                    neighbour->SetHybridization(Atom::Perceive);
                    neighbour->UpdateHydrogens(Atom::AllAtoms, true);
                }
            staying->UpdateHydrogens(Atom::AllAtoms, true);
        }
        // An id is kept rather than a pointer, for the clean-up that runs after the loop.
        edited.push_back(staying->GetOID());
        contracted = true;
    });
    FragmentClean::Clean(edited);
    // False when every selected bond touched a hydrogen or had a non-atom end.
    return contracted;
}
