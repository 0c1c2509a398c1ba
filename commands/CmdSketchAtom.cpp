/*
 * Do resolves the stored source-atom reference in the document tree, clears the selection and asks
 * the source to sprout an atom of the stored element at the stored point with the stored bond
 * type. The new atom and its bond are then selected, and hydrogens are refreshed on both ends.
 */
#include "commands/CmdSketchAtom.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSketchAtom::CmdSketchAtom(Atom3d* source, const Point3d& position, const std::string& element, long bondType)
    : m_source(source), m_element(element), m_bondType(static_cast<int32_t>(bondType)), m_position(position)
{
}

CmdSketchAtom::~CmdSketchAtom() = default;

Command* CmdSketchAtom::Copy() const
{
    return new CmdSketchAtom(*this);
}

std::string CmdSketchAtom::GetName() const
{
    return "Sketch Atom";
}

bool CmdSketchAtom::Do(ChemDoc* doc)
{
    // Cleared first, so any early return leaves GetCreatedAtom null rather than an atom from an
    // earlier run.
    m_createdAtom = nullptr;
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    auto* source = static_cast<Atom3d*>(m_source.GetObject(*root, Atom3d::classType));
    if (source == nullptr || source->GetParent() == nullptr || source->GetNumBonds() >= Bondable::maxBonds)
        return false;

    UnSelectAll(*root);
    bool update = doc->GetUpdateHydrogens();
    bool show = update;
    UpdateHydrogenInfo(source, update, show);
    Atom3d* atom = source->SproutAtom(m_position, m_element, static_cast<Bond::BondType>(m_bondType), update, false);
    // This is success with nothing made: the selection is already cleared and GetCreatedAtom stays
    // null.
    if (atom == nullptr)
        return true;
    m_createdAtom = atom;
    atom->Select(false);
    if (Bond* bond = source->FindBond(atom))
        bond->Select(false);
    UpdateHydrogens(source, update, show);
    UpdateHydrogens(atom, update, show);
    return true;
}
