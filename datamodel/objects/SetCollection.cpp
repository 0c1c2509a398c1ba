/*
 * A set of model objects keyed by address, held in a hash table whose slots also form a doubly
 * linked list in insertion order and a free list of erased slots. Each member records the
 * identifier its object had when it was added, so a member whose object is gone, or whose address
 * now holds another object, can be told apart by IsLive. Walks, copies, persistence, the property
 * protocol and the set algebra all follow the list from m_first; lookups go through m_buckets.
 * Saving writes each object with its identifier, while loading adds objects under their current
 * identifiers.
 */
#include "datamodel/objects/SetCollection.h"

#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/Filter.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <utility>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(SetCollection, BaseCollection)

namespace {

// The property key under which members are written as references and recognised when they are read
// back.
const char mapKey[] = "SetCollection Map";

const int hashSizes[] = {17, 47, 107, 227, 337, 479, 757, 1049, 2011, 3001, 4649, 7507, 10007, 25111};

} // namespace

// Picks the first table size not below size, so 100 gives 107 and 0 gives 17. Past the last entry,
// size itself is used, so 30000 stays 30000.
int SetCollection::FindBestHashSize(int size)
{
    for (int candidate : hashSizes)
        if (candidate >= size)
            return candidate;
    return size;
}

SetCollection::SetCollection(int hashSize, int) : m_hashSize(FindBestHashSize(hashSize)) {}

SetCollection::SetCollection(Object* parent, int hashSize, int)
    : BaseCollection(parent), m_hashSize(FindBestHashSize(hashSize))
{
}

SetCollection::SetCollection(const Iterator& iterator, int hashSize, int blockSize) : SetCollection(hashSize, blockSize)
{
    Add(iterator);
}

// Each item goes through Add, so null items and repeated addresses are dropped.
SetCollection::SetCollection(const OrdCollection& items) : m_hashSize(FindBestHashSize(items.GetSize()))
{
    m_slots.reserve(static_cast<size_t>(items.GetSize()));
    for (int i = 0; i < items.GetSize(); ++i)
        Add(items[i]);
}

// Only the members the other walk yields are copied, in its order. Insert needs no lookup because
// the other table holds each address once; when the other set validates, its dead members are left
// out.
SetCollection::SetCollection(const SetCollection& other)
    : BaseCollection(), m_hashSize(FindBestHashSize(other.m_count))
{
    m_slots.reserve(static_cast<size_t>(other.m_count));
    for (int32_t slot = other.m_first; slot != none; slot = other.m_slots[static_cast<size_t>(slot)].next)
        if (Object* object = other.WalkResult(slot))
            Insert(object, other.m_slots[static_cast<size_t>(slot)].oid);
}

// The table as it stands: the same slots, buckets and order.
SetCollection::SetCollection(const SetCollection& other, ShallowCopyTag tag)
    : BaseCollection(other, tag), m_slots(other.m_slots), m_buckets(other.m_buckets), m_hashSize(other.m_hashSize),
      m_first(other.m_first), m_last(other.m_last), m_free(other.m_free), m_count(other.m_count),
      m_validate(other.m_validate)
{
}

SetCollection::~SetCollection() = default;

Base* SetCollection::ShallowCopy() const
{
    return new SetCollection(*this, ShallowCopyTag{});
}

// Without the self check, RemoveAll would empty other before it is copied.
SetCollection& SetCollection::operator=(const SetCollection& other)
{
    if (this == &other)
        return *this;
    RemoveAll();
    Reserve(other.m_count);
    return *this |= other;
}

SetCollection& SetCollection::operator=(const OrdCollection& items)
{
    RemoveAll();
    Reserve(items.GetSize());
    for (int i = 0; i < items.GetSize(); ++i)
        Add(items[i]);
    return *this;
}

// ---- The table

