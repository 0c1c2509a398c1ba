/*
 * Answers whole-model questions for a TreeRoot by walking its descendants with DescendentIterator
 * and a stack of filters, or by visiting them through Object::VisitDescendents. Selection queries
 * go through VisitSelected. When a TreeQueryScope on this root is open, VisitSelected reads the
 * scope's snapshot; otherwise it does a filtered walk. AddSelected turns those visits into counts
 * and collections. The applicable-object queries pick the selection or all descendants, depending
 * on IsAnySelected. The class queries feed an enumerator either from a descendant walk or from a
 * collection filled with the selection. Visibility queries, named-group look-ups and the OID
 * arrays always walk.
 */
#include "datamodel/objects/TreeRoot.h"

#include "datamodel/objects/ClassTypeEnumerator.h"
#include "datamodel/objects/CommonClassNameEnumerator.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterSelection.h"
#include "datamodel/objects/FilterVisible.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeQueryScope.h"
#include "datamodel/objects/TreeWalks.h"

#include <vector>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(TreeRoot, Object)

namespace {

// Only topmostObjects gives true; allObjects, and any other value, gives false.
bool IsTopmost(TreeRoot::SelectionSetType type)
{
    return type == TreeRoot::topmostObjects;
}

// Hands visit each selected descendant of root (only the topmost ones, whose
// parent is not selected, with topmost) that passes sub (when given), until
// visit returns true. Within a query scope only the objects its walk found
// selected are tried.
template <typename Visit>
void VisitSelected(TreeRoot& root, const Filter* sub, bool topmost, Visit visit)
{
    // The snapshot's entries already carry the walk's selected state, so only the topmost flag and
    // sub remain to be checked in memory. The path returns after the loop whether or not visit
    // stopped early, so no tree walk follows it.
    if (const TreeQueryScope::Snapshot* snapshot = TreeQueryScope::Find(&root)) {
        for (const TreeQueryScope::Snapshot::Selected& selected : snapshot->selected)
            if ((!topmost || selected.topmost) && (sub == nullptr || (*sub)(selected.object)) &&
                visit(selected.object))
                return;
        return;
    }
    // Both constructors are given the include mode; the one taking sub tests the selection and sub
    // together on each descendant the walk reaches.
    const FilterSelection selection = sub != nullptr ? FilterSelection(*sub, topmost, Filter::include)
                                                     : FilterSelection(topmost, Filter::include);
    DescendentIterator walk(&root, selection, false);
    while (Object* object = walk.GetNext())
        if (visit(object))
            return;
}

// Each visit returns false, so every matching object is seen. A null collection turns this into a
// pure count. The count is the number of matches, independent of what the collection keeps.
int AddSelected(TreeRoot& root, BaseCollection* collection, const Filter* sub, bool topmost)
{
    int count = 0;
    VisitSelected(root, sub, topmost, [&](Object* object) {
        if (collection != nullptr)
            collection->Add(object);
        ++count;
        return false;
    });
    return count;
}

} // namespace

TreeRoot::TreeRoot() = default;

TreeRoot::TreeRoot(const TreeRoot& other) : Object(other) {}

TreeRoot::~TreeRoot() = default;

// ---- Walks

int TreeRoot::AddDescendents(BaseCollection* collection, const Filter& filter)
{
    // Counts every object that passes filter, even when collection is null or drops one it already
    // holds.
    DescendentIterator walk(this, filter, false);
    int count = 0;
    while (Object* object = walk.GetNext()) {
        if (collection != nullptr)
            collection->Add(object);
        ++count;
    }
    return count;
}

int TreeRoot::CountDescendents(const Filter& filter)
{
    // AddDescendents with no collection, so the walk only counts.
    return AddDescendents(nullptr, filter);
}

bool TreeRoot::AnyDescendent(const Filter& filter)
{
    // GetNext is called once: the walk stops at the first match instead of running to the end.
    return DescendentIterator(this, filter, false).GetNext() != nullptr;
}

// ---- Whole model

void TreeRoot::Select(bool)
{
    // The identifier is read before the base call because afterwards this may no longer be a live
    // object; looking it up again is how that is detected.
    const uint32_t oid = GetOID();
    Object::Select(true);
    if (GetObject(oid) == this) // a listener may have deleted the root
        UnSelect(false);
}

