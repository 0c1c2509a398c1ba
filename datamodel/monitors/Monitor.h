#pragma once
// The base of every tree object that watches other objects: measurement
// monitors, features, query objects and surfaces. A monitor keeps an ordered
// list of the objects it watches (its items, never owned), hears of their
// changes through tree-event registrations whose data is the monitor, and by
// default deletes itself when an item is destroyed.
//
// Every registration a monitor makes carries the monitor as its data: removing
// an item or deleting the monitor withdraws all of them from the object, so no
// registration can outlive the monitor or name an object that is no item.

#include "datamodel/objects/Geometric.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CObArray;

namespace Orlun_MolecularDataModel {

class OrdCollection;

class Monitor : public Geometric {
    DECLARE_MODEL_CLASS(Monitor)

public:
    // For the class factory, before a read.
    Monitor();
    explicit Monitor(Object* parent);
    // Each non-null entry, in order, becomes an item watched for destruction.
    Monitor(Object* parent, const CObArray& items);
    Monitor(Object* parent, const OrdCollection& items);
    ~Monitor() override;
    Monitor& operator=(const Monitor&) = delete;

    // The legacy form: the Object part (a monitor's position is always
    // recomputed), then the items as an object array.
    void Serialize(CArchive& ar) override;
    // Key "Monitor Array": the items as object references.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Within a tree copy: each item becomes its copy; items without one are dropped.
    void DeepenShallowCopy() override;
    // "Objects": each item's invariant path followed by a blank; not listed by
    // GetProperties and not settable.
    std::string GetPropertyAsString(const std::string& name) const override;

    // Null is ignored; an object may be added more than once.
    virtual void AddMonitoredItem(Object* object);
    // Removes the first entry of object; once no entry is left, every
    // registration of this monitor on it is withdrawn.
    virtual void RemoveMonitoredItem(Object* object);
    virtual int GetNumItemsMonitoring() const;
    // Null outside 0 .. GetNumItemsMonitoring() - 1.
    virtual Object* GetItem(int index) const;

    // The callback of every registration: the event's data is the monitor.
    static void EventUpdate(Event& event);
    // Deletes a monitor that lost an item, and the monitors that go with it
    // in turn, without recursing.
    static void DeleteMonitor(Monitor* monitor);
    // Non-null, visible, active, styled and not clipped.
    static bool CheckDisplayed(const Object* object);

protected:
    // The item pointers only; DeepenShallowCopy completes the copy.
    Monitor(const Monitor& other);

    // Registers (classType, code) on object; an object that is no item yet
    // becomes one first and is watched for destruction.
    virtual void RegisterTreeEvent(Object* object, unsigned classType, unsigned short code, bool tree,
                                   const char* data);
    virtual void UnregisterTreeEvent(Object* object, unsigned classType, unsigned short code, bool tree,
                                     const char* data);
    // Called for every registered event but a destruction that deletes the monitor.
    virtual void Update(Event& event);
    // Inside a tree copy, the monitor and every item lie below the copied root.
    virtual bool ShallowCopyOK() const;
    virtual bool ShouldDeleteMonitor() const;
    // Whether object may be an item (checked on adding and after a read).
    virtual bool CanMonitor(const Object* object) const;

    bool CheckOneObject(bool (*test)(const Object*)) const;
    bool CheckAllObjects(bool (*test)(const Object*)) const;
    bool IsItem(const Object* object) const;

private:
    void AppendItem(Object* object);
    // Removes the entry at index from the list and the index.
    void EraseItem(size_t index);
    // Removes every entry of node; false when it was no item. A node, as a
    // destroyed item is an Object no longer.
    bool EraseAllEntries(const TreeNode* node);
    void RebuildIndex();
    // After a read (not when storing): keeps the non-null, distinct items other
    // than the monitor itself that CanMonitor takes, and registers the destroyed
    // event on each.
    void PostProcess(bool storing);
    // Withdraws every registration of this monitor from its items and forgets them.
    void ReleaseItems();
    void ReadLegacyItems(CArchive& ar);

    std::vector<Object*> m_items;
    // Occurrences by object, once the list is longer than a few items: tree-wide
    // monitors hold every atom, and registering asks whether an object is one.
    std::unique_ptr<std::unordered_map<const TreeNode*, int>> m_index;
};

} // namespace Orlun_MolecularDataModel
