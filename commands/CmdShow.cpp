/*
 * Sets visibility across the tree. CmdShow shows the applicable objects; CmdShowAll shows
 * everything through the root; CmdShowOnly hides everything, then shows what is applicable.
 * SetApplicableVisibility is the shared step: it clears the scratch word, then marks each subtree
 * it sets so that a nested object is not set again. The IsSuitable tests come from
 * VisibilityTests.
 */
#include "commands/CmdShow.h"

#include "commands/VisibilityTests.h"
#include "datamodel/objects/OrdCollection.h"

using namespace Orlun_MolecularDataModel;

namespace {

// The scratch-word mark of a subtree already handled in this run.
void* const handled = reinterpret_cast<void*>(1);

} // namespace

CmdShow::CmdShow() = default;

Command* CmdShow::Create(const char*)
{
    return new CmdShow;
}

Command* CmdShow::Copy() const
{
    return new CmdShow(*this);
}

void CmdShow::SetApplicableVisibility(TreeRoot& root, bool visible)
{
    OrdCollection applicable;
    root.GetApplicableObjects(applicable);
    // Clears the scratch word over the whole tree first, so a mark left behind by earlier use
    // cannot make an object look handled.
    root.SetTempData(nullptr, true);
    for (int i = 0; i < applicable.GetSize(); ++i) {
        Object* object = applicable.GetAt(i);
        // An object inside a subtree already set carries the mark and is skipped; for example, a
        // molecule listed before its atoms sets them all, and the atoms are then passed over.
        if (object == nullptr || object->GetTempData() == handled)
            continue;
        if (visible)
            object->SetVisible(true);
        else
            object->SetInvisible(true);
        // Marks the object together with its subtree after its visibility is set.
        object->SetTempData(handled, true);
    }
}

bool CmdShow::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    SetApplicableVisibility(*doc->GetTreeRoot(), true);
    return true;
}

std::string CmdShow::GetName() const
{
    return "Show";
}

bool CmdShow::IsSuitable(const ChemDoc* doc) const
{
    return VisibilityTests::AnySelected(doc, false);
}

CmdShowAll::CmdShowAll() = default;

Command* CmdShowAll::Create(const char*)
{
    return new CmdShowAll;
}

Command* CmdShowAll::Copy() const
{
    return new CmdShowAll(*this);
}

bool CmdShowAll::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    doc->GetTreeRoot()->SetVisible(true);
    return true;
}

std::string CmdShowAll::GetName() const
{
    return "Show All";
}

bool CmdShowAll::IsSuitable(const ChemDoc* doc) const
{
    return VisibilityTests::AnyObject(doc, false);
}

CmdShowOnly::CmdShowOnly() = default;

Command* CmdShowOnly::Create(const char*)
{
    return new CmdShowOnly;
}

Command* CmdShowOnly::Copy() const
{
    return new CmdShowOnly(*this);
}

bool CmdShowOnly::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    // The order matters: the applicable objects are taken only after everything is hidden.
    doc->GetTreeRoot()->SetInvisible(true);
    CmdShow::SetApplicableVisibility(*doc->GetTreeRoot(), true);
    return true;
}

std::string CmdShowOnly::GetName() const
{
    return "Show Only";
}

bool CmdShowOnly::IsSuitable(const ChemDoc* doc) const
{
    // Unlike CmdShow, any selected object suffices, visible or not.
    TreeRoot* root = VisibilityTests::RootOf(doc);
    return root != nullptr && root->IsAnySelected();
}
