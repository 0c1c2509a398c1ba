/*
 * Writes and reads a pair of object references in a fixed order, first then second, in
 * PropertyStorageObject's reference format.
 */
#include "datamodel/objects/PropertyStoragePair.h"

#include "datamodel/objects/PropertyStorageObject.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void PropertyStoragePair::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WritePropertyType(PairStorage, ar);
        PropertyStorageObject::WriteReference(ar, m_data[0]);
        PropertyStorageObject::WriteReference(ar, m_data[1]);
        return;
    }
    // A reference that announces a new object's record cannot be read here, so it fails the load
    // with badIndex.
    for (Base*& data : m_data)
        if (PropertyStorageObject::ReadReference(ar, data))
            ar.ThrowArchiveException(CArchiveException::badIndex);
}

} // namespace Orlun_MolecularDataModel
