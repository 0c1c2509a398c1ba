/*
 * Applies a list of name/value pairs to one object that is found again through a stored reference,
 * and records for each pair whether the object accepted it. The constructor keeps the lists only
 * when their lengths match, and it sizes the result flags to them. Do clears the error text, tries
 * every pair in order and keeps the first refusal reason. GetResults hands the flags to the caller
 * after a run.
 */
#include "commands/CmdModifyProperty.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdModifyProperty::CmdModifyProperty() = default;

CmdModifyProperty::CmdModifyProperty(Object* object, std::vector<std::string>& names,
                                     std::vector<std::string>& values)
    : m_object(object)
{
    if (names.size() != values.size())
        return;
    m_names = names;
    m_values = values;
    m_results.assign(names.size(), false);
}

Command* CmdModifyProperty::Create(const char*)
{
    return new CmdModifyProperty;
}

Command* CmdModifyProperty::Copy() const
{
    return new CmdModifyProperty(*this);
}

bool CmdModifyProperty::Do(ChemDoc* doc)
{
    // Nothing to change is no change: no undo entry.
    if (doc == nullptr || doc->GetTreeRoot() == nullptr || m_names.empty())
        return false;
    // Resolved against this document's tree on every run; if the reference no longer resolves, the
    // run fails and leaves the flags as they were.
    Object* object = m_object.GetObject(*doc->GetTreeRoot());
    if (object == nullptr)
        return false;
    SetErrorMessage({});
    bool anyTaken = false;
    for (size_t i = 0; i < m_names.size(); ++i) {
        m_results[i] = object->SetPropertyFromString(m_names[i], m_values[i]);
        anyTaken = anyTaken || m_results[i];
        // Later pairs are still tried after a refusal; only the first refusal's reason is kept.
        if (!m_results[i] && GetErrorMessage().empty())
            SetErrorMessage(object->GetPropertyRefusal(m_names[i], m_values[i]));
    }
    return anyTaken;
}

std::string CmdModifyProperty::GetName() const
{
    return m_names.size() == 1 ? "Modify Property" : "Modify Properties";
}

bool CmdModifyProperty::IsSuitable(const ChemDoc* doc) const
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    if (root.IsAnySelected())
        return root.GetNumSelected(Object::classType, TreeRoot::allObjects) > 0;
    return DescendentIterator(&root, Object::classType, false).GetNext() != nullptr;
}

bool CmdModifyProperty::ModifiesDocument() const
{
    return true;
}

void CmdModifyProperty::GetResults(std::vector<bool>& results) const
{
    results = m_results;
}
