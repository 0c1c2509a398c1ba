/*
 * Saves a document stream into a transacted sub-storage. The constructor opens the named
 * sub-storage or else creates it. Save creates the stream "Contents", lets the subclass's SaveData
 * write through a storing archive, closes the archive and then the stream, and commits the
 * sub-storage only when SaveData answered true. A caught CException or bad_alloc aborts the stream
 * and commits nothing.
 */
#include "import/formats/OutputDataStream.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/storage/COleStreamFile.h"
#include "platform/storage/IStorage.h"

#include <new>

namespace Orlun_MolecularDataModel {

OutputDataStream::OutputDataStream(IStorage* storage, const std::string& name)
{
    // Opening comes first, so an existing sub-storage is reused; creating one is only the
    // fallback.
    m_storage = OpenStorage(storage, name);
    if (m_storage == nullptr)
        m_storage = CreateStorage(storage, name);
}

OutputDataStream::~OutputDataStream()
{
    if (m_storage != nullptr)
        m_storage->Release();
}

// The pure virtual's own body: a subclass that calls it gets false, and Save then commits nothing.
bool OutputDataStream::SaveData(CArchive&)
{
    return false;
}

bool OutputDataStream::Save()
{
    COleStreamFile stream;
    if (m_storage == nullptr || !CreateStream("Contents", stream))
        return false;
    try {
        bool saved = false;
        {
            // The archive is closed and destroyed in its own scope before the stream beneath it
            // closes.
            CArchive ar(&stream, CArchive::store, 4096);
            saved = SaveData(ar);
            ar.Close();
        }
        stream.Close();
        // A failed save is never committed: the old contents stay.
        return saved && Commit(STGC_ONLYIFCURRENT);
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    // Reached only after a caught exception; nothing is committed, so the transacted sub-storage
    // keeps its last committed contents.
    stream.Abort();
    return false;
}

bool OutputDataStream::Commit(unsigned flags)
{
    return m_storage != nullptr && m_storage->Commit(flags);
}

IStorage* OutputDataStream::OpenStorage(IStorage* storage, const std::string& name)
{
    if (storage == nullptr)
        return nullptr;
    return storage->OpenStorage(name.substr(0, IStorage::maxNameLength),
                                STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED);
}

IStorage* OutputDataStream::CreateStorage(IStorage* storage, const std::string& name)
{
    if (storage == nullptr)
        return nullptr;
    return storage->CreateStorage(name.substr(0, IStorage::maxNameLength),
                                  STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED);
}

// STGM_CREATE replaces any existing "Contents" stream.
bool OutputDataStream::CreateStream(const std::string& name, COleStreamFile& stream)
{
    return stream.CreateStream(m_storage, name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
}

} // namespace Orlun_MolecularDataModel
