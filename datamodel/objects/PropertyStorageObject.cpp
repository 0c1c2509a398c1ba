#include "datamodel/objects/PropertyStorageObject.h"

#include "datamodel/objects/Base.h"
#include "datamodel/objects/CompressionInteger.h"
#include "datamodel/objects/CompressionObject.h"
#include "datamodel/objects/FlatHashMap.h"
#include "datamodel/objects/PagedOIDTable.h"
#include "platform/CArchive.h"

#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Stored identifier -> identifier now (reading): an entry per object of a
// document. A file's identifiers run close together and a reference mostly
// names an object read shortly before, so entries are kept in blocks of
// consecutive identifiers: the hash table finds the block, small enough to stay
// in the cache, and neighbours share a cache line. Scattered identifiers from a
// damaged file cost a block each, a few dozen bytes.
class StoredOIDMap {
public:
    void Set(uint32_t stored, uint32_t current)
    {
        const uint32_t key = BlockKey(stored);
        const uint32_t* index = m_blockIndex.Find(key);
        if (index == nullptr) {
            m_blockIndex.Set(key, static_cast<uint32_t>(m_blocks.size()));
            m_blocks.emplace_back();
            index = m_blockIndex.Find(key);
        }
        Block& block = m_blocks[*index];
        block.values[stored % blockSize] = current;
        block.present |= static_cast<uint16_t>(1u << (stored % blockSize));
    }

    const uint32_t* Find(uint32_t stored) const
    {
        const uint32_t* index = m_blockIndex.Find(BlockKey(stored));
        if (index == nullptr)
            return nullptr;
        const Block& block = m_blocks[*index];
        if ((block.present & (1u << (stored % blockSize))) == 0)
            return nullptr;
        return &block.values[stored % blockSize];
    }

private:
    static constexpr uint32_t blockSize = 16;
    struct Block {
        uint32_t values[blockSize];
        uint16_t present = 0; // a bit per identifier of the block
    };

    // Never zero, which the hash table keeps for empty slots.
    static uint32_t BlockKey(uint32_t stored) { return stored / blockSize + 1; }

    FlatHashMap<uint32_t, uint32_t> m_blockIndex; // block key -> index in m_blocks
    std::vector<Block> m_blocks;
};

StoredOIDMap& OIDMap()
{
    static StoredOIDMap map;
    return map;
}

// The identifiers written so far, a bit each. Every reference looks one up, and
// a document's objects hold identifiers close together, so pages of bits stay in
// the cache where a hash table's slots would be scattered over megabytes.
using WrittenSet = PagedOIDTable<bool, 1u << 16>;

WrittenSet& Written()
{
    static WrittenSet written;
    return written;
}

} // namespace

bool PropertyStorageObject::MarkWritten(uint32_t oid)
{
    return Written().Insert(oid, true);
}

void PropertyStorageObject::AddOIDMapEntry(uint32_t stored, uint32_t current)
{
    OIDMap().Set(stored, current);
}

bool PropertyStorageObject::FindOIDMapEntry(uint32_t stored, uint32_t& current)
{
    const uint32_t* found = OIDMap().Find(stored);
    if (found == nullptr)
        return false;
    current = *found;
    return true;
}

void PropertyStorageObject::DeleteOIDMap()
{
    OIDMap() = {};
    Written() = {};
}

void PropertyStorageObject::WriteReference(CArchive& ar, Base* object)
{
    if (object == nullptr) {
        ar << static_cast<uint8_t>(1);
        return;
    }
    ar << static_cast<uint8_t>(0);
    const uint32_t oid = object->GetOID();
    if (!MarkWritten(oid)) {
        CompressionInteger::Write(oid, ar);
        return;
    }
    CompressionInteger::Write(0u, ar);
    // The nested record makes its own dictionary current; the caller's continues after it.
    const unsigned hierarchy = CompressionObject::GetClassHierarchy();
    const int property = CompressionObject::GetPropertyIndex();
    object->WriteRecord(ar);
    CompressionObject::SetClassHierarchy(hierarchy);
    CompressionObject::SetPropertyIndex(property);
}

bool PropertyStorageObject::ReadReference(CArchive& ar, Base*& object)
{
    object = nullptr;
    uint8_t isNull = 0;
    ar >> isNull;
    if (isNull != 0)
        return false;
    const uint32_t stored = CompressionInteger::ReadUnsignedInteger(ar);
    if (stored == 0)
        return true;
    uint32_t current = 0;
    if (FindOIDMapEntry(stored, current))
        object = Base::GetObject(current);
    return false;
}

void PropertyStorageObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WritePropertyType(ObjectStorage, ar);
        WriteReference(ar, m_data);
    } else if (ReadReference(ar, m_data)) {
        ar.ThrowArchiveException(CArchiveException::badIndex);
    }
}

} // namespace Orlun_MolecularDataModel
