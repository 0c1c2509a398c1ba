/*
 * Stores a byte block as the tag, an int32 length and the raw bytes. It can also fill that block
 * from an embedded archive or read one back out of it: WriteEmbeddedArchive runs a caller's writer
 * against an in-memory archive and keeps the bytes, and ReadEmbeddedArchive runs a reader over the
 * held bytes.
 */
#include "datamodel/objects/PropertyStorageArchive.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

namespace Orlun_MolecularDataModel {

namespace {

// The object schema of everything this build writes.
constexpr uint32_t writtenObjectSchema = 8;
constexpr unsigned growBytes = 1024;

} // namespace

void PropertyStorageArchive::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WritePropertyType(ArchiveStorage, ar);
        ar << GetLength();
        if (!m_data.empty())
            ar.Write(m_data.data(), static_cast<unsigned>(m_data.size()));
        return;
    }
    // Loading starts at the length; no tag is read here.
    int32_t length = 0;
    ar >> length;
    if (length < 0)
        ar.ThrowArchiveException(CArchiveException::genericException);
    // The length is checked against the bytes left before the vector is sized, so a damaged length
    // cannot size the buffer first.
    ar.EnsureBytesLeft(static_cast<uint64_t>(length));
    // A storage may be read into again and again: its room is reused.
    m_data.resize(static_cast<size_t>(length));
    ar.ReadExact(m_data.data(), m_data.size());
}

void PropertyStorageArchive::WriteEmbeddedArchive(const std::function<void(CArchive&)>& write)
{
    CMemFile file(growBytes);
    {
        CArchive inner(&file, CArchive::store);
        inner.SetObjectSchema(writtenObjectSchema);
        write(inner);
        // Close comes before Detach so that the inner archive's buffered output is in the file
        // when its bytes are taken.
        inner.Close();
    }
    m_data = file.Detach();
}

void PropertyStorageArchive::ReadEmbeddedArchive(const CArchive& outer,
                                                 const std::function<void(CArchive&)>& read) const
{
    CArchive inner(std::span<const unsigned char>(m_data), outer);
    read(inner);
}

} // namespace Orlun_MolecularDataModel
