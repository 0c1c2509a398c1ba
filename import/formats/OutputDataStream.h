#pragma once
// Writes a document's stream into a sub-storage of a compound file: SaveData
// fills the stream "Contents" through a storing archive, and the sub-storage is
// committed only when SaveData succeeded, so that a failed save never stands
// in for the document. Committing the root is the caller's business.

#include <string>

class CArchive;
class COleStreamFile;
class IStorage;

namespace Orlun_MolecularDataModel {

class OutputDataStream {
public:
    // Holds the sub-storage name of storage (its first 31 characters), opened
    // for writing or else created; nothing when neither works.
    OutputDataStream(IStorage* storage, const std::string& name);
    virtual ~OutputDataStream();

    // SaveData's answer; false when nothing is held, the stream cannot be
    // created, or the writing throws.
    bool Save();

protected:
    // Answers false.
    virtual bool SaveData(CArchive& ar) = 0;

    bool Commit(unsigned flags);
    static IStorage* OpenStorage(IStorage* storage, const std::string& name);
    static IStorage* CreateStorage(IStorage* storage, const std::string& name);
    bool CreateStream(const std::string& name, COleStreamFile& stream);

private:
    OutputDataStream(const OutputDataStream&) = delete;
    OutputDataStream& operator=(const OutputDataStream&) = delete;

    IStorage* m_storage = nullptr;
};

} // namespace Orlun_MolecularDataModel
