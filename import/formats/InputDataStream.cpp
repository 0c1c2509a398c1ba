/*
 * Holds one compound-file storage: either the one it is given, with an added reference, or a named
 * sub-storage of it opened for exclusive reading. The reference is released on destruction. Load
 * opens the held storage's "CONTENTS" stream, wraps it in a 4096-byte loading archive and hands it
 * to the derived LoadData. A CException or std::bad_alloc during reading aborts the stream and
 * answers false.
 */
#include "import/formats/InputDataStream.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/storage/COleStreamFile.h"
#include "platform/storage/IStorage.h"

#include <new>

namespace Orlun_MolecularDataModel {

InputDataStream::InputDataStream(IStorage* storage) : m_storage(storage)
{
    if (m_storage != nullptr)
        m_storage->AddRef();
}

// The sub-storage is opened here, so this object owns its reference; a null result leaves nothing
// held, and Load then answers false.
InputDataStream::InputDataStream(IStorage* storage, const std::string& name) : m_storage(OpenStorage(storage, name))
{
}

InputDataStream::~InputDataStream()
{
    CloseStorage(m_storage);
}

bool InputDataStream::LoadData(CArchive&)
{
    return false;
}

bool InputDataStream::Load()
{
    COleStreamFile stream;
    if (m_storage == nullptr || !OpenStream("CONTENTS", stream))
        return false;
    try {
        CArchive ar(&stream, CArchive::load, 4096);
        const bool loaded = LoadData(ar);
        ar.Close();
        stream.Close();
        return loaded;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    // Abort is reached only after a caught exception; it closes the stream without throwing.
    stream.Abort();
    return false;
}

IStorage* InputDataStream::OpenRootStorage(const std::string& path, unsigned mode)
{
    if (path.empty() || !StgIsStorageFile(path))
        return nullptr;
    return StgOpenStorage(path, mode);
}

void InputDataStream::CloseStorage(IStorage* storage)
{
    if (storage != nullptr)
        storage->Release();
}

IStorage* InputDataStream::OpenStorage(IStorage* storage, const std::string& name)
{
    if (storage == nullptr)
        return nullptr;
    // The name is first cut to the storage layer's length limit, so a longer name finds the
    // sub-storage named by its prefix.
    return storage->OpenStorage(name.substr(0, IStorage::maxNameLength), STGM_READ | STGM_SHARE_EXCLUSIVE);
}

bool InputDataStream::OpenStream(const std::string& name, COleStreamFile& stream)
{
    return stream.OpenStream(m_storage, name, STGM_READ | STGM_SHARE_EXCLUSIVE);
}

} // namespace Orlun_MolecularDataModel