size_t SetCollection::Bucket(const Object* object) const
{
    // Only the spread over the buckets follows the address, never the walk order.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
    // The bucket depends on m_hashSize, so every change of that size must be followed by Rehash;
    // otherwise Find, Erase and RemoveAll would look in the wrong chains.
    return static_cast<size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) % static_cast<uint64_t>(m_hashSize));
}

int32_t SetCollection::Find(const Object* object) const
{
    if (m_buckets.empty())
        return none;
    // Each bucket heads a chain of slot indices linked through chain.
    for (int32_t slot = m_buckets[Bucket(object)]; slot != none; slot = m_slots[static_cast<size_t>(slot)].chain)
        if (m_slots[static_cast<size_t>(slot)].object == object)
            return slot;
    return none;
}

bool SetCollection::IsLive(int32_t slot) const
{
    const Slot& member = m_slots[static_cast<size_t>(slot)];
    // A member is live while its identifier still names the same object; a deleted object, or
    // another object now at the address, makes it dead.
    return Base::GetObject(member.oid) == member.object;
}

bool SetCollection::HasEntry(const Object* object, uint32_t oid) const
{
    const int32_t slot = Find(object);
    return slot != none && m_slots[static_cast<size_t>(slot)].oid == oid;
}

Object* SetCollection::WalkResult(int32_t slot) const
{
    // Dead members are hidden from walks only when m_validate is set; otherwise their stored
    // pointers are returned.
    if (m_validate && !IsLive(slot))
        return nullptr;
    return m_slots[static_cast<size_t>(slot)].object;
}

// When the address is already present with another identifier, the entry is replaced only if oid
// is the object's current identifier. For example, a dead (p, 5) gives way to (p, 9) when
// GetObject(9) is p; otherwise the existing entry stays.
void SetCollection::AddEntry(Object* object, uint32_t oid)
{
    const int32_t slot = Find(object);
    if (slot == none) {
        Insert(object, oid);
        return;
    }
    // Another object at the same address: at most one of the two is alive.
    if (m_slots[static_cast<size_t>(slot)].oid != oid && Base::GetObject(oid) == object) {
        Erase(slot);
        Insert(object, oid);
    }
}

void SetCollection::Insert(Object* object, uint32_t oid)
{
    // The buckets are allocated on the first insert. At the load limit the table grows to
    // FindBestHashSize of four times the count, so 68 members give 272 and then 337 buckets.
    if (m_buckets.empty())
        m_buckets.assign(static_cast<size_t>(m_hashSize), none);
    else if (m_count >= maxLoad * m_hashSize)
        Rehash(FindBestHashSize(static_cast<int>(std::min<int64_t>(4LL * m_count, INT32_MAX))));
    // Erased slots are reused before the vector grows; the free list is linked through next.
    int32_t slot = m_free;
    if (slot != none) {
        m_free = m_slots[static_cast<size_t>(slot)].next;
    } else {
        slot = static_cast<int32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    // The bucket is taken after any rehash, so it uses the current size. The slot becomes the head
    // of its chain and the last slot in walk order.
    int32_t& head = m_buckets[Bucket(object)];
    m_slots[static_cast<size_t>(slot)] = Slot{object, oid, head, m_last, none};
    head = slot;
    if (m_last != none)
        m_slots[static_cast<size_t>(m_last)].next = slot;
    else
        m_first = slot;
    m_last = slot;
    ++m_count;
}

void SetCollection::Erase(int32_t slot)
{
    Slot& member = m_slots[static_cast<size_t>(slot)];
    // The chain is walked by reference to the link that points at slot, so the slot can be
    // unlinked at the head or in the middle.
    int32_t* link = &m_buckets[Bucket(member.object)];
    while (*link != slot)
        link = &m_slots[static_cast<size_t>(*link)].chain;
    *link = member.chain;
    if (member.previous != none)
        m_slots[static_cast<size_t>(member.previous)].next = member.next;
    else
        m_first = member.next;
    if (member.next != none)
        m_slots[static_cast<size_t>(member.next)].previous = member.previous;
    else
        m_last = member.previous;
    // The cleared slot has a null object and joins the free list; GetNext and RemoveAll rely on
    // that null to tell freed slots apart.
    member = Slot{nullptr, 0, none, none, m_free};
    m_free = slot;
    --m_count;
}

void SetCollection::FreeExtra()
{
    BaseCollection::FreeExtra();
    // Only spare capacity is released; freed slots stay in the vector and keep their indices.
    m_slots.shrink_to_fit();
}

void SetCollection::Rehash(int hashSize)
{
    m_hashSize = hashSize;
    m_buckets.assign(static_cast<size_t>(m_hashSize), none);
    // The chains are rebuilt from the walk list, so freed slots join no bucket and the walk order
    // does not change.
    for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next) {
        Slot& member = m_slots[static_cast<size_t>(slot)];
        int32_t& head = m_buckets[Bucket(member.object)];
        member.chain = head;
        head = slot;
    }
}

