#pragma once
// Reads a document's stream out of a compound-file storage: the stream
// "CONTENTS" of the storage held (found in any case) is given to LoadData
// through a loading archive. Every failure of the storage layer, and every
// failure while reading, answers false; nothing is reported in words.

#include <string>

class CArchive;
class COleStreamFile;
class IStorage;

namespace Orlun_MolecularDataModel {

class InputDataStream {
public:
    // Holds storage itself (one more reference) when it is not null.
    explicit InputDataStream(IStorage* storage);
    // Holds the sub-storage name of storage (its first 31 characters), or
    // nothing when there is none.
    InputDataStream(IStorage* storage, const std::string& name);
    virtual ~InputDataStream();

    // LoadData's answer; false when nothing is held, the stream is missing, or
    // the reading throws (a damaged file, memory running out).
    bool Load();

protected:
    // Answers false.
    virtual bool LoadData(CArchive& ar) = 0;

    // The root storage of the file at path; null for an empty path, a file that
    // is no compound file or one that cannot be opened. The caller closes it.
    static IStorage* OpenRootStorage(const std::string& path, unsigned mode);
    static void CloseStorage(IStorage* storage);
    // The sub-storage name of storage for reading, or null.
    static IStorage* OpenStorage(IStorage* storage, const std::string& name);
    bool OpenStream(const std::string& name, COleStreamFile& stream);

private:
    InputDataStream(const InputDataStream&) = delete;
    InputDataStream& operator=(const InputDataStream&) = delete;

    IStorage* m_storage = nullptr;
};

} // namespace Orlun_MolecularDataModel
