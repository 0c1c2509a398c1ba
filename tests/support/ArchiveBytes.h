#pragma once
// Test support: the bytes that a storing archive over a memory file writes,
// and a loading archive run over given bytes.

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ArchiveBytes {

using Bytes = std::vector<uint8_t>;

// What write stores with the archive at the given object schema.
inline Bytes Store(const std::function<void(CArchive&)>& write, uint32_t schema = CArchive::schemaUnset)
{
    CMemFile file;
    {
        // The archive flushes as it goes out of scope.
        CArchive ar(&file, CArchive::store);
        ar.SetObjectSchema(schema);
        write(ar);
    }
    return file.Detach();
}

// Runs read on a loading archive over bytes at the given object schema;
// returns the bytes it left unread.
inline uint64_t Load(const Bytes& bytes, const std::function<void(CArchive&)>& read,
                     uint32_t schema = CArchive::schemaUnset)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(schema);
    read(ar);
    return ar.GetBytesLeft();
}

} // namespace ArchiveBytes