void SetCollection::SizeTable(int count)
{
    // The table can be resized only while empty, and only to grow: Reserve(500) on a 17-bucket set
    // gives 757 buckets.
    if (m_count == 0 && count > m_hashSize)
        SetSize(count);
}

void SetCollection::Reserve(int count)
{
    SizeTable(count);
    if (m_count == 0 && count > 0)
        m_slots.reserve(static_cast<size_t>(count));
}

void SetCollection::DropDeadMembers()
{
    for (int32_t slot = m_first; slot != none;) {
        // next is read before Erase, which reuses that field for the free list.
        const int32_t next = m_slots[static_cast<size_t>(slot)].next;
        if (!IsLive(slot))
            Erase(slot);
        slot = next;
    }
}

std::vector<uint32_t> SetCollection::GetLiveMemberOIDs() const
{
    std::vector<uint32_t> oids;
    oids.reserve(static_cast<size_t>(m_count));
    for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next)
        if (IsLive(slot))
            oids.push_back(m_slots[static_cast<size_t>(slot)].oid);
    return oids;
}

// ---- Persistence and copies

void SetCollection::Serialize(CArchive& ar)
{
    Object::Serialize(ar);
    if (ar.IsStoring()) {
        // A member that has gone cannot be written, validating or not.
        DropDeadMembers();
        // The count matches the members written below, because dead members were dropped first.
        ar.WriteCount(static_cast<uint32_t>(m_count));
        for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next) {
            ar.WriteObject(m_slots[static_cast<size_t>(slot)].object);
            ar << m_slots[static_cast<size_t>(slot)].oid;
        }
        return;
    }
    RemoveAll();
    const uint32_t count = ar.ReadCount();
    ar.EnsureBytesLeft(count, 6); // a reference of at least 16 bits and an identifier
    SizeTable(static_cast<int>(count));
    try {
        for (uint32_t i = 0; i < count; ++i) {
            auto* object = static_cast<Object*>(ar.ReadObject(&Object::runtimeClass));
            uint32_t storedOID = 0;
            ar >> storedOID; // the object's identifier of an earlier run: the current one counts
            // Add skips nulls and repeated objects, so the set may end with fewer members than
            // count.
            Add(object);
        }
    } catch (...) {
        RemoveAll(); // the objects read so far go with the failed read
        throw;
    }
}

