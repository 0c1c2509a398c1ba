/*
 * Adds, shows, hides or removes hydrogens according to the word given to Create. Do works on the
 * applicable atoms of the tree, except for show, which reaches every hydrogen. Work that can
 * delete atoms runs over identifiers that are looked up again one by one. Each of the four
 * operations ends by setting the document's hide-hydrogens flag.
 */
#include "commands/CmdHydrogens.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeQueryScope.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <cctype>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

bool IsHydrogen(const Object* object)
{
    return object->IsA(Atom::classType) && static_cast<const Atom*>(object)->GetAtomicNumber() == 1;
}

std::vector<Atom*> ApplicableAtoms(TreeRoot& root)
{
    OrdCollection applicable;
    // The applicable objects of class Atom3d, handed back as Atom pointers in collection order.
    root.GetApplicableObjects(applicable, Atom3d::classType);
    std::vector<Atom*> atoms;
    atoms.reserve(static_cast<size_t>(applicable.GetSize()));
    for (int i = 0; i < applicable.GetSize(); ++i)
        atoms.push_back(static_cast<Atom*>(applicable.GetAt(i)));
    return atoms;
}

// Identifiers of the atoms that are no hydrogens: work on them deletes
// hydrogens, which the list may hold too.
std::vector<uint32_t> HeavyAtomIds(const std::vector<Atom*>& atoms)
{
    std::vector<uint32_t> ids;
    for (const Atom* atom : atoms)
        if (!IsHydrogen(atom))
            ids.push_back(atom->GetOID());
    return ids;
}

// Activates hydrogens anywhere below root; with onlyWithoutNeighbours set, only those with no
// bonds.
void ActivateHydrogens(const TreeRoot& root, bool onlyWithoutNeighbours)
{
    DescendentIterator walk(&root, Atom::classType, false);
    while (Object* object = walk.GetNext()) {
        auto* atom = static_cast<Atom*>(object);
        if (IsHydrogen(atom) && (!onlyWithoutNeighbours || atom->GetNumBonds() == 0))
            atom->Activate();
    }
}

} // namespace

CmdHydrogens::CmdHydrogens(hOperation operation, Atom::HydrogenSet set) : m_operation(operation), m_set(set) {}

CmdHydrogens::~CmdHydrogens() = default;

Command* CmdHydrogens::Create(const char* args)
{
    std::string word = args != nullptr ? args : "";
    // Lower-cased first, so the comparisons ignore case; any other word, the empty one included,
    // adds hydrogens to all atoms.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "addpolar")
        return new CmdHydrogens(hAdd, Atom::AllButCarbon);
    if (word == "show")
        return new CmdHydrogens(hShow, Atom::AllAtoms);
    if (word == "delete")
        return new CmdHydrogens(hRemove, Atom::AllAtoms);
    if (word == "hide")
        return new CmdHydrogens(hHide, Atom::AllAtoms);
    return new CmdHydrogens(hAdd, Atom::AllAtoms);
}

Command* CmdHydrogens::Copy() const
{
    return new CmdHydrogens(*this);
}

std::string CmdHydrogens::GetName() const
{
    switch (m_operation) {
    case hRemove:
        return "Remove Hydrogens";
    case hShow:
        return "Show Hydrogens";
    case hHide:
        return "Hide Hydrogens";
    default:
        return "Add Hydrogens";
    }
}

bool CmdHydrogens::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    // m_set is stored as an integer and read back as the hydrogen set here.
    const auto set = static_cast<Atom::HydrogenSet>(m_set);
    switch (m_operation) {
    case hAdd: {
        for (uint32_t id : HeavyAtomIds(ApplicableAtoms(*root))) {
            auto* atom = dynamic_cast<Atom*>(Object::GetObject(id));
            if (atom == nullptr)
                continue;
            // Hybridization is perceived afresh before the bond count is compared with the
            // valence.
            atom->SetHybridization(atom->PerceiveHybridization());
            // Hydrogens already attached are reactivated, except on carbon when only polar
            // hydrogens are wanted (addpolar).
            if (set != Atom::AllButCarbon || atom->GetAtomicNumber() != 6)
                for (int i = 0; i < atom->GetNumBonds(); ++i)
                    if (Bondable* neighbour = atom->GetAttached(i); neighbour != nullptr && IsHydrogen(neighbour))
                        neighbour->Activate();
            // Hydrogens are made only for atoms with fewer bonds than their valence; an atom of
            // valence 4 that already has four bonds gets none.
            if (atom->GetNumBonds() < atom->GetValence())
                atom->UpdateHydrogens(set, true);
        }
        // Afterwards any hydrogen with no bonds at all, anywhere in the tree, is activated too.
        ActivateHydrogens(*root, true);
        doc->SetHideHydrogens(false);
        break;
    }
    case hShow:
        ActivateHydrogens(*root, false);
        doc->SetHideHydrogens(false);
        break;
    case hHide:
        // Hiding only deactivates; the hydrogens stay in the tree for show to reactivate.
        for (Atom* atom : ApplicableAtoms(*root))
            if (IsHydrogen(atom) && atom->IsActive())
                atom->Deactivate();
        doc->SetHideHydrogens(true);
        break;
    case hRemove:
        // Hydrogens in the applicable list are skipped; each heavy atom removes its own hydrogens
        // of the chosen set.
        for (uint32_t id : HeavyAtomIds(ApplicableAtoms(*root)))
            if (auto* atom = dynamic_cast<Atom*>(Object::GetObject(id)))
                atom->RemoveHydrogens(set);
        doc->SetHideHydrogens(false);
        break;
    default:
        break;
    }
    return true;
}

bool CmdHydrogens::IsSuitable(const ChemDoc* doc) const
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    if (m_operation == hShow)
        return AnyInactiveDescendent(*root, [](const Object& object) { return IsHydrogen(&object); });
    // Show looks at every atom: the others only at the applicable ones.
    const std::vector<Atom*> applicable = ApplicableAtoms(*root);
    // Add needs any applicable atom, hide an active applicable hydrogen, and remove an applicable
    // atom that has hydrogens.
    switch (m_operation) {
    case hAdd:
        return !applicable.empty();
    case hHide:
        return std::any_of(applicable.begin(), applicable.end(),
                           [](const Atom* atom) { return IsHydrogen(atom) && atom->IsActive(); });
    case hRemove:
        return std::any_of(applicable.begin(), applicable.end(),
                           [](const Atom* atom) { return atom->GetNumHydrogens() > 0; });
    default:
        return false;
    }
}