void TreeRoot::SetVisible(bool)
{
    const uint32_t oid = GetOID();
    Object::SetVisible(true);
    if (GetObject(oid) == this) // a listener may have deleted the root
        SetInvisible(false);
}

void TreeRoot::Empty()
{
    // A child may take siblings with it as it goes (what refers to it): delete
    // only the children that are still here.
    std::vector<uint32_t> children;
    // Identifiers are gathered first so that nothing indexes the live child list while children
    // are being deleted from it.
    children.reserve(static_cast<size_t>(GetNumChildren()));
    for (int i = 0; i < GetNumChildren(); ++i)
        children.push_back(TreeNode::GetChild(i)->GetOID());
    // A null look-up means the child went with an earlier sibling. A parent other than this means
    // the identifier no longer names a child of this root; either way it is skipped.
    for (uint32_t oid : children) {
        auto* child = static_cast<TreeNode*>(Base::GetObject(oid));
        if (child != nullptr && child->GetParent() == this)
            delete child;
    }
}

// ---- Applicable objects

int TreeRoot::GetApplicableObjects(BaseCollection& collection, const Filter& filter)
{
    // Wrapping filter in FilterVisible keeps only visible objects on both branches. For example,
    // with a selection that holds one hidden and one visible atom, only the visible atom is added.
    const FilterVisible visible(filter, false, Filter::include);
    if (IsAnySelected())
        AddSelected(*this, &collection, &visible, false);
    else
        AddDescendents(&collection, visible);
    // This is the collection's size, not the number added, so objects it held before the call
    // count too.
    return collection.GetSize();
}

int TreeRoot::GetApplicableObjects(BaseCollection& collection, unsigned classType)
{
    // The class type becomes an include FilterType and takes the filtered path, including its
    // visibility test.
    return GetApplicableObjects(collection, FilterType(classType, Filter::include));
}

int TreeRoot::GetApplicableObjects(BaseCollection& collection)
{
    // Unlike the filtered overload, the selection branch adds no visibility test: hidden selected
    // objects are included here.
    if (IsAnySelected())
        GetSelectionSet(collection, allObjects);
    else
        GetVisibleSet(collection, allObjects);
    return collection.GetSize();
}

Object* TreeRoot::GetFirstOneOf(const Filter& filter)
{
    // The first applicable one in tree order: the walk stops at it rather
    // than gathering them all.
    const FilterVisible visible(filter, false, Filter::include);
    // With a selection, visibility and selection are tested together in one walk, stopping at the
    // first match.
    Object* first = IsAnySelected() ? FindDescendent(FilterSelection(visible, false, Filter::include))
                                    : FindDescendent(visible);
    // The fallback drops the visibility and selection tests. If only hidden objects pass filter,
    // the first of them in tree order is returned.
    return first != nullptr ? first : FindDescendent(filter);
}

bool TreeRoot::CheckForObjects(const Filter& filter)
{
    // Both branches stop at the first match. Inside a scope, the selected branch reads the
    // snapshot instead of walking.
    if (IsAnySelected())
        return IsAnySelected(filter);
    return AnyDescendent(filter);
}

// ---- Named groups

NamedCollection* TreeRoot::CreateNamedCollection(const std::string& name)
{
    // The group is built with the root as its first argument and then filled with every selected
    // object, not only the topmost ones.
    auto* group = new NamedCollection(this, name);
    GetSelectionSet(*group, allObjects);
    return group;
}

NamedCollection* TreeRoot::FindNamedCollection(const std::string& name)
{
    // The walk yields only objects of NamedCollection's class type, which is what the cast relies
    // on. The label comparison is an exact, case-sensitive string match.
    DescendentIterator walk(this, NamedCollection::classType, false);
    while (Object* object = walk.GetNext())
        if (object->GetLabel() == name)
            return static_cast<NamedCollection*>(object);
    return nullptr;
}

// ---- Selection

