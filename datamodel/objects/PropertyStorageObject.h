#pragma once
// An object value (tag 0): a reference to another model object, not owned. The
// first reference to an object in an archive carries the object's full record;
// later ones give only its identifier. While writing, a set records the identifiers
// already written; while reading, the identifier map records which object was
// created for each stored identifier.

#include "datamodel/objects/Storage.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class PropertyStorageObject : public Storage {
public:
    explicit PropertyStorageObject(Base* data = nullptr) : m_data(data) {}

    StorageType GetStorageType() const override { return ObjectStorage; }
    // Loading reads a reference to an object read before; the record of a new
    // object is read by Base::ReadProperties, which keeps nested records on a stack
    // of its own, so here it fails the read.
    void Serialize(CArchive& ar) override;

    Base* GetData() const { return m_data; }
    void SetData(Base* data) { m_data = data; }

    // Writes one reference: null, the identifier of an object already written, or
    // 0 and the object's full record.
    static void WriteReference(CArchive& ar, Base* object);
    // Reads one reference. Returns true when the record of a new object follows
    // (object is then null); otherwise object is the one referred to, or null for
    // null and for an identifier that names no object read so far.
    static bool ReadReference(CArchive& ar, Base*& object);

    // Writing: marks an object written; false when it was written before.
    static bool MarkWritten(uint32_t oid);

    static void AddOIDMapEntry(uint32_t stored, uint32_t current);
    // False when the stored identifier is not in the map.
    static bool FindOIDMapEntry(uint32_t stored, uint32_t& current);
    static void DeleteOIDMap();

private:
    Base* m_data;
};

} // namespace Orlun_MolecularDataModel