void SetCollection::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                           Storage* storage)
{
    // When storing values, the base properties go first, then every member in walk order as
    // references under mapKey.
    if (mode == modeValue && ar.IsStoring()) {
        BaseCollection::GetSetObjectProperties(ar, mode, index, key, storage);
        std::vector<Object*> members;
        members.reserve(static_cast<size_t>(m_count));
        for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next)
            members.push_back(m_slots[static_cast<size_t>(slot)].object);
        WriteReferences(ar, index, mapKey, members);
        return;
    }
    if (mode == modeValue) {
        // Each stored reference under mapKey arrives as its own value and is added; all other keys
        // go to the base.
        if (key == mapKey)
            Add(storage->GetObjectAs<Object>());
        else
            BaseCollection::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    BaseCollection::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        // The members count as one more property.
        ++index;
        break;
    case modeArraySize:
        // Here index carries the array's length, which sizes the table of an empty set.
        if (key == mapKey)
            SizeTable(index);
        break;
    case modeBefore:
        // Before storing, dead members are dropped so that none is written; before loading, the
        // set is emptied.
        if (ar.IsStoring())
            DropDeadMembers();
        else
            RemoveAll();
        break;
    case modeDropLinks:
        RemoveAll();
        break;
    default:
        break;
    }
}

void SetCollection::DeepenShallowCopy()
{
    BaseCollection::DeepenShallowCopy();
    const TreeNode* root = GetCopyRoot();
    // After the set is emptied, members are looked up again by identifier. Only those below the
    // copy root are copied, and the set then holds their copies, so members outside the copied
    // tree, or all of them when there is no root, are dropped.
    const std::vector<uint32_t> live = GetLiveMemberOIDs();
    RemoveAll();
    for (uint32_t oid : live) {
        Object* member = Object::GetObject(oid);
        if (member != nullptr && root != nullptr && member->HasAncestor(root))
            if (Base* copy = member->Copy())
                Add(static_cast<Object*>(copy));
    }
}

// ---- The collection interface

bool SetCollection::Copy(BaseCollection& target) const
{
    // Copying to itself leaves the set unchanged. Otherwise target is emptied and receives each
    // walked member in order; the result is always true.
    if (&target == this)
        return true;
    target.RemoveAll();
    for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next)
        if (Object* object = WalkResult(slot))
            target.Add(object);
    return true;
}

void SetCollection::SetSize(int size, int)
{
    // Ignored unless the set is empty. The buckets are reallocated at the next insert; for
    // example, SetSize(1000) gives 1049.
    if (m_count != 0)
        return;
    m_slots.clear();
    m_buckets.clear();
    m_first = m_last = m_free = none;
    m_hashSize = FindBestHashSize(size);
}

bool SetCollection::IsEmpty() const
{
    return m_count == 0;
}

bool SetCollection::Add(const Object* object)
{
    // Null is refused, and an address already held by a live member returns false.
    if (object == nullptr)
        return false;
    const int32_t slot = Find(object);
    if (slot != none) {
        if (IsLive(slot))
            return false;
        Erase(slot); // a member that has gone, and a new object at its address
    }
    // The object is filed under its current identifier and appended to the walk order.
    Insert(const_cast<Object*>(object), object->GetOID());
    return true;
}

int SetCollection::GetSize() const
{
    return m_count;
}

int SetCollection::GetNumItems() const
{
    return m_count;
}

void SetCollection::RemoveAll()
{
    // Clearing the buckets in use costs the members, not the table.
    for (const Slot& slot : m_slots)
        if (slot.object != nullptr)
            m_buckets[Bucket(slot.object)] = none;
    m_slots.clear();
    m_first = m_last = m_free = none;
    m_count = 0;
}

void SetCollection::ApplyFilter(const Filter& filter, FilterMode mode)
{
    // The walked members are copied out first because RemoveAll clears the slots. Each one is
    // reinserted with its old identifier when the filter's verdict matches mode.
    std::vector<Slot> members;
    members.reserve(static_cast<size_t>(m_count));
    for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next)
        if (WalkResult(slot) != nullptr)
            members.push_back(m_slots[static_cast<size_t>(slot)]);
    RemoveAll();
    for (const Slot& member : members)
        if (filter(member.object) == (mode == keepPassing))
            Insert(member.object, member.oid);
}