bool TreeRoot::IsAnySelected()
{
    // Inside a scope, an empty snapshot list means nothing is selected, and only the first such
    // question in the scope pays for a walk.
    if (const TreeQueryScope::Snapshot* snapshot = TreeQueryScope::Find(this))
        return !snapshot->selected.empty();
    // Asked before most commands: a plain walk, which reading flags allows.
    CountTreeWalk();
    return VisitDescendents([](const Object& object) { return object.IsSelected(); }) != nullptr;
}

bool TreeRoot::IsAnySelected(const Filter& filter)
{
    bool any = false;
    // The assignment both records the match and returns true, which ends VisitSelected at the
    // first selected object passing filter.
    VisitSelected(*this, &filter, false, [&any](Object*) { return any = true; });
    return any;
}

int TreeRoot::GetNumSelected(SelectionSetType type)
{
    // Counts every selected object, or only those whose parent is not selected, with no class or
    // filter test.
    return AddSelected(*this, nullptr, nullptr, IsTopmost(type));
}

int TreeRoot::GetNumSelected(unsigned classType, SelectionSetType type)
{
    // The FilterType lives on this stack frame for the whole count, since AddSelected holds only
    // its address.
    const FilterType ofClass(classType, Filter::include);
    return AddSelected(*this, nullptr, &ofClass, IsTopmost(type));
}

int TreeRoot::GetNumSelected(const Filter& filter, SelectionSetType type)
{
    return AddSelected(*this, nullptr, &filter, IsTopmost(type));
}

bool TreeRoot::GetSelectionSet(BaseCollection& collection, SelectionSetType type)
{
    // Always returns true; the collection receives the selected objects in walk order.
    AddSelected(*this, &collection, nullptr, IsTopmost(type));
    return true;
}

bool TreeRoot::GetSelectionSet(BaseCollection& collection, unsigned classType, SelectionSetType type)
{
    return GetSelectionSet(collection, FilterType(classType, Filter::include), type);
}

bool TreeRoot::GetSelectionSet(BaseCollection& collection, const ClassTypeArray& classTypes, SelectionSetType type)
{
    return GetSelectionSet(collection, FilterType(classTypes, Filter::include), type);
}

bool TreeRoot::GetSelectionSet(BaseCollection& collection, const Filter& filter, SelectionSetType type)
{
    AddSelected(*this, &collection, &filter, IsTopmost(type));
    return true;
}

void TreeRoot::GetSelectionSetOIDArray(OIDArray& oids)
{
    oids.clear();
    // The walk uses FilterSelection directly rather than VisitSelected, so a scope's snapshot is
    // not consulted and a walk runs even inside one.
    DescendentIterator walk(this, FilterSelection(false, Filter::include), false);
    while (Object* object = walk.GetNext())
        oids.push_back(object->GetOID());
}

bool TreeRoot::GetUnselectedSet(BaseCollection& collection, const ClassTypeArray& classTypes, SelectionSetType type)
{
    // Exclude mode on the combined filter adds every descendant failing it: unselected objects of
    // the types, plus all objects of other types.
    AddDescendents(&collection,
                   FilterSelection(FilterType(classTypes, Filter::include), IsTopmost(type), Filter::exclude));
    return true;
}

// ---- Visibility

bool TreeRoot::IsAnyVisible()
{
    // The visibility queries have no scope path; each call walks until it finds a visible object
    // or runs out of descendants.
    return AnyDescendent(FilterVisible(false, Filter::include));
}

bool TreeRoot::IsAnyVisible(const Filter& filter)
{
    return AnyDescendent(FilterVisible(filter, false, Filter::include));
}

int TreeRoot::GetNumVisible(SelectionSetType type)
{
    // IsTopmost passes the set type to FilterVisible as its topmost flag.
    return CountDescendents(FilterVisible(IsTopmost(type), Filter::include));
}

int TreeRoot::GetNumVisible(unsigned classType, SelectionSetType type)
{
    return CountDescendents(FilterVisible(FilterType(classType, Filter::include), IsTopmost(type), Filter::include));
}

int TreeRoot::GetNumVisible(const Filter& filter, SelectionSetType type)
{
    return CountDescendents(FilterVisible(filter, IsTopmost(type), Filter::include));
}

bool TreeRoot::GetVisibleSet(BaseCollection& collection, SelectionSetType type)
{
    // Always returns true after adding the visible descendants in walk order.
    AddDescendents(&collection, FilterVisible(IsTopmost(type), Filter::include));
    return true;
}

