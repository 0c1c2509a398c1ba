/*
 * Command that finds a bond again by its stored identity in the document tree and adds one
 * dihedral monitor on it, left unselected.
 */
#include "app/shell/CmdTorsionMonitor.h"

#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/DihedralMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

bool CmdTorsionMonitor::Do(ChemDoc* doc)
{
    TreeRoot* root = doc->GetTreeRoot();
    // A missing tree root is handled like a missing bond.
    Object* bond = root != nullptr ? m_bond.GetObject(*root, Bond::classType) : nullptr;
    if (bond == nullptr)
        return false;
    OrdCollection bonds;
    bonds.Add(bond);
    auto* monitor = new DihedralMonitor(root, bonds);
    monitor->UnSelect(false);
    return true;
}
