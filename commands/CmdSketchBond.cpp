/*
 * Do resolves both atom references and refuses when either is unresolved, when both are the same
 * atom, or when a new bond would not fit on either atom. It then clears the selection, moves the
 * first atom's container into the second's and the second's chain into the first's, makes a single
 * bond and applies the stored type. Afterwards each atom and the bond are fetched again by OID and
 * skipped if gone. Hydrogens are refreshed, hybridization is set to Perceive, and the second atom
 * and the bond end up selected.
 */
#include "commands/CmdSketchBond.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Used to refuse a merge in which moving or deleting one object would move a container under
// itself or delete an ancestor of the other.
bool EitherHoldsTheOther(const Object* a, const Object* b)
{
    return a->HasAncestor(b) || b->HasAncestor(a);
}

} // namespace

CmdSketchBond::CmdSketchBond(Atom3d* first, const Atom3d* second, long bondType)
    : m_first(first), m_second(second), m_bondType(static_cast<int32_t>(bondType))
{
}

CmdSketchBond::~CmdSketchBond() = default;

Command* CmdSketchBond::Copy() const
{
    return new CmdSketchBond(*this);
}

std::string CmdSketchBond::GetName() const
{
    return "Sketch Bond";
}

void CmdSketchBond::MergeContainers(Atom* first, Atom* second)
{
    Object* from = FindContainer(first);
    Object* to = FindContainer(second);
    if (from == nullptr || to == nullptr || from == to)
        return;
    if (from->GetParent() == nullptr) {
        SetCollection atoms;
        SetCollection bonds;
        // Only the first atom's connected atoms and bonds are candidates, and of those only the
        // root's direct children move, so unrelated root children stay put.
        first->GetFragment(&atoms, &bonds, nullptr, nullptr, false);
        std::vector<Object*> members;
        for (const SetCollection* set : {&atoms, &bonds})
            for (POSITION pos = set->GetStartPosition(); pos != nullptr;)
                if (Object* member = set->GetNext(pos); member != nullptr && member->GetParent() == from)
                    members.push_back(member);
        for (Object* member : members)
            member->SetParent(to);
        return;
    }
    if (EitherHoldsTheOther(from, to))
        return;
    // Children move out before the emptied container is deleted, so the atoms survive the delete.
    from->MoveChildren(to);
    delete from;
}

void CmdSketchBond::MergeChains(Atom* first, Atom* second)
{
    Object* into = FindAncestorOfType(first, Chain::classType);
    Object* from = FindAncestorOfType(second, Chain::classType);
    if (into == nullptr || from == nullptr || into == from || EitherHoldsTheOther(into, from))
        return;
    from->MoveChildren(into);
    delete from;
}

bool CmdSketchBond::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    auto* first = static_cast<Atom3d*>(m_first.GetObject(*root, Atom3d::classType));
    auto* second = static_cast<Atom3d*>(m_second.GetObject(*root, Atom3d::classType));
    if (first == nullptr || second == nullptr || first == second)
        return false;
    // Retyping an existing bond adds no bond, so the maxBonds limit applies only to a new one.
    if (!first->IsBonded(second) && (first->GetNumBonds() >= Bondable::maxBonds || second->GetNumBonds() >= Bondable::maxBonds))
        return false;

    // A new bond within one fragment closes a ring, which no ring flag records yet.
    const bool closesRing = !first->IsBonded(second) && first->IsInSameFragment(second);
    UnSelectAll(*root);
    bool update = doc->GetUpdateHydrogens();
    bool show = update;
    UpdateHydrogenInfo(first, update, show);
    UpdateHydrogenInfo(second, update, show);
    MergeContainers(first, second);
    MergeChains(first, second);

    // closesRing was taken above because once this bond exists IsBonded is true and the test would
    // yield false.
    Bond* bond = first->MakeBond(second, Bond::Single);
    if (bond == nullptr)
        return true;
    bond->SetType(static_cast<Bond::BondType>(m_bondType));
    bond->SetDisplayStyle(first->GetDisplayStyle());
    if (closesRing)
        PerceiveRings({FindContainer(bond)});

    const uint32_t firstId = first->GetOID();
    const uint32_t secondId = second->GetOID();
    const uint32_t bondId = bond->GetOID();
    if (auto* atom = dynamic_cast<Atom*>(Object::GetObject(firstId))) {
        UpdateHydrogens(atom, update, show);
        atom->SetHybridization(Atom::Perceive);
    }
    if (auto* atom = dynamic_cast<Atom*>(Object::GetObject(secondId))) {
        UpdateHydrogens(atom, update, show);
        atom->SetHybridization(Atom::Perceive);
        atom->Select(false);
    }
    if (Object* kept = Object::GetObject(bondId))
        kept->Select(false);
    return true;
}
