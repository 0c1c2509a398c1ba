#pragma once
// The root of one document's model tree. It adds no data: it answers what
// commands and views ask about the whole model (what is selected or visible,
// what an operation applies to, which classes occur) and keeps named groups.
//
// Every query walks the descendants depth first in child order (the root itself
// is never a candidate) and fills a collection through its Add, so a set drops
// duplicates. A SelectionSetType goes to the selection and visibility filters as
// their topmost flag.

#include "datamodel/objects/ClassNameEnumerator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Object.h"

#include "core/OIDArray.h"

#include <string>

namespace Orlun_MolecularDataModel {

class BaseCollection;
class Filter;
class NamedCollection;

class TreeRoot : public Object {
    DECLARE_MODEL_CLASS(TreeRoot)

public:
    enum SelectionSetType : int {
        allObjects = 0,     // every selected (visible) object
        topmostObjects = 1, // only those whose parent is not selected (not visible)
    };

    // An empty, parentless root.
    TreeRoot();
    ~TreeRoot() override;

    // TreeNode::Select(true), then UnSelect(false) on the root: the whole model is
    // selected and the root itself ends unselected. The argument is not used.
    void Select(bool recurse) override;
    // The same with SetVisible and SetInvisible: every descendant becomes visible.
    void SetVisible(bool recurse) override;

    // What an operation acts on. Each returns the collection's size.
    // The visible objects passing the filter: of the selection when anything is
    // selected, else of all descendants.
    virtual int GetApplicableObjects(BaseCollection& collection, const Filter& filter);
    // The same for the objects of a class type.
    virtual int GetApplicableObjects(BaseCollection& collection, unsigned classType);
    // The selection when anything is selected, else every visible descendant.
    virtual int GetApplicableObjects(BaseCollection& collection);
    // A new group under the root, named name, holding the current selection.
    virtual NamedCollection* CreateNamedCollection(const std::string& name);
    // The first group descendant labelled exactly name; null when none.
    virtual NamedCollection* FindNamedCollection(const std::string& name);

    // Selection: TreeNode::IsSelected (the selected bit, and active).
    bool IsAnySelected();
    bool IsAnySelected(const Filter& filter);
    int GetNumSelected(SelectionSetType type);
    int GetNumSelected(unsigned classType, SelectionSetType type);
    int GetNumSelected(const Filter& filter, SelectionSetType type);
    // Add the selected descendants (of the class types, passing the filter); true.
    bool GetSelectionSet(BaseCollection& collection, SelectionSetType type);
    bool GetSelectionSet(BaseCollection& collection, unsigned classType, SelectionSetType type);
    bool GetSelectionSet(BaseCollection& collection, const ClassTypeArray& classTypes, SelectionSetType type);
    bool GetSelectionSet(BaseCollection& collection, const Filter& filter, SelectionSetType type);
    // Empties oids, then appends the identifiers of the selected descendants.
    void GetSelectionSetOIDArray(OIDArray& oids);
    // Adds every descendant that fails the GetSelectionSet test of the same types
    // and set type: the objects of other classes whether selected or not; true.
    bool GetUnselectedSet(BaseCollection& collection, const ClassTypeArray& classTypes, SelectionSetType type);

    // Visibility: the visible bit (the active state is not consulted).
    bool IsAnyVisible();
    bool IsAnyVisible(const Filter& filter);
    int GetNumVisible(SelectionSetType type);
    int GetNumVisible(unsigned classType, SelectionSetType type);
    int GetNumVisible(const Filter& filter, SelectionSetType type);
    bool GetVisibleSet(BaseCollection& collection, SelectionSetType type);
    bool GetVisibleSet(BaseCollection& collection, unsigned classType, SelectionSetType type);
    bool GetVisibleSet(BaseCollection& collection, const Filter& filter, SelectionSetType type);
    // The identifiers of the visible descendants, replacing the array's contents.
    void GetVisibleSetOIDArray(OIDArray& oids);
    bool GetInvisibleSet(BaseCollection& collection, const ClassTypeArray& classTypes, SelectionSetType type);

    // The first applicable object passing the filter; else the first descendant
    // passing it; null when none.
    Object* GetFirstOneOf(const Filter& filter);
    // When anything is selected, whether a selected descendant passes the
    // filter; otherwise whether any descendant does.
    bool CheckForObjects(const Filter& filter);

    // The distinct class types, registered names ("XX" names) or common names of
    // the descendants (and the root with includeRoot), in order of first
    // appearance. Each returns the array's size.
    int GetClasses(ClassTypeArray& classTypes, bool includeRoot);
    int GetClasses(ClassTypeArray& classTypes, const Filter& filter, bool includeRoot);
    int GetClassNames(ClassNameArray& names, bool includeRoot);
    int GetClassNames(ClassNameArray& names, const Filter& filter, bool includeRoot);
    int GetCommonClassNames(ClassNameArray& names, bool includeRoot);
    int GetCommonClassNames(ClassNameArray& names, const Filter& filter, bool includeRoot);
    // The same over the selection set.
    int GetSelectedClasses(ClassTypeArray& classTypes);
    int GetSelectedClassNames(ClassNameArray& names);
    int GetSelectedCommonClassNames(ClassNameArray& names);

    // Deletes every child with its subtree. A child whose deletion takes a
    // sibling with it is not deleted twice.
    void Empty();

protected:
    TreeRoot(const TreeRoot& other);

private:
    // Adds the descendants passing filter to collection; returns how many passed.
    int AddDescendents(BaseCollection* collection, const Filter& filter);
    int CountDescendents(const Filter& filter);
    bool AnyDescendent(const Filter& filter);
};

} // namespace Orlun_MolecularDataModel
