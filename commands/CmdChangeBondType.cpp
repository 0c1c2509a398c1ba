/*
 * Changes the type of the selected bonds whose two ends are both non-hydrogen atoms, using
 * CmdSketch's hydrogen and ring helpers. Do runs in stages: it gathers the qualifying bonds while
 * recording the hydrogen state of their atoms, sets every type, perceives rings once over the
 * molecules it touched, and only then updates hydrogens, so the hydrogen counts see the final bond
 * orders.
 */
#include "commands/CmdChangeBondType.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// A null end, a bondable that is not an atom, or a hydrogen gives null, and the caller then skips
// the bond.
Atom* AsHeavyAtom(Bondable* end)
{
    if (end == nullptr || !end->IsA(Atom::classType))
        return nullptr;
    auto* atom = static_cast<Atom*>(end);
    return atom->GetAtomicNumber() != 1 ? atom : nullptr;
}

} // namespace

CmdChangeBondType::CmdChangeBondType(int type) : m_type(type) {}

CmdChangeBondType::~CmdChangeBondType() = default;

// For example, a double bond becomes triple, while a triple or aromatic bond becomes single.
int CmdChangeBondType::NextInCycle(int current)
{
    switch (current) {
    case Bond::Single:
        return Bond::Double;
    case Bond::Double:
        return Bond::Triple;
    default:
        return Bond::Single;
    }
}

Command* CmdChangeBondType::Copy() const
{
    return new CmdChangeBondType(*this);
}

std::string CmdChangeBondType::GetName() const
{
    return "Change Bond Type";
}

bool CmdChangeBondType::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, Bond::classType, TreeRoot::allObjects);
    bool update = doc->GetUpdateHydrogens();
    bool show = update;

    struct Kept {
        Bond* bond;
        Atom* atom1;
        Atom* atom2;
    };
    std::vector<Kept> kept;
    std::vector<Object*> molecules;
    for (int i = 0; i < selected.GetSize(); ++i) {
        auto* bond = static_cast<Bond*>(selected.GetAt(i));
        Atom* atom1 = AsHeavyAtom(bond->GetAtom1());
        Atom* atom2 = AsHeavyAtom(bond->GetAtom2());
        if (atom1 == nullptr || atom2 == nullptr)
            continue;
        // The nLP property is removed for every target except aromatic; cycling (type 0) removes
        // it too.
        if (m_type != Bond::Aromatic)
            for (Atom* atom : {atom1, atom2})
                if (atom->HasProperty("nLP"))
                    atom->RemoveProperty("nLP");
        // Two bonds in one molecule push that molecule twice.
        molecules.push_back(FindContainer(bond));
        // The hydrogen info is recorded before any type changes, so it reflects the old bonding.
        UpdateHydrogenInfo(atom1, update, show);
        UpdateHydrogenInfo(atom2, update, show);
        kept.push_back({bond, atom1, atom2});
    }
    for (const Kept& k : kept)
        k.bond->SetType(static_cast<Bond::BondType>(m_type != 0 ? m_type : NextInCycle(k.bond->GetType())));
    PerceiveRings(molecules);
    // Updating hydrogens deletes hydrogens only: the heavy atoms stay.
    for (const Kept& k : kept) {
        UpdateHydrogens(k.atom1, update, show);
        UpdateHydrogens(k.atom2, update, show);
    }
    return true;
}
