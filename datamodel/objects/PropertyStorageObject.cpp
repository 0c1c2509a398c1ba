#include "datamodel/objects/PropertyStorageObject.h"

#include "datamodel/objects/Base.h"
#include "datamodel/objects/CompressionInteger.h"
#include "datamodel/objects/CompressionObject.h"
#include "datamodel/objects/FlatHashMap.h"
#include "platform/CArchive.h"


namespace Orlun_MolecularDataModel {

namespace {

// Stored identifier -> identifier now (reading), or written -> itself
// (writing): an entry per object of a document.
FlatHashMap<uint32_t, uint32_t>& OIDMap()
{
    static FlatHashMap<uint32_t, uint32_t> map;
    return map;
}

} // namespace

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
}

void PropertyStorageObject::WriteReference(CArchive& ar, Base* object)
{
    if (object == nullptr) {
        ar << static_cast<uint8_t>(1);
        return;
    }
    ar << static_cast<uint8_t>(0);
    const uint32_t oid = object->GetOID();
    uint32_t written = 0;
    if (FindOIDMapEntry(oid, written)) {
        CompressionInteger::Write(oid, ar);
        return;
    }
    CompressionInteger::Write(0u, ar);
    AddOIDMapEntry(oid, oid);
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
