/*
 * Runs an action on every tree object that passes all of a command's filters. CmdFiltered owns
 * copies of the filters, made in AddFilter and when copying, and deletes them when they are
 * replaced or the command is destroyed. ForEachPassingObject collects the descendants, narrows
 * them filter by filter, and calls the action for each object that remains. The select and
 * visibility commands supply actions whose direction depends on the select mode.
 */
#include "commands/CmdFiltered.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Filter.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdFiltered::CmdFiltered(bool selectMode) : m_selectMode(selectMode) {}

CmdFiltered::CmdFiltered(const CmdFiltered& other) : Command(other), m_selectMode(other.m_selectMode)
{
    CopyFilters(other);
}

CmdFiltered& CmdFiltered::operator=(const CmdFiltered& other)
{
    if (this != &other) {
        Command::operator=(other);
        // The command's own filters are deleted before the copies are added; the self-assignment
        // test keeps them from being deleted and then copied from themselves.
        DeleteFilters();
        CopyFilters(other);
        m_selectMode = other.m_selectMode;
    }
    return *this;
}

CmdFiltered::~CmdFiltered()
{
    DeleteFilters();
}

void CmdFiltered::AddFilter(const Filter& filter)
{
    m_filters.push_back(filter.Copy());
}

void CmdFiltered::SetSelectMode(bool selectMode)
{
    m_selectMode = selectMode;
}

void CmdFiltered::CopyFilters(const CmdFiltered& other)
{
    for (const Filter* filter : other.m_filters)
        m_filters.push_back(filter->Copy());
}

void CmdFiltered::DeleteFilters()
{
    for (Filter* filter : m_filters)
        delete filter;
    m_filters.clear();
}

bool CmdFiltered::ForEachPassingObject(ChemDoc* doc, const std::function<void(Object*)>& apply) const
{
    // Without a document or tree root the action never runs, and false is returned.
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    SetCollection passing;
    // Sized to the descendant count before the objects are added.
    passing.SetSize(root.GetNumDescendents());
    DescendentIterator walk(&root, false);
    while (const Object* object = walk.GetNext())
        passing.Add(object);
    // Each filter keeps only the objects that pass it, so an object must pass every filter. With
    // no filter, all collected objects remain.
    for (const Filter* filter : m_filters)
        passing.ApplyFilter(*filter, BaseCollection::keepPassing);
    for (POSITION pos = passing.GetStartPosition(); pos != nullptr;)
        apply(passing.GetNext(pos));
    return true;
}

CmdSelectFiltered::CmdSelectFiltered(bool selectMode, bool withDescendants)
    : CmdFiltered(selectMode), m_withDescendants(withDescendants)
{
}

Command* CmdSelectFiltered::Copy() const
{
    return new CmdSelectFiltered(*this);
}

bool CmdSelectFiltered::Do(ChemDoc* doc)
{
    return ForEachPassingObject(doc, [this](Object* object) {
        // Selecting honours the descendants flag, while unselecting always passes true.
        if (GetSelectMode())
            object->Select(m_withDescendants);
        else
            object->UnSelect(true);
    });
}

std::string CmdSelectFiltered::GetName() const
{
    return "Select";
}

CmdVisibleFiltered::CmdVisibleFiltered(bool selectMode) : CmdFiltered(selectMode) {}

Command* CmdVisibleFiltered::Copy() const
{
    return new CmdVisibleFiltered(*this);
}

bool CmdVisibleFiltered::Do(ChemDoc* doc)
{
    return ForEachPassingObject(doc, [this](Object* object) {
        // Select mode makes objects visible; otherwise they are made invisible.
        if (GetSelectMode())
            object->SetVisible(true);
        else
            object->SetInvisible(true);
    });
}

std::string CmdVisibleFiltered::GetName() const
{
    return "Set Visibility";
}
