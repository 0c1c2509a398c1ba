/*
 * Implements the ordered list over a vector of raw Object pointers; clearing or shrinking it drops
 * pointers without destroying the objects. The binary form goes through Serialize, and the keyed
 * form through GetSetObjectProperties, where modeBefore empties the list, modeArraySize sizes it
 * and modeValue then fills one index at a time. A tree copy starts with ShallowCopy, which keeps
 * the source's place in the tree, and DeepenShallowCopy then swaps each item for its copy.
 */
#include "datamodel/objects/OrdCollection.h"

#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/Filter.h"
#include "datamodel/objects/Iterator.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <stdexcept>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(OrdCollection, BaseCollection)

namespace {

const char arrayKey[] = "OrdCollection Array";

} // namespace

OrdCollection::OrdCollection(int size, int) : m_items(static_cast<size_t>(std::max(size, 0)), nullptr) {}

// OrdCollection(it, 2) over three objects gives five entries: null, null, then the three.
OrdCollection::OrdCollection(const Iterator& iterator, int size, int growBy) : OrdCollection(size, growBy)
{
    // The items come after the size's null entries, as the class library's array appends.
    Add(iterator);
}

// Only the pointers are copied, so both collections point at the same objects.
OrdCollection::OrdCollection(const OrdCollection& other) : BaseCollection(), m_items(other.m_items) {}

OrdCollection::OrdCollection(const OrdCollection& other, ShallowCopyTag tag)
    : BaseCollection(other, tag), m_items(other.m_items)
{
}

OrdCollection::OrdCollection(const SetCollection& set)
{
    *this = set;
}

OrdCollection::~OrdCollection() = default;

Base* OrdCollection::ShallowCopy() const
{
    // Unlike the value copy, this keeps the base's tree-copy state, which DeepenShallowCopy relies
    // on later.
    return new OrdCollection(*this, ShallowCopyTag{});
}

OrdCollection& OrdCollection::operator=(const OrdCollection& other)
{
    // Only the items are assigned; the base part of this collection stays as it was.
    if (this != &other)
        m_items = other.m_items;
    return *this;
}

OrdCollection& OrdCollection::operator=(const SetCollection& set)
{
    // Sized with nulls first, so an entry the walk never reaches stays null; the index bound stops
    // a walk that yields more than GetSize.
    m_items.assign(static_cast<size_t>(set.GetSize()), nullptr);
    size_t index = 0;
    for (POSITION pos = set.GetStartPosition(); pos != nullptr && index < m_items.size(); ++index)
        m_items[index] = set.GetNext(pos);
    return *this;
}

void OrdCollection::Serialize(CArchive& ar)
{
    // The base part comes first in both directions, so reading consumes the bytes in the order
    // writing produced them.
    Object::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_items.size()));
        for (Object* item : m_items)
            ar.WriteObject(item);
        return;
    }
    // Cleared before the count is read, so a read that fails at once leaves the list empty, not
    // half old.
    m_items.clear();
    const uint32_t count = ar.ReadCount();
    // The check comes before reserve, so the count is tested before it sizes an allocation.
    ar.EnsureBytesLeft(count, 2); // each reference is at least a 16-bit tag
    try {
        m_items.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            m_items.push_back(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    } catch (...) {
        m_items.clear(); // the objects read so far go with the failed read
        throw;
    }
}

void OrdCollection::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                           Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        BaseCollection::GetSetObjectProperties(ar, mode, index, key, storage);
        // The base's values go first, then every entry in index order under the one array key.
        WriteReferences(ar, index, arrayKey, m_items);
        return;
    }
    if (mode == modeValue) {
        if (key != arrayKey) {
            BaseCollection::GetSetObjectProperties(ar, mode, index, key, storage);
            return;
        }
        // modeArraySize must have sized the list first; with size 4, index 4 is refused.
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            ar.ThrowArchiveException(CArchiveException::badIndex);
        m_items[static_cast<size_t>(index)] = storage->GetObjectAs<Object>();
        return;
    }
    // In the other modes the base sees the call first, with the same index.
    BaseCollection::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        // Adds this collection's one keyed array to the count the base left.
        ++index;
        break;
    case modeArraySize:
        if (key == arrayKey) {
            // After SetSize(3), a second size for the array is refused, since the list is no
            // longer empty.
            if (!m_items.empty())
                ar.ThrowArchiveException(CArchiveException::badIndex); // the array given twice
            SetSize(index);
        }
        break;
    case modeBefore:
        // Emptied before loading, so the size check at modeArraySize passes for the first size
        // given.
        if (ar.IsLoading())
            m_items.clear();
        break;
    case modeDropLinks:
        m_items.clear();
        break;
    default:
        break;
    }
}

