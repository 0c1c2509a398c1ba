/*
 * Makes a fixed red cylinder under the tree root, labelled from the constructor or from a script
 * line, then clears any other selection and selects the cylinder.
 */
#include "commands/CmdCreateCylinder.h"

#include "datamodel/graphics/CylinderObject.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdCreateCylinder::CmdCreateCylinder(const std::string& label) : m_label(label) {}

Command* CmdCreateCylinder::Create(const char* args)
{
    // A null argument gives an empty label, which Do then leaves unset.
    return new CmdCreateCylinder(args != nullptr ? args : "");
}

Command* CmdCreateCylinder::Copy() const
{
    return new CmdCreateCylinder(*this);
}

bool CmdCreateCylinder::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    auto* cylinder = new CylinderObject(&root);
    if (!m_label.empty())
        cylinder->SetLabel(m_label);
    cylinder->SetColor1(Color::Red());
    cylinder->SetColor2(Color::Red());
    cylinder->SetEnd1(Point3d(-1.0, -1.0, 0.0));
    cylinder->SetEnd2(Point3d(1.0, 1.0, 0.0));
    cylinder->SetRadius(1.0f);
    // Everything is unselected before the new cylinder is selected, so it ends up as the only
    // selection.
    root.UnSelect(true);
    cylinder->Select(false);
    return true;
}

std::string CmdCreateCylinder::GetName() const
{
    return "Create Cylinder";
}
