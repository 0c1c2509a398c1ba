/*
 * Keeps a monitor's ordered list of watched objects and the event links that report when those
 * objects change or are destroyed. AddMonitoredItem and RegisterTreeEvent append an object and
 * register the static EventUpdate on it. When an object is destroyed, EventUpdate removes all of
 * its entries and either deletes the monitor, if ShouldDeleteMonitor agrees, or passes the event
 * on to Update. Above eight entries, m_index keeps an entry count per object for fast membership
 * tests. Loading fills the list raw, and PostProcess then drops null, duplicate, self and refused
 * entries and registers the rest.
 */
#include "datamodel/monitors/Monitor.h"

#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/CObArray.h"

#include <algorithm>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(Monitor, Geometric)

namespace {

const char itemsKey[] = "Monitor Array";

// Past this many items, whether an object is one is looked up in an index.
constexpr size_t indexedItems = 8;

// A legacy read bounds its item count by the bytes left; this bounds it anyway.
constexpr uint32_t maxStoredItems = 100000000;

} // namespace

Monitor::Monitor()
{
    SetDisplayStyle(1);
}

Monitor::Monitor(Object* parent) : Geometric(parent)
{
    SetDisplayStyle(1);
}

// Null entries are skipped. Because this runs during construction, AddMonitoredItem calls this
// class's CanMonitor, not a derived override.
Monitor::Monitor(Object* parent, const CObArray& items) : Monitor(parent)
{
    for (CObject* item : items.m_objects)
        if (item != nullptr)
            AddMonitoredItem(static_cast<Object*>(item));
}

Monitor::Monitor(Object* parent, const OrdCollection& items) : Monitor(parent)
{
    for (int i = 0; i < items.GetSize(); ++i)
        if (Object* item = items.GetAt(i))
            AddMonitoredItem(item);
}

// The copy shares the original's item pointers but registers no events on them; DeepenShallowCopy
// replaces this list. The index is rebuilt rather than shared, because it is owned through a
// unique_ptr.
Monitor::Monitor(const Monitor& other) : Geometric(other), m_items(other.m_items)
{
    RebuildIndex();
}

Monitor::~Monitor()
{
    // Unregisters this monitor from each distinct item so that no event reaches it after deletion.
    ReleaseItems();
}

Base* Monitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new Monitor(*this) : nullptr;
}

void Monitor::AppendItem(Object* object)
{
    // When the list first grows past indexedItems, the index is built from scratch; for example,
    // the 9th append counts all 9 entries. After that, each append only increments its object's
    // count.
    m_items.push_back(object);
    if (m_index != nullptr)
        ++(*m_index)[object];
    else if (m_items.size() > indexedItems)
        RebuildIndex();
}

void Monitor::EraseItem(size_t index)
{
    // Only one entry is removed, so a repeated object keeps its remaining count, and its key
    // leaves the index only when that count reaches 0. The index is kept even if the list shrinks
    // back to eight entries or fewer.
    const Object* object = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_index == nullptr)
        return;
    auto it = m_index->find(object);
    if (it != m_index->end() && --it->second == 0)
        m_index->erase(it);
}

bool Monitor::EraseAllEntries(const TreeNode* node)
{
    const size_t before = m_items.size();
    // Every entry of the node goes, and its index key is erased whole to match. The return value
    // tells EventUpdate whether the sender was an item at all.
    std::erase_if(m_items, [node](const Object* item) { return static_cast<const TreeNode*>(item) == node; });
    if (m_index != nullptr)
        m_index->erase(node);
    return m_items.size() != before;
}

void Monitor::RebuildIndex()
{
    // With eight or fewer items, lookups are linear and no index is kept.
    if (m_items.size() <= indexedItems) {
        m_index.reset();
        return;
    }
    m_index = std::make_unique<std::unordered_map<const TreeNode*, int>>();
    for (const Object* item : m_items)
        ++(*m_index)[item];
}

bool Monitor::IsItem(const Object* object) const
{
    if (m_index != nullptr)
        return m_index->contains(object);
    return std::find(m_items.begin(), m_items.end(), object) != m_items.end();
}

void Monitor::AddMonitoredItem(Object* object)
{
    // Refused objects are skipped silently. The object is appended first, so RegisterTreeEvent
    // already sees it as an item and registers only the destruction event requested here.
    if (object == nullptr || !CanMonitor(object))
        return;
    AppendItem(object);
    RegisterTreeEvent(object, TreeNode::classType, eventDestroyed, false, nullptr);
}

void Monitor::RemoveMonitoredItem(Object* object)
{
    if (object == nullptr)
        return;
    // Only the first entry is removed; for example, removing A from [A,B,A] leaves [B,A], and A
    // stays watched.
    auto it = std::find(m_items.begin(), m_items.end(), object);
    if (it == m_items.end())
        return;
    EraseItem(static_cast<size_t>(it - m_items.begin()));
    // A repeated item stays watched while an entry of it is left.
    if (!IsItem(object))
        object->UnregisterAllEvents(this);
}