bool SetCollection::Enumerate(Enumerator& enumerator) const
{
    // If Initialize fails, false is returned without calling Finalize; otherwise Finalize runs
    // even when the enumerator stops the walk early.
    if (!enumerator.Initialize())
        return false;
    bool result = true;
    // index counts only the objects handed over, so skipped dead members leave no gaps.
    int index = 0;
    for (POSITION pos = GetStartPosition(); pos != nullptr;) {
        Object* object = GetNext(pos);
        if (object == nullptr)
            continue; // a member that has gone
        result = enumerator.Enumerate(object, index++);
        if (!result)
            break;
    }
    enumerator.Finalize();
    // False means the enumerator stopped the walk.
    return result;
}

POSITION SetCollection::GetStartPosition() const
{
    // A position is made from a slot index with ToPosition.
    return m_first == none ? nullptr : ToPosition(static_cast<size_t>(m_first));
}

Object* SetCollection::GetNext(POSITION& pos) const
{
    const size_t slot = ToIndex(pos);
    // A position whose slot has been freed ends the walk instead of following the free-list link
    // stored in next.
    if (slot >= m_slots.size() || m_slots[slot].object == nullptr) {
        pos = nullptr;
        return nullptr;
    }
    const int32_t next = m_slots[slot].next;
    // The position moves on before the result is returned; the result is null for a dead member
    // when validating.
    pos = next != none ? ToPosition(static_cast<size_t>(next)) : nullptr;
    return WalkResult(static_cast<int32_t>(slot));
}

bool SetCollection::IsSubset(const SetCollection& other) const
{
    // True when each member the other walk yields is held here under the same address and
    // identifier, so a.IsSubset(b) tests that all of b's members are in a.
    for (int32_t slot = other.m_first; slot != none; slot = other.m_slots[static_cast<size_t>(slot)].next)
        if (Object* object = other.WalkResult(slot))
            if (!HasEntry(object, other.m_slots[static_cast<size_t>(slot)].oid))
                return false;
    return true;
}

bool SetCollection::IsMember(const Object* object) const
{
    const int32_t slot = Find(object);
    // Membership needs a live entry, whether or not the set validates.
    return slot != none && IsLive(slot);
}

bool SetCollection::Remove(const Object* object)
{
    const int32_t slot = Find(object);
    if (slot == none)
        return false;
    // The entry is erased even when it is dead; the result tells whether a live member was
    // removed.
    const bool live = IsLive(slot);
    Erase(slot);
    return live;
}

Object* SetCollection::GetFirstItem() const
{
    for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next)
        if (Object* object = WalkResult(slot))
            return object;
    return nullptr;
}

// ---- Set algebra. Members are matched by address and identifier, so a dead
// member never matches a new object at its address.

SetCollection& SetCollection::operator|=(const SetCollection& other)
{
    if (this == &other)
        return *this;
    for (int32_t slot = other.m_first; slot != none; slot = other.m_slots[static_cast<size_t>(slot)].next)
        if (Object* object = other.WalkResult(slot))
            AddEntry(object, other.m_slots[static_cast<size_t>(slot)].oid);
    return *this;
}

SetCollection& SetCollection::operator-=(const SetCollection& other)
{
    // Subtracting the set from itself leaves nothing.
    if (this == &other) {
        RemoveAll();
        return *this;
    }
    for (int32_t slot = other.m_first; slot != none; slot = other.m_slots[static_cast<size_t>(slot)].next) {
        Object* object = other.WalkResult(slot);
        if (object == nullptr)
            continue;
        const int32_t here = Find(object);
        // Only an entry with the same identifier is erased; a different object now at that address
        // stays.
        if (here != none && m_slots[static_cast<size_t>(here)].oid == other.m_slots[static_cast<size_t>(slot)].oid)
            Erase(here);
    }
    return *this;
}

SetCollection& SetCollection::operator&=(const SetCollection& other)
{
    if (this == &other)
        return *this;
    for (int32_t slot = m_first; slot != none;) {
        const Slot& member = m_slots[static_cast<size_t>(slot)];
        // next is saved before Erase overwrites it.
        const int32_t next = member.next;
        if (!other.HasEntry(member.object, member.oid))
            Erase(slot);
        slot = next;
    }
    return *this;
}