void OrdCollection::DeepenShallowCopy()
{
    BaseCollection::DeepenShallowCopy();
    const TreeNode* root = GetCopyRoot();
    // Backwards, so an erase moves only entries already visited; [a in the tree, b outside, c in
    // the tree] becomes [copy of a, copy of c].
    for (size_t i = m_items.size(); i-- > 0;) {
        Object* item = m_items[i];
        // A null item, no copy root, an item outside the root or a null copy all lead to erase.
        Base* copy = item != nullptr && root != nullptr && item->HasAncestor(root) ? item->Copy() : nullptr;
        if (copy != nullptr)
            m_items[i] = static_cast<Object*>(copy);
        else
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool OrdCollection::Copy(BaseCollection& target) const
{
    // Copying into itself would otherwise be emptied by RemoveAll before any item was read.
    if (&target == this)
        return true;
    target.RemoveAll();
    // Each item goes through the target's own Add, in index order, so the target's kind decides
    // how it is kept.
    for (Object* item : m_items)
        target.Add(item);
    return true;
}

void OrdCollection::SetSize(int size, int)
{
    // Growing adds null entries, shrinking drops trailing ones, and a negative size empties the
    // list.
    m_items.resize(static_cast<size_t>(std::max(size, 0)), nullptr);
}

bool OrdCollection::IsEmpty() const
{
    return m_items.empty();
}

bool OrdCollection::Add(const Object* object)
{
    // A null object is stored like any other, as a null entry.
    m_items.push_back(const_cast<Object*>(object));
    return true;
}

int OrdCollection::GetSize() const
{
    return static_cast<int>(m_items.size());
}

int OrdCollection::GetNumItems() const
{
    // Null entries count too, so this equals GetSize.
    return GetSize();
}

void OrdCollection::RemoveAll()
{
    m_items.clear();
}

void OrdCollection::ApplyFilter(const Filter& filter, FilterMode mode)
{
    // Backwards, so that a removal does not move the entries still to be tested.
    for (size_t i = m_items.size(); i-- > 0;) {
        if (m_items[i] == nullptr)
            continue;
        // With keepFailing an item that passes is erased; with any other mode an item that fails
        // is erased.
        if (filter(m_items[i]) == (mode == keepFailing))
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool OrdCollection::Enumerate(Enumerator& enumerator) const
{
    // A refused Initialize returns false without Finalize.
    if (!enumerator.Initialize())
        return false;
    bool result = true;
    // By index: an enumerator may add to this collection.
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The size is read on each pass, so items appended during the walk are visited too;
        // Finalize runs even after an early stop.
        result = enumerator.Enumerate(m_items[i], static_cast<int>(i));
        if (!result)
            break;
    }
    enumerator.Finalize();
    return result;
}

POSITION OrdCollection::GetStartPosition() const
{
    return m_items.empty() ? nullptr : ToPosition(0);
}

Object* OrdCollection::GetNext(POSITION& pos) const
{
    // A stale position, e.g. index 3 after the list shrank to 2, ends the walk with null.
    const size_t index = ToIndex(pos);
    if (index >= m_items.size()) {
        pos = nullptr;
        return nullptr;
    }
    // After the last item pos becomes null, which is how a caller's walk knows to stop.
    pos = index + 1 < m_items.size() ? ToPosition(index + 1) : nullptr;
    return m_items[index];
}

int OrdCollection::GetNumItems(const Filter& filter) const
{
    int count = 0;
    // The filter also sees null entries, unlike the count by type below.
    for (Object* item : m_items)
        if (filter(item))
            ++count;
    return count;
}

int OrdCollection::GetNumItems(unsigned int type) const
{
    int count = 0;
    for (Object* item : m_items)
        if (item != nullptr && item->IsA(type))
            ++count;
    return count;
}

Object* OrdCollection::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

void OrdCollection::InsertAt(int index, Object* object)
{
    // InsertAt(size) appends; size + 1 or a negative index changes nothing.
    if (index < 0 || static_cast<size_t>(index) > m_items.size())
        return;
    m_items.insert(m_items.begin() + index, object);
}

void OrdCollection::SetAt(int index, Object* object)
{
    if (index < 0)
        return;
    // SetAt(5) on two entries gives six, with entries 2 to 4 null.
    if (static_cast<size_t>(index) >= m_items.size())
        m_items.resize(static_cast<size_t>(index) + 1, nullptr);
    m_items[static_cast<size_t>(index)] = object;
}

void OrdCollection::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    // RemoveAt(3, 10) on five entries removes 3 and 4 only.
    const size_t end = std::min(m_items.size(), static_cast<size_t>(index) + static_cast<size_t>(count));
    m_items.erase(m_items.begin() + index, m_items.begin() + static_cast<std::ptrdiff_t>(end));
}

Object*& OrdCollection::operator[](int index)
{
    // A negative index gets its own error here; one past the end is caught by at().
    if (index < 0)
        throw std::out_of_range("OrdCollection index");
    // The reference lets an assignment through it replace the entry.
    return m_items.at(static_cast<size_t>(index));
}

Object* OrdCollection::operator[](int index) const
{
    if (index < 0)
        throw std::out_of_range("OrdCollection index");
    return m_items.at(static_cast<size_t>(index));
}

Object* OrdCollection::FindCommonAncestor() const
{
    if (m_items.empty())
        return nullptr;
    // Folded pairwise; a repeat of the current result is skipped, and once the result is null the
    // loop stops and null is returned.
    Object* result = m_items[0];
    for (size_t i = 1; i < m_items.size() && result != nullptr; ++i)
        if (m_items[i] != result)
            result = result->FindCommonAncestor(m_items[i]);
    return result;
}

bool operator==(const OrdCollection& a, const OrdCollection& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    // Pointers are compared by identity and order counts: [a, b] differs from [b, a].
    for (int i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool operator!=(const OrdCollection& a, const OrdCollection& b)
{
    return !(a == b);
}

} // namespace Orlun_MolecularDataModel
