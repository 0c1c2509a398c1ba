/*
 * Do rebuilds one drag step. It clears the created list, holds a SeededRandom with the step's seed
 * for the rest of the call, resolves the start to an OID, clears the selection and removes the
 * previous step's atoms. From an atom start, the chain is built in that atom's parent and fused to
 * it; with no start, it becomes a new molecule under the root. A start of any other type builds
 * nothing yet returns true. Every created atom then gets a display style and a hydrogen refresh.
 */
#include "commands/CmdSproutChain.h"

#include "commands/SeededRandom.h"
#include "core/Matrix4x4.h"
#include "core/Random.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

namespace {

const double chainBondLength = 1.54;

} // namespace

// Each new command takes the default seed; Merge later replaces it with the newest step's seed.
CmdSproutChain::CmdSproutChain() : m_seed(RandomInteger::GetDefaultSeed()) {}

CmdSproutChain::CmdSproutChain(Object* start, OrdCollection& previousAtoms, const Point3d& origin,
                               const Point3d& direction, int count, int mirror, int displayStyle,
                               int rotateIntoView)
    : m_start(start), m_previousAtoms(previousAtoms), m_mirror(mirror != 0), m_rotateIntoView(rotateIntoView != 0),
      m_origin(origin), m_direction(direction), m_count(count), m_displayStyle(displayStyle),
      m_seed(RandomInteger::GetDefaultSeed())
{
}

CmdSproutChain::~CmdSproutChain() = default;

void CmdSproutChain::GetCreatedAtoms(OrdCollection& atoms) const
{
    atoms = m_createdAtoms;
}

Command* CmdSproutChain::Copy() const
{
    return new CmdSproutChain(*this);
}

std::string CmdSproutChain::GetName() const
{
    return "Sprout Chain";
}

bool CmdSproutChain::Merge(const Command* newer)
{
    if (newer == nullptr || newer->GetName() != GetName())
        return false;
    const auto* step = dynamic_cast<const CmdSproutChain*>(newer);
    // A different start means a different drag, so there is no merge.
    if (step == nullptr || step->m_start != m_start)
        return false;
    m_mirror = step->m_mirror;
    m_rotateIntoView = step->m_rotateIntoView;
    m_origin = step->m_origin;
    m_direction = step->m_direction;
    m_count = step->m_count;
    m_displayStyle = step->m_displayStyle;
    m_seed = step->m_seed;
    return true;
}

bool CmdSproutChain::Do(ChemDoc* doc)
{
    // Cleared before any early return, so GetCreatedAtoms reports nothing after a failed Do.
    m_createdAtoms.RemoveAll();
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr || m_count < 1)
        return false;
    const SeededRandom seeded(m_seed);
    // Found before the previous step goes: references are tree paths.
    const uint32_t startId = m_start.GetOID(*root);
    UnSelectAll(*root);
    bool update = doc->GetUpdateHydrogens();
    bool show = update;
    RemovePreviousStep(*root, m_previousAtoms);

    Object* start = Object::GetObject(startId);
    OrdCollection bonds;
    if (start != nullptr && start->IsA(Atom3d::classType)) {
        auto* atom = static_cast<Atom3d*>(start);
        UpdateHydrogenInfo(atom, update, show);
        Atom3d::CreateChain(atom->GetParent(), m_count, chainBondLength, m_origin, m_direction, m_mirror,
                            m_createdAtoms, bonds);
        if (atom->GetAtomicNumber() == 1)
            atom->ChangeElement("C");
        if (update)
            atom->RemoveHydrogens(Atom::AllAtoms);
        // A zero origin and direction fuse the whole chain through FuseChain. Otherwise the first
        // chain atom is taken off the list and fused into the start, so, for example, four listed
        // atoms leave three reported.
        if (m_origin == Point3d() && m_direction == Point3d()) {
            atom->FuseChain(m_createdAtoms, 0.0f, 0);
        } else if (m_createdAtoms.GetSize() > 0) {
            Object* first = m_createdAtoms.GetAt(0);
            m_createdAtoms.RemoveAt(0);
            atom->Fuse(static_cast<Atom3d*>(first));
        }
        UpdateHydrogens(atom, update, show);
    } else if (start == nullptr) {
        auto* molecule = new Molecule(root);
        Atom3d::CreateChain(molecule, m_count, chainBondLength, m_origin, m_direction, m_mirror, m_createdAtoms,
                            bonds);
        if (m_rotateIntoView && m_createdAtoms.GetSize() == 2) {
            // A bond drawn on the screen lies as drawn in model space.
            auto* first = static_cast<Atom3d*>(m_createdAtoms.GetAt(0));
            auto* second = static_cast<Atom3d*>(m_createdAtoms.GetAt(1));
            // The view matrix is copied before inversion, so the document's own matrix is left as
            // is. The offset from the first atom is rotated back, and the first atom stays put.
            Matrix4x4 unview = *doc->GetMatrix();
            unview.Invert();
            second->SetXYZ(first->GetXYZ() + unview.Rotate(second->GetXYZ() - first->GetXYZ()));
        }
    }

    // Style follows the start object when there is one, otherwise the stored style.
    const int style = start != nullptr ? start->GetDisplayStyle() : m_displayStyle;
    for (int i = 0; i < m_createdAtoms.GetSize(); ++i) {
        auto* atom = static_cast<Atom*>(m_createdAtoms.GetAt(i));
        atom->SetDisplayStyle(style);
        // Only a single-atom result is selected; longer chains stay unselected.
        if (m_createdAtoms.GetSize() == 1)
            atom->Select(false);
        UpdateHydrogens(atom, update, show);
    }
    return true;
}
