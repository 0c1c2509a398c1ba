/*
 * Makes a fixed blue sphere of radius 1 at the origin under the tree root, labelled from the
 * constructor or from a script line, and makes it the only selection.
 */
#include "commands/CmdCreateSphere.h"

#include "datamodel/graphics/SphereObject.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdCreateSphere::CmdCreateSphere(const std::string& label) : m_label(label) {}

Command* CmdCreateSphere::Create(const char* args)
{
    // A null argument gives an empty label, which Do then leaves unset.
    return new CmdCreateSphere(args != nullptr ? args : "");
}

Command* CmdCreateSphere::Copy() const
{
    return new CmdCreateSphere(*this);
}

bool CmdCreateSphere::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    auto* sphere = new SphereObject(&root);
    if (!m_label.empty())
        sphere->SetLabel(m_label);
    sphere->SetColor(Color::Blue());
    sphere->SetRadius(1.0f);
    sphere->SetXYZ(Point3d(0.0, 0.0, 0.0));
    // Clearing the selection before selecting the sphere leaves the sphere selected alone.
    root.UnSelect(true);
    sphere->Select(false);
    return true;
}

std::string CmdCreateSphere::GetName() const
{
    return "Create Sphere";
}