SetCollection& SetCollection::operator^=(const SetCollection& other)
{
    if (this == &other) {
        RemoveAll();
        return *this;
    }
    // Common slots are noted before other's members are added, so the additions are not counted as
    // common. They are erased last, and no addition touches them, because other holds each address
    // once.
    std::vector<int32_t> common;
    for (int32_t slot = m_first; slot != none; slot = m_slots[static_cast<size_t>(slot)].next)
        if (other.HasEntry(m_slots[static_cast<size_t>(slot)].object, m_slots[static_cast<size_t>(slot)].oid))
            common.push_back(slot);
    for (int32_t slot = other.m_first; slot != none; slot = other.m_slots[static_cast<size_t>(slot)].next) {
        Object* object = other.WalkResult(slot);
        const uint32_t oid = other.m_slots[static_cast<size_t>(slot)].oid;
        if (object != nullptr && !HasEntry(object, oid))
            AddEntry(object, oid);
    }
    for (int32_t slot : common)
        Erase(slot);
    return *this;
}

SetCollection operator&(const SetCollection& a, const SetCollection& b)
{
    // Sized for at most the smaller count; Insert suffices because a holds each address once.
    SetCollection result(std::min(a.m_count, b.m_count));
    result.Reserve(std::min(a.m_count, b.m_count));
    for (int32_t slot = a.m_first; slot != SetCollection::none; slot = a.m_slots[static_cast<size_t>(slot)].next) {
        Object* object = a.WalkResult(slot);
        const uint32_t oid = a.m_slots[static_cast<size_t>(slot)].oid;
        if (object != nullptr && b.HasEntry(object, oid))
            result.Insert(object, oid);
    }
    return result;
}

SetCollection operator|(const SetCollection& a, const SetCollection& b)
{
    SetCollection result(a.m_count + b.m_count);
    result.Reserve(a.m_count + b.m_count);
    // The union runs through |=, so an address present in both with different identifiers follows
    // AddEntry's rule.
    result |= a;
    result |= b;
    return result;
}

SetCollection operator^(const SetCollection& a, const SetCollection& b)
{
    SetCollection result(a.m_count + b.m_count);
    result.Reserve(a.m_count + b.m_count);
    // Each side's walked members that are absent from the other are added: the first pass takes
    // them from a, the second from b.
    for (const auto& [from, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (int32_t slot = from->m_first; slot != SetCollection::none;
             slot = from->m_slots[static_cast<size_t>(slot)].next) {
            Object* object = from->WalkResult(slot);
            const uint32_t oid = from->m_slots[static_cast<size_t>(slot)].oid;
            if (object != nullptr && !other->HasEntry(object, oid))
                result.AddEntry(object, oid);
        }
    return result;
}

SetCollection operator-(const SetCollection& a, const SetCollection& b)
{
    SetCollection result(a.m_count);
    result.Reserve(a.m_count);
    for (int32_t slot = a.m_first; slot != SetCollection::none; slot = a.m_slots[static_cast<size_t>(slot)].next) {
        Object* object = a.WalkResult(slot);
        const uint32_t oid = a.m_slots[static_cast<size_t>(slot)].oid;
        // a holds each address once, so Insert needs no lookup.
        if (object != nullptr && !b.HasEntry(object, oid))
            result.Insert(object, oid);
    }
    return result;
}

bool operator==(const SetCollection& a, const SetCollection& b)
{
    // Requires equal sizes and every walked member of b found in a; the sizes count dead members
    // too.
    return a.GetSize() == b.GetSize() && a.IsSubset(b);
}

bool operator!=(const SetCollection& a, const SetCollection& b)
{
    return !(a == b);
}

} // namespace Orlun_MolecularDataModel
