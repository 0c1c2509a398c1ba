/*
 * Runs a selection click on a document. The target is held as an OIV reference and looked up in
 * the tree root on each run. The whole selection is cleared first, then the target alone is
 * selected or deselected, as decided when the command was built.
 */
#include "commands/CmdToggleSelect.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdToggleSelect::CmdToggleSelect() = default;

CmdToggleSelect::CmdToggleSelect(Object* object)
    : m_object(object), m_deselect(object != nullptr && object->IsSelected())
{
}

CmdToggleSelect::CmdToggleSelect(Object* object, bool select) : m_object(object), m_deselect(!select) {}

Command* CmdToggleSelect::Copy() const
{
    return new CmdToggleSelect(*this);
}

bool CmdToggleSelect::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    // A default-built reference means there is no target, so the run only clears the selection and
    // succeeds.
    if (m_object == OIV()) {
        root.UnSelect(true);
        return true;
    }
    Object* object = m_object.GetObject(root);
    // A target that no longer resolves fails the run before the selection is touched.
    if (object == nullptr)
        return false;
    // Clearing first makes the target the whole selection.
    root.UnSelect(true);
    if (m_deselect)
        object->UnSelect(true);
    else
        object->Select(true);
    return true;
}

std::string CmdToggleSelect::GetName() const
{
    return "Select";
}

bool CmdToggleSelect::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr && doc->GetTreeRoot()->GetNumChildren() > 0;
}
