/*
 * Do resolves the source atom and, for a terminal atom, checks that its neighbour has a parent and
 * a free bond slot. It then clears the selection and asks the source to sprout an atom of the
 * stored element and bond type. When nothing is made, the source is reselected. Otherwise the new
 * atom is selected, and if it ended with more than one heavy neighbour, rings are perceived in its
 * container.
 */
#include "commands/CmdSproutAtom.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

namespace {

// Terminal means exactly one bond, to an Atom3d; a single bond to any other Bondable is not
// terminal.
bool IsTerminal(const Atom3d& atom)
{
    return atom.GetNumBonds() == 1 && atom.GetAttached(0)->IsA(Atom3d::classType);
}

// Counts every neighbour that is not hydrogen, including non-atom Bondables. For example, a new
// carbon bonded to its parent and merged into one overlapping carbon counts 2.
int CountHeavyNeighbours(const Atom3d& atom)
{
    int count = 0;
    for (int i = 0; i < atom.GetNumBonds(); ++i) {
        const Bondable* neighbour = atom.GetAttached(i);
        if (!neighbour->IsA(Atom::classType) || static_cast<const Atom*>(neighbour)->GetAtomicNumber() != 1)
            ++count;
    }
    return count;
}

} // namespace

CmdSproutAtom::CmdSproutAtom(Atom3d* atom, const std::string& element, long bondType)
    : m_source(atom), m_element(element), m_bondType(static_cast<int32_t>(bondType))
{
}

CmdSproutAtom::~CmdSproutAtom() = default;

Command* CmdSproutAtom::Copy() const
{
    return new CmdSproutAtom(*this);
}

std::string CmdSproutAtom::GetName() const
{
    return "Sprout Atom";
}

bool CmdSproutAtom::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    auto* source = static_cast<Atom3d*>(m_source.GetObject(*root, Atom3d::classType));
    if (source == nullptr)
        return false;
    if (IsTerminal(*source)) {
        const Bondable* neighbour = source->GetAttached(0);
        if (neighbour->GetParent() == nullptr || neighbour->GetNumBonds() >= Bondable::maxBonds)
            return false;
    }

    UnSelectAll(*root);
    bool update = doc->GetUpdateHydrogens();
    bool show = update;
    UpdateHydrogenInfo(source, update, show);
    // A hydrogen source is deleted when a new atom is made: it is not used after.
    Atom3d* atom = source->SproutAtom(m_element, static_cast<Bond::BondType>(m_bondType), update, true);
    if (atom == nullptr) {
        source->Select(false);
        UpdateHydrogens(source, update, show);
        return true;
    }
    // Merging an overlapping atom closes a ring, which no ring flag records yet.
    if (CountHeavyNeighbours(*atom) > 1)
        PerceiveRings({FindContainer(atom)});
    atom->Select(false);
    UpdateHydrogens(atom, update, show);
    return true;
}
