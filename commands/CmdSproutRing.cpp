/*
 * Do rebuilds one ring drag step. It clears the created list, refuses sizes below three, holds a
 * SeededRandom with the step's seed, resolves the start to an OID, clears the selection and
 * removes the previous step's atoms. A bond start gets a ring sized to that bond and fused onto
 * it. An atom start gets a ring of fixed bond length that either replaces a lone atom or is fused
 * to it. No start makes a new molecule, and any other start builds nothing but still succeeds.
 */
#include "commands/CmdSproutRing.h"

#include "commands/SeededRandom.h"
#include "core/Random.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

namespace {

const double ringBondLength = 1.54;
// Ring atoms this close to an existing atom merge into it.
const float ringOverlap = 0.5f;

} // namespace

CmdSproutRing::CmdSproutRing() : m_seed(RandomInteger::GetDefaultSeed()) {}

CmdSproutRing::CmdSproutRing(Object* start, OrdCollection& previousAtoms, const Point3d& origin,
                             const Point3d& direction, int size, int aromatic, int displayStyle)
    : m_start(start), m_previousAtoms(previousAtoms), m_aromatic(aromatic != 0), m_origin(origin),
      m_direction(direction), m_size(size), m_displayStyle(displayStyle), m_seed(RandomInteger::GetDefaultSeed())
{
}

CmdSproutRing::~CmdSproutRing() = default;

void CmdSproutRing::GetCreatedAtoms(OrdCollection& atoms) const
{
    atoms = m_createdAtoms;
}

Command* CmdSproutRing::Copy() const
{
    return new CmdSproutRing(*this);
}

std::string CmdSproutRing::GetName() const
{
    return "Sprout Ring";
}

bool CmdSproutRing::Merge(const Command* newer)
{
    if (newer == nullptr || newer->GetName() != GetName())
        return false;
    const auto* step = dynamic_cast<const CmdSproutRing*>(newer);
    if (step == nullptr || step->m_start != m_start)
        return false;
    m_aromatic = step->m_aromatic;
    m_origin = step->m_origin;
    m_direction = step->m_direction;
    m_size = step->m_size;
    m_displayStyle = step->m_displayStyle;
    m_seed = step->m_seed;
    return true;
}

bool CmdSproutRing::Do(ChemDoc* doc)
{
    m_createdAtoms.RemoveAll();
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    // A ring needs at least three atoms; smaller sizes fail before anything is removed.
    if (root == nullptr || m_size < 3)
        return false;
    const SeededRandom seeded(m_seed);
    // Found before the previous step goes: references are tree paths.
    const uint32_t startId = m_start.GetOID(*root);
    UnSelectAll(*root);
    RemovePreviousStep(*root, m_previousAtoms);
    bool update = doc->GetUpdateHydrogens();
    bool show = update;

    Object* start = Object::GetObject(startId);
    OrdCollection bonds;
    if (start != nullptr && start->IsA(Bond::classType)) {
        auto* bond = static_cast<Bond*>(start);
        auto* atom1 = dynamic_cast<Atom*>(bond->GetAtom1());
        auto* atom2 = dynamic_cast<Atom*>(bond->GetAtom2());
        // A bond whose ends are not both Atoms builds nothing.
        if (atom1 != nullptr && atom2 != nullptr) {
            UpdateHydrogenInfo(atom1, update, show);
            UpdateHydrogenInfo(atom2, update, show);
            // The ring takes the start bond's current length, so it fits the bond it fuses to.
            const double length = atom1->GetXYZ().Distance(atom2->GetXYZ());
            Atom3d::CreateRing(bond->GetParent(), m_size, length, m_origin, m_direction, m_aromatic, m_createdAtoms,
                               bonds);
            // FuseRing drops merged atoms from the list. For a six-ring, 4 left (size minus 2)
            // means only the bond's two ends merged, while 3 left means one more ring atom merged
            // into an existing atom.
            bond->FuseRing(m_createdAtoms, ringOverlap, 0, 1);
            // Fused, the bond lies in the new ring; ring atoms that merged into
            // further atoms closed rings that only a perception finds.
            if (m_createdAtoms.GetSize() == m_size - 2)
                bond->SetIsInRing(true);
            else if (m_createdAtoms.GetSize() < m_size - 2)
                PerceiveRings({FindContainer(bond)});
            UpdateHydrogens(atom1, update, show);
            UpdateHydrogens(atom2, update, show);
        }
    } else if (start != nullptr && start->IsA(Atom3d::classType)) {
        auto* atom = static_cast<Atom3d*>(start);
        UpdateHydrogenInfo(atom, update, show);
        Atom3d::CreateRing(atom->GetParent(), m_size, ringBondLength, m_origin, m_direction, m_aromatic,
                           m_createdAtoms, bonds);
        // A lone atom (its fragment is itself) is replaced by the ring.
        if (atom->GetNumBonds() == 0) {
            // This shift lands the first ring atom on the lone atom's position; every ring atom
            // moves by it, which keeps the ring's shape.
            const Point3d shift = atom->GetXYZ() - static_cast<Atom3d*>(m_createdAtoms.GetAt(0))->GetXYZ();
            for (int i = 0; i < m_createdAtoms.GetSize(); ++i) {
                auto* ringAtom = static_cast<Atom3d*>(m_createdAtoms.GetAt(i));
                ringAtom->SetDisplayStyle(m_displayStyle);
                ringAtom->SetXYZ(ringAtom->GetXYZ() + shift);
            }
            // The lone atom is deleted and gets no hydrogen refresh. Display style is set here and
            // for a new molecule only, not in the fused cases.
            delete atom;
        } else {
            atom->FuseRing(m_createdAtoms, 0);
            UpdateHydrogens(atom, update, show);
        }
    } else if (start == nullptr) {
        auto* molecule = new Molecule(root);
        Atom3d::CreateRing(molecule, m_size, ringBondLength, m_origin, m_direction, m_aromatic, m_createdAtoms,
                           bonds);
        for (int i = 0; i < m_createdAtoms.GetSize(); ++i)
            m_createdAtoms.GetAt(i)->SetDisplayStyle(m_displayStyle);
    }

    // Hydrogens are refreshed on the atoms still listed, that is, those not merged away.
    for (int i = 0; i < m_createdAtoms.GetSize(); ++i)
        UpdateHydrogens(static_cast<Atom*>(m_createdAtoms.GetAt(i)), update, show);
    return true;
}
