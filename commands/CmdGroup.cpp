/*
 * Runs the group script line: Create parses a name and an optional delete word, and Do either
 * removes the group of that name or rebuilds it from the current selection.
 */
#include "commands/CmdGroup.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdGroup::CmdGroup() = default;

CmdGroup::CmdGroup(const std::string& name, bool create) : m_name(name), m_create(create ? 1 : 0) {}

Command* CmdGroup::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    const std::string name = ScriptWords::NextWord(rest);
    if (name.empty())
        return nullptr;
    // Any second word other than the DELETE keyword, or none at all, creates.
    return new CmdGroup(name, !ScriptWords::IsKeyword(ScriptWords::NextWord(rest), "DELETE"));
}

Command* CmdGroup::Copy() const
{
    return new CmdGroup(*this);
}

bool CmdGroup::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    if (m_create == 0) {
        NamedCollection* group = root.FindNamedCollection(m_name);
        // A missing group makes delete fail with nothing changed.
        if (group == nullptr)
            return false;
        delete group;
        return true;
    }
    if (!root.IsAnySelected())
        return false;
    // An older group of the same name goes first; when there is none this deletes null and does
    // nothing. The result is whether the new group was made.
    delete root.FindNamedCollection(m_name);
    return root.CreateNamedCollection(m_name) != nullptr;
}

std::string CmdGroup::GetName() const
{
    return "Group";
}

bool CmdGroup::IsSuitable(const ChemDoc* doc) const
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    return root.IsAnySelected() || root.HasDescendent(NamedCollection::classType);
}