int Monitor::GetNumItemsMonitoring() const
{
    return static_cast<int>(m_items.size());
}

Object* Monitor::GetItem(int index) const
{
    // An out-of-range index gives nullptr instead of failing.
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

void Monitor::RegisterTreeEvent(Object* object, unsigned classType, unsigned short code, bool tree,
                                const char* data)
{
    if (object == nullptr)
        return;
    // An object that is not yet listed becomes an item and is watched for destruction, so every
    // object this monitor listens to leaves the list when it is destroyed.
    if (!IsItem(object)) {
        AppendItem(object);
        object->RegisterEvent(TreeNode::classType, eventDestroyed, EventUpdate, false, this, data);
    }
    object->RegisterEvent(classType, code, EventUpdate, tree, this, data);
}

void Monitor::UnregisterTreeEvent(Object* object, unsigned classType, unsigned short code, bool tree,
                                  const char* data)
{
    // Only the named event is dropped; the object stays an item and keeps its destruction watch.
    if (object != nullptr)
        object->UnregisterEvent(classType, code, EventUpdate, tree, this, data);
}

// This class ignores forwarded events; derived monitors react to them here.
void Monitor::Update(Event&) {}

bool Monitor::ShouldDeleteMonitor() const
{
    // By default, losing an item deletes the monitor; HBondMonitor returns false here and survives
    // its atoms.
    return true;
}

bool Monitor::CanMonitor(const Object*) const
{
    return true;
}

void Monitor::EventUpdate(Event& event)
{
    // The callback is static, so the monitor is taken from the event's data and the sender is
    // looked up by OID; a null sender skips straight to Update.
    auto* monitor = static_cast<Monitor*>(event.GetData());
    if (event.CheckType(TreeNode::classType, eventDestroyed)) {
        auto* sender = static_cast<TreeNode*>(Base::GetObject(event.GetTreeNodeOID()));
        // Every entry goes: a repeated item left behind would be freed.
        if (sender != nullptr && monitor->EraseAllEntries(sender) && monitor->ShouldDeleteMonitor()) {
            // The monitor unregisters from the sender and is deleted, and Update is not called. If
            // the monitor stays, or the sender was not an item, the event goes on to Update.
            sender->UnregisterAllEvents(monitor);
            DeleteMonitor(monitor);
            return;
        }
    }
    monitor->Update(event);
}

void Monitor::DeleteMonitor(Monitor* monitor)
{
    // Deleting a monitor can delete the monitors that watch it, and so on down
    // a chain as long as a file makes it: the outermost call deletes them one
    // by one. They are held by identifier, as one can go with an object that
    // another deletes first (a query bond with its bond).
    static std::vector<uint32_t>* pending = nullptr;
    // A nested call only queues the OID, and the outermost call does the deleting. For example, if
    // deleting M1 destroys something that M2 watches, M2 is queued and deleted after M1's
    // destructor returns.
    if (pending != nullptr) {
        pending->push_back(monitor->GetOID());
        return;
    }
    std::vector<uint32_t> queue;
    pending = &queue;
    delete monitor;
    // The most recently queued OID is deleted first; if GetObject gives null for an OID, the
    // delete does nothing.
    while (!queue.empty()) {
        const uint32_t oid = queue.back();
        queue.pop_back();
        delete Base::GetObject(oid);
    }
    // Clearing pending lets the next call act as the outermost one again.
    pending = nullptr;
}

bool Monitor::ShallowCopyOK() const
{
    // A copy is allowed only when the monitor and every item lie under the copy root. A null item
    // or one outside the root refuses the copy, and ShallowCopy then returns nullptr.
    const TreeNode* root = GetCopyRoot();
    if (!HasAncestor(root))
        return false;
    return std::all_of(m_items.begin(), m_items.end(),
                       [root](const Object* item) { return item != nullptr && item->HasAncestor(root); });
}

void Monitor::DeepenShallowCopy()
{
    Geometric::DeepenShallowCopy();
    const TreeNode* root = GetCopyRoot();
    std::vector<Object*> items;
    // The old list is taken out and refilled through RegisterTreeEvent, so each copy is appended
    // and watched for destruction. Items that have no copy are dropped, which shortens the
    // monitor.
    items.swap(m_items);
    m_index.reset();
    for (Object* item : items) {
        if (item == nullptr)
            continue;
        // An item of the copied subtree is copied now if it was not yet; any
        // other item only has the copy that the same operation made of it, if any.
        const bool inCopiedTree = root != nullptr && (item == root || item->HasAncestor(root));
        Base* copy = inCopiedTree ? item->Copy() : FindCopy(item);
        if (copy != nullptr)
            RegisterTreeEvent(static_cast<Object*>(copy), TreeNode::classType, eventDestroyed, false, nullptr);
    }
}

std::string Monitor::GetPropertyAsString(const std::string& name) const
{
    // An empty name gives an empty string without asking the base.
    if (name.empty())
        return std::string();
    if (EqualsNoCase(name, "Objects")) {
        // Each non-null item's invariant is followed by a space, so invariants "a" and "b" give "a
        // b ".
        std::string text;
        for (const Object* item : m_items)
            if (item != nullptr)
                text += item->GetInvariant() + " ";
        return text;
    }
    return Geometric::GetPropertyAsString(name);
}

bool Monitor::CheckOneObject(bool (*test)(const Object*)) const
{
    // With a null test no object passes, and an empty list also gives false; CheckAllObjects
    // instead gives true in both cases.
    if (test == nullptr)
        return false;
    return std::any_of(m_items.begin(), m_items.end(), test);
}

bool Monitor::CheckAllObjects(bool (*test)(const Object*)) const
{
    if (test == nullptr)
        return true;
    return std::all_of(m_items.begin(), m_items.end(), test);
}

bool Monitor::CheckDisplayed(const Object* object)
{
    // A null object counts as not displayed.
    return object != nullptr && object->IsVisible() && object->IsActive() && object->GetDisplayStyle() != 0 &&
           !object->IsClipped();
}

void Monitor::ReleaseItems()
{
    // Each distinct object is unregistered once, however many entries it has; the list and the
    // index are then emptied.
    std::unordered_set<Object*> released;
    for (Object* item : m_items)
        if (item != nullptr && released.insert(item).second)
            item->UnregisterAllEvents(this);
    m_items.clear();
    m_index.reset();
}

void Monitor::PostProcess(bool storing)
{
    // Only loading needs the fix-up; storing leaves the list untouched.
    if (storing)
        return;
    std::vector<Object*> loaded;
    loaded.swap(m_items);
    m_index.reset();
    std::unordered_set<const Object*> taken;
    // Each kept object is appended once and watched for destruction; for example, a loaded list
    // [A, null, A, this] becomes [A] when CanMonitor accepts A.
    for (Object* item : loaded)
        if (item != nullptr && item != this && CanMonitor(item) && taken.insert(item).second)
            RegisterTreeEvent(item, TreeNode::classType, eventDestroyed, false, nullptr);
}

void Monitor::Serialize(CArchive& ar)
{
    // Object's form is written directly, so any Geometric-level Serialize is skipped.
    Object::Serialize(ar);
    if (ar.IsStoring()) {
        // The count comes first, then one reference per entry, with nulls and duplicates included;
        // ReadLegacyItems reads them back in the same order.
        ar.WriteCount(static_cast<uint32_t>(m_items.size()));
        for (Object* item : m_items)
            ar.WriteObject(item);
        return;
    }
    ReadLegacyItems(ar);
}

void Monitor::ReadLegacyItems(CArchive& ar)
{
    // Only a new monitor is read.
    if (!m_items.empty())
        ar.ThrowArchiveException(CArchiveException::badIndex);
    const uint32_t count = ar.ReadCount();
    // For example, a count of 1000 needs at least 2000 bytes left before anything is read.
    ar.EnsureBytesLeft(count, 2); // every reference takes at least its 16-bit tag
    if (count > maxStoredItems)
        ar.ThrowArchiveException(CArchiveException::badIndex);
    for (uint32_t i = 0; i < count; ++i)
        m_items.push_back(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    PostProcess(false);
}

void Monitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Monitor adds the single array key.
        ++index;
        return;
    }
    if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // References are written in item order, with nulls included.
        const int property = Storage::WriteArrayProperty(ar, index, itemsKey, GetNumItemsMonitoring());
        for (Object* item : m_items) {
            PropertyStorageObject reference(item);
            Storage::WriteElement(ar, property, reference);
        }
        return;
    }
    if (mode == modeArraySize && key == itemsKey) {
        // Given twice, or a count no archive can hold.
        if (!m_items.empty() || index < 0 || static_cast<uint32_t>(index) > maxStoredItems)
            ar.ThrowArchiveException(CArchiveException::badIndex);
        // Slots start null so that each can be filled only once; a slot that is out of range or
        // filled twice throws below.
        m_items.assign(static_cast<size_t>(index), nullptr);
        return;
    }
    if (mode == modeValue && key == itemsKey) {
        if (index < 0 || static_cast<size_t>(index) >= m_items.size() || m_items[static_cast<size_t>(index)] != nullptr)
            ar.ThrowArchiveException(CArchiveException::badIndex);
        // No event is registered yet; slots that are never filled stay null, and PostProcess drops
        // them.
        m_items[static_cast<size_t>(index)] = storage->GetObjectAs<Object>();
        return;
    }
    Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeDropLinks:
        // Unregisters from every distinct item and empties the list and the index.
        ReleaseItems();
        break;
    case modeReadComplete:
        // The items are checked and watched once the whole archive stands.
        PostProcess(false);
        break;
    default:
        break;
    }
}

} // namespace Orlun_MolecularDataModel
