/*
 * Reads one archive into a graph of new objects and returns its root. ReadRecords walks nested
 * records with an explicit stack of frames: each record opens a frame, and each property or array
 * element is read into a storage and delivered to the object's levels. Object and pair values
 * suspend their frame while the records they reference are read inline. Every object made is
 * listed in m_made, and every object reference a level took goes into m_taken; after the records,
 * DropUnreachable, CompleteRead and CheckTreeNodesOwned run in that order on that data. Any
 * exception drops everything made and is rethrown.
 */
#include "datamodel/objects/KeyedReader.h"

#include "datamodel/objects/Base.h"
#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/CompressionInteger.h"
#include "datamodel/objects/CompressionObject.h"
#include "datamodel/objects/FlatHashMap.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/PropertyStoragePair.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"

#include <unordered_map>

namespace Orlun_MolecularDataModel {

// Set by NoteValueDropped; Deliver clears it right before each modeValue handover and reads it
// right after, so it speaks of that one value only.
bool KeyedReader::s_valueDropped = false;

namespace {

const std::string noKey;

bool HoldsObjects(const Storage& value)
{
    return value.GetStorageType() == Storage::ObjectStorage || value.GetStorageType() == Storage::PairStorage;
}

int SlotsOf(const Storage& value)
{
    return value.GetStorageType() == Storage::PairStorage ? 2 : 1;
}

void SetSlot(Storage& value, int slot, Base* object)
{
    if (value.GetStorageType() == Storage::PairStorage)
        static_cast<PropertyStoragePair&>(value).SetData(slot, object);
    else
        static_cast<PropertyStorageObject&>(value).SetData(object);
}

} // namespace

void KeyedReader::NoteValueDropped()
{
    s_valueDropped = true;
}

void KeyedReader::ClearArchiveTables()
{
    CompressionObject::DeleteInstance();
    ClassHierarchy::DeleteClassCompression();
    PropertyStorageObject::DeleteOIDMap();
}

Base* KeyedReader::Read(CArchive& ar)
{
    return Read(ar, false);
}

TreeRoot* KeyedReader::ReadTreeRoot(CArchive& ar)
{
    return static_cast<TreeRoot*>(Read(ar, true));
}

Base* KeyedReader::Read(CArchive& ar, bool treeRootOnly)
{
    // Cleared before the read as well as after, so each read starts from empty tables.
    ClearArchiveTables();
    KeyedReader reader(ar);
    try {
        Base* root = reader.ReadRecords();
        // Thrown inside the try, so a wrong root drops every object made like any other failure.
        if (treeRootOnly && (root == nullptr || !root->IsA(TreeRoot::classType)))
            ar.ThrowArchiveException(CArchiveException::badClass);
        reader.DropUnreachable(root);
        reader.CompleteRead();
        reader.CheckTreeNodesOwned(root);
        ClearArchiveTables();
        return root;
    } catch (...) {
        reader.DropAll();
        ClearArchiveTables();
        throw;
    }
}

Base* KeyedReader::ReadRecords()
{
    // A fresh frame has property -1 and no elements, so the first pass calls BeginProperty; a
    // class with count 0 completes at once.
    BeginRecord();
    for (;;) {
        Frame& frame = m_frames.back();
        if (frame.value) {
            // False means a nested record was pushed, which may have moved the frames; continue
            // picks up the new record at the back instead of using frame.
            if (!ReadReferences(frame))
                continue;
            // Taking the value out empties frame.value, so the next pass goes on to the next
            // element instead of reading references again.
            std::unique_ptr<Storage> value = std::move(frame.value);
            Deliver(frame, *value);
            ++frame.element;
            continue;
        }
        if (frame.element < frame.elements) {
            BeginElement(frame);
            continue;
        }
        if (frame.property + 1 < frame.count) {
            ++frame.property;
            BeginProperty(frame);
            continue;
        }
        // The record is complete.
        Base* object = frame.object;
        if (object != nullptr) {
            int unused = 0;
            object->GetSetObjectProperties(m_ar, Base::modeAfter, unused, noKey, nullptr);
        }
        m_frames.pop_back();
        if (m_frames.empty())
            return object;
        // This record fills the outer value's current slot; the slot advances so the next
        // reference is read on the next pass.
        Frame& outer = m_frames.back();
        SetSlot(*outer.value, outer.slot++, object);
    }
}

void KeyedReader::BeginRecord()
{
    uint32_t stored = 0;
    Frame frame;
    frame.hierarchy = ClassHierarchy::ReadHeader(m_ar, stored);
    uint32_t earlier = 0;
    // A stored identifier that is already mapped means a second record claims it, rejected with
    // badIndex.
    if (stored != 0 && PropertyStorageObject::FindOIDMapEntry(stored, earlier))
        m_ar.ThrowArchiveException(CArchiveException::badIndex);

    frame.object = ClassHierarchy::CreateMostKnownDerivedObject(frame.hierarchy);
    if (frame.object != nullptr) {
        frame.made = static_cast<uint32_t>(m_made.size());
        m_made.push_back(Made{frame.object, frame.object->GetOID()});
    } else {
        // Its properties are read and dropped, objects in them included.
        m_unreachablePossible = true;
    }
    // Mapped even for an unknown class, to 0, so the identifier stays claimed.
    if (stored != 0)
        PropertyStorageObject::AddOIDMapEntry(stored, frame.object != nullptr ? frame.object->GetOID() : 0);
    if (frame.object != nullptr) {
        int unused = 0;
        frame.object->GetSetObjectProperties(m_ar, Base::modeBefore, unused, noKey, nullptr);
    }
    CompressionObject::SetClassHierarchy(frame.hierarchy);
    frame.count = CompressionObject::ReadNumberOfProperties(m_ar);
    m_frames.push_back(std::move(frame));
}

void KeyedReader::BeginProperty(Frame& frame)
{
    // Set again, since a nested record read in between may have changed the hierarchy and index
    // the dictionary reads against.
    CompressionObject::SetClassHierarchy(frame.hierarchy);
    CompressionObject::SetPropertyIndex(frame.property);
    frame.key = &CompressionObject::ReadPropertyName(frame.property, m_ar);
    frame.isArray = CompressionObject::ReadPropertyArrayValue(m_ar);
    frame.elements = 1;
    if (frame.isArray) {
        const int32_t elements = CompressionInteger::ReadInteger(m_ar);
        // A negative count fails; a positive one may not exceed the bytes left, so a huge count
        // fails before its elements are read.
        if (elements < 0)
            m_ar.ThrowArchiveException(CArchiveException::genericException);
        m_ar.EnsureBytesLeft(static_cast<uint64_t>(elements)); // every value takes a byte at least
        frame.elements = elements;
    }
    frame.element = 0;
}

void KeyedReader::BeginElement(Frame& frame)
{
    CompressionObject::SetClassHierarchy(frame.hierarchy);
    CompressionObject::SetPropertyIndex(frame.property);
    const auto type = static_cast<Storage::StorageType>(CompressionObject::ReadPropertyType(m_ar));
    // Object and pair values wait in the frame; their references are read on the next passes of
    // ReadRecords.
    if (type == Storage::ObjectStorage || type == Storage::PairStorage) {
        frame.value = Storage::CreateStorage(type);
        frame.slot = 0;
        return;
    }
    // A tag past the array throws std::out_of_range from at; a null CreateStorage throws
    // genericException.
    std::unique_ptr<Storage>& value = m_spares.at(type);
    if (!value)
        value = Storage::CreateStorage(type);
    if (!value)
        m_ar.ThrowArchiveException(CArchiveException::genericException);
    // The next value of this type overwrites the same storage, so a level must copy what it keeps.
    value->Serialize(m_ar);
    Deliver(frame, *value);
    ++frame.element;
}

bool KeyedReader::ReadReferences(Frame& frame)
{
    while (frame.slot < SlotsOf(*frame.value)) {
        Base* object = nullptr;
        // True when the referenced record follows inline; otherwise the reference goes into the
        // slot as ReadReference set it.
        if (PropertyStorageObject::ReadReference(m_ar, object)) {
            BeginRecord();
            return false;
        }
        SetSlot(*frame.value, frame.slot++, object);
    }
    return true;
}

void KeyedReader::Deliver(Frame& frame, Storage& value)
{
    if (frame.object == nullptr) {
        // Objects in a value no class can take may be left without any owner.
        if (HoldsObjects(value))
            m_unreachablePossible = true;
        return;
    }
    const std::string& key = *frame.key;
    if (frame.isArray && frame.element == 0) {
        int elements = frame.elements;
        frame.object->GetSetObjectProperties(m_ar, Base::modeArraySize, elements, key, nullptr);
    }
    int element = frame.element;
    s_valueDropped = false;
    frame.object->GetSetObjectProperties(m_ar, Base::modeValue, element, key, &value);
    if (!HoldsObjects(value))
        return;
    if (s_valueDropped) {
        m_unreachablePossible = true;
        return;
    }
    // Each object the levels took becomes an edge from this record's object, by index, to its
    // identifier.
    for (int slot = 0; slot < SlotsOf(value); ++slot)
        if (const Base* object = value.GetObject(slot))
            m_taken.emplace_back(frame.made, object->GetOID());
}

void KeyedReader::DropUnreachable(const Base* root)
{
    if (!m_unreachablePossible)
        return; // every object was taken by the record around it
    const size_t count = m_made.size();
    std::unordered_map<uint32_t, uint32_t> indexOf;
    indexOf.reserve(count);
    for (size_t i = 0; i < count; ++i)
        indexOf.emplace(m_made[i].oid, static_cast<uint32_t>(i));

    // The objects each object took, grouped by taker.
    std::vector<uint32_t> first(count + 1, 0);
    // A counting sort by taker. Takers 0, 0 and 2 over three objects give counts 0,2,0,1, running
    // sums 0,2,2,3, so taker 1 has an empty range.
    for (const auto& taken : m_taken)
        ++first[taken.first + 1];
    for (size_t i = 0; i < count; ++i)
        first[i + 1] += first[i];
    std::vector<uint32_t> takenObjects(m_taken.size());
    std::vector<uint32_t> next(first.begin(), first.end() - 1);
    for (const auto& taken : m_taken) {
        auto it = indexOf.find(taken.second);
        // An identifier no made object has becomes UINT32_MAX, which reach ignores.
        takenObjects[next[taken.first]++] = it != indexOf.end() ? it->second : UINT32_MAX;
    }

    std::vector<bool> reached(count, false);
    std::vector<uint32_t> pending;
    // With no root, or one this read did not make, every made object is dropped.
    if (root != nullptr) {
        auto it = indexOf.find(root->GetOID());
        if (it != indexOf.end()) {
            reached[it->second] = true;
            pending.push_back(it->second);
        }
    }
    auto reach = [&](uint32_t j) {
        if (j != UINT32_MAX && !reached[j]) {
            reached[j] = true;
            pending.push_back(j);
        }
    };
    while (!pending.empty()) {
        const uint32_t i = pending.back();
        pending.pop_back();
        for (uint32_t k = first[i]; k < first[i + 1]; ++k)
            reach(takenObjects[k]);
        // A node kept keeps its parent too: the node points at it, also when it
        // was the parent that listed the node.
        const Base* object = m_made[i].object;
        if (object->IsA(TreeNode::classType))
            if (const TreeNode* parent = static_cast<const TreeNode*>(object)->GetParent()) {
                auto it = indexOf.find(parent->GetOID());
                reach(it != indexOf.end() ? it->second : UINT32_MAX);
            }
    }
    std::vector<uint32_t> unreachable;
    for (size_t i = 0; i < count; ++i)
        if (!reached[i])
            unreachable.push_back(static_cast<uint32_t>(i));
    Drop(unreachable);
}

void KeyedReader::CompleteRead()
{
    for (uint32_t i = 0; i < m_made.size(); ++i) {
        if (!IsAlive(i))
            continue;
        int index = static_cast<int>(i);
        m_made[i].object->GetSetObjectProperties(m_ar, Base::modeReadComplete, index, noKey, nullptr);
    }
}

void KeyedReader::CheckTreeNodesOwned(const Base* root)
{
    // A document's tree owns all it holds; other roots (a list carrying objects,
    // say) leave what they hold to the caller.
    if (root == nullptr || !root->IsA(TreeRoot::classType))
        return;
    const auto* top = static_cast<const TreeRoot*>(root);
    // The links were checked for cycles already; marks keep the walks linear.
    FlatHashMap<const TreeNode*, bool> owned;
    owned.Set(top, true);
    std::vector<const TreeNode*> walk;
    for (uint32_t i = 0; i < m_made.size(); ++i) {
        if (!IsAlive(i))
            continue;
        const Base* object = m_made[i].object;
        const auto* node = object->IsA(TreeNode::classType) ? static_cast<const TreeNode*>(object) : nullptr;
        walk.clear();
        // Climbs until a node already known to be owned; the nodes met on the way are marked
        // afterwards.
        for (; node != nullptr && owned.Find(node) == nullptr; node = node->GetParent())
            walk.push_back(node);
        // Null after climbing means the chain tops out outside the root. With A under B under the
        // root, the walk holds A and B, so a later child of A stops after one step.
        if (node == nullptr && !walk.empty())
            m_ar.ThrowArchiveException(CArchiveException::badIndex);
        for (const TreeNode* reached : walk)
            owned.Set(reached, true);
    }
}

bool KeyedReader::IsAlive(uint32_t made) const
{
    return Base::GetObject(m_made[made].oid) == m_made[made].object;
}

void KeyedReader::DropAll()
{
    std::vector<uint32_t> all(m_made.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint32_t>(i);
    Drop(all);
}

void KeyedReader::Drop(const std::vector<uint32_t>& which)
{
    // First every object forgets its links, so that each destructor then acts on
    // its own object only.
    for (uint32_t i : which) {
        if (!IsAlive(i))
            continue;
        // A failure here is swallowed, so the remaining objects still drop their links and get
        // deleted.
        try {
            int unused = 0;
            m_made[i].object->GetSetObjectProperties(m_ar, Base::modeDropLinks, unused, noKey, nullptr);
        } catch (...) {
        }
    }
    // Checked again before each delete, so an object whose identifier no longer leads to it is
    // skipped.
    for (uint32_t i : which)
        if (IsAlive(i))
            delete m_made[i].object;
}

} // namespace Orlun_MolecularDataModel
