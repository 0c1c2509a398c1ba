#pragma once
// A byte block (tag 2): int32 length, then the bytes. It holds an embedded
// archive, into which a level serialises a value of its own (colours, positions,
// property tables); the embedded archive is written with object schema 8 and read
// with the object schema of the archive around it.

#include "datamodel/objects/Storage.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orlun_MolecularDataModel {

class PropertyStorageArchive : public Storage {
public:
    PropertyStorageArchive() = default;

    StorageType GetStorageType() const override { return ArchiveStorage; }
    void Serialize(CArchive& ar) override;

    const uint8_t* GetData() const { return m_data.data(); }
    int32_t GetLength() const { return static_cast<int32_t>(m_data.size()); }
    void SetData(std::vector<uint8_t> data) { m_data = std::move(data); }

    // Makes the block what write stores into a fresh embedded archive.
    void WriteEmbeddedArchive(const std::function<void(CArchive&)>& write);
    // Lets read load from the block through an archive with outer's object schema.
    // Reading past the block fails with CArchiveException, naming outer's file.
    void ReadEmbeddedArchive(const CArchive& outer, const std::function<void(CArchive&)>& read) const;

private:
    std::vector<uint8_t> m_data;
};

} // namespace Orlun_MolecularDataModel
