/*
 * Builds one atom from the stored element, hybridization, position and display style inside a new
 * molecule under the tree root, adds hydrogens when the document asks for them, and leaves that
 * molecule as the only selection.
 */
#include "commands/CmdCreateAtom.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdCreateAtom::CmdCreateAtom(const Point3d& position, const std::string& element, long hybridization,
                             int displayStyle)
    : m_position(position), m_element(element), m_hybridization(static_cast<int32_t>(hybridization)),
      m_displayStyle(displayStyle)
{
}

CmdCreateAtom::~CmdCreateAtom() = default;

Command* CmdCreateAtom::Copy() const
{
    return new CmdCreateAtom(*this);
}

std::string CmdCreateAtom::GetName() const
{
    return "Create Atom";
}

bool CmdCreateAtom::Do(ChemDoc* doc)
{
    // Cleared first, so a run that stops on a missing document or root leaves GetCreatedAtom null.
    m_createdAtom = nullptr;
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    root->UnSelect(true);
    auto* molecule = new Molecule(root);
    auto* atom = new Atom3d(molecule, m_element.c_str());
    // The stored integer is cast directly to Atom's hybridization type.
    atom->SetHybridization(static_cast<Atom::HybridizationType>(m_hybridization));
    atom->SetXYZ(m_position);
    atom->SetDisplayStyle(m_displayStyle);
    if (doc->GetUpdateHydrogens())
        atom->UpdateHydrogens(Atom::AllAtoms, true);
    m_createdAtom = atom;
    // The molecule, not the atom, is selected, after the whole tree was unselected above.
    molecule->Select(true);
    return true;
}