bool TreeRoot::GetVisibleSet(BaseCollection& collection, unsigned classType, SelectionSetType type)
{
    return GetVisibleSet(collection, FilterType(classType, Filter::include), type);
}

bool TreeRoot::GetVisibleSet(BaseCollection& collection, const Filter& filter, SelectionSetType type)
{
    AddDescendents(&collection, FilterVisible(filter, IsTopmost(type), Filter::include));
    return true;
}

void TreeRoot::GetVisibleSetOIDArray(OIDArray& oids)
{
    oids.clear();
    // The array is cleared first, so the identifiers replace its contents in walk order.
    DescendentIterator walk(this, FilterVisible(false, Filter::include), false);
    while (Object* object = walk.GetNext())
        oids.push_back(object->GetOID());
}

bool TreeRoot::GetInvisibleSet(BaseCollection& collection, const ClassTypeArray& classTypes, SelectionSetType type)
{
    // Exclude mode: adds the hidden objects of the types together with every object of another
    // type.
    AddDescendents(&collection,
                   FilterVisible(FilterType(classTypes, Filter::include), IsTopmost(type), Filter::exclude));
    return true;
}

// ---- Classes present

int TreeRoot::GetClasses(ClassTypeArray& classTypes, bool includeRoot)
{
    // A null filter makes the enumerator take every node the walk hands it; includeRoot decides
    // whether the root itself is offered.
    ClassTypeEnumerator lister(&classTypes, nullptr);
    DescendentIterator(this, includeRoot).Enumerate(lister);
    return static_cast<int>(classTypes.size());
}

int TreeRoot::GetClasses(ClassTypeArray& classTypes, const Filter& filter, bool includeRoot)
{
    // The filter goes to the enumerator rather than to the walk, so the walk still visits every
    // node.
    ClassTypeEnumerator lister(&classTypes, &filter);
    DescendentIterator(this, includeRoot).Enumerate(lister);
    return static_cast<int>(classTypes.size());
}

int TreeRoot::GetClassNames(ClassNameArray& names, bool includeRoot)
{
    ClassNameEnumerator lister(&names, nullptr);
    DescendentIterator(this, includeRoot).Enumerate(lister);
    return static_cast<int>(names.size());
}

int TreeRoot::GetClassNames(ClassNameArray& names, const Filter& filter, bool includeRoot)
{
    ClassNameEnumerator lister(&names, &filter);
    DescendentIterator(this, includeRoot).Enumerate(lister);
    return static_cast<int>(names.size());
}

int TreeRoot::GetCommonClassNames(ClassNameArray& names, bool includeRoot)
{
    CommonClassNameEnumerator lister(&names, nullptr);
    DescendentIterator(this, includeRoot).Enumerate(lister);
    return static_cast<int>(names.size());
}

int TreeRoot::GetCommonClassNames(ClassNameArray& names, const Filter& filter, bool includeRoot)
{
    CommonClassNameEnumerator lister(&names, &filter);
    DescendentIterator(this, includeRoot).Enumerate(lister);
    return static_cast<int>(names.size());
}

int TreeRoot::GetSelectedClasses(ClassTypeArray& classTypes)
{
    // The selection is gathered into an OrdCollection first, so the classes follow the selection's
    // walk order. Inside a scope, gathering it costs no walk.
    OrdCollection selection;
    GetSelectionSet(selection, allObjects);
    ClassTypeEnumerator lister(&classTypes, nullptr);
    selection.Enumerate(lister);
    return static_cast<int>(classTypes.size());
}

int TreeRoot::GetSelectedClassNames(ClassNameArray& names)
{
    OrdCollection selection;
    GetSelectionSet(selection, allObjects);
    ClassNameEnumerator lister(&names, nullptr);
    selection.Enumerate(lister);
    return static_cast<int>(names.size());
}

int TreeRoot::GetSelectedCommonClassNames(ClassNameArray& names)
{
    OrdCollection selection;
    GetSelectionSet(selection, allObjects);
    CommonClassNameEnumerator lister(&names, nullptr);
    selection.Enumerate(lister);
    return static_cast<int>(names.size());
}

} // namespace Orlun_MolecularDataModel
