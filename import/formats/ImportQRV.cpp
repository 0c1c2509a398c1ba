/*
 * Reads and writes the native document by letting its own Serialize run inside stream classes: the
 * input and output streams here pass the archive they get in LoadData or SaveData to
 * SerializeDocument. ImportChemDoc tries the compound file at the archive's path first and falls
 * back to reading the archive as a flat stream. ImportStream tries the storage's own stream before
 * its named sub-storage. Test and IsShortFile find the header with ChemDoc::FindAndReadHeader and
 * treat a thrown CException as a plain no.
 */
#include "import/formats/ImportQRV.h"

#include "datamodel/objects/ChemDoc.h"
#include "import/formats/InputDataStream.h"
#include "import/formats/OutputDataStream.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/storage/IStorage.h"

namespace Orlun_MolecularDataModel {

namespace {

using SerializeCallback = void (*)(ChemDoc& doc, CArchive& ar);

void SerializeDocument(ChemDoc& doc, CArchive& ar)
{
    doc.Serialize(ar);
}

// The constructor with a name reads from the sub-storage of that name; the other reads from the
// storage it is given.
class ChemDocInputDataStream : public InputDataStream {
public:
    ChemDocInputDataStream(IStorage* storage, ChemDoc* doc, SerializeCallback callback)
        : InputDataStream(storage), m_doc(doc), m_callback(callback)
    {
    }
    ChemDocInputDataStream(IStorage* storage, const std::string& name, ChemDoc* doc, SerializeCallback callback)
        : InputDataStream(storage, name), m_doc(doc), m_callback(callback)
    {
    }

    using InputDataStream::CloseStorage;
    using InputDataStream::OpenRootStorage;

protected:
    bool LoadData(CArchive& ar) override
    {
        // Without a document or callback, LoadData reports failure instead of calling through
        // null.
        if (m_doc == nullptr || m_callback == nullptr)
            return false;
        m_callback(*m_doc, ar);
        return true;
    }

private:
    ChemDoc* m_doc;
    SerializeCallback m_callback;
};

class ChemDocOutputDataStream : public OutputDataStream {
public:
    ChemDocOutputDataStream(IStorage* storage, const std::string& name, ChemDoc* doc, SerializeCallback callback)
        : OutputDataStream(storage, name), m_doc(doc), m_callback(callback)
    {
    }

protected:
    bool SaveData(CArchive& ar) override
    {
        if (m_doc == nullptr || m_callback == nullptr)
            return false;
        m_callback(*m_doc, ar);
        return true;
    }

private:
    ChemDoc* m_doc;
    SerializeCallback m_callback;
};

} // namespace

void ImportQRV::AppendFileTypeFilter(std::vector<std::string>& types) const
{
    types.push_back("qrv");
    types.push_back("qrl");
}

bool ImportQRV::Test(CArchive& ar)
{
    try {
        // A negative result means no header was found. The version stored after the header must
        // not be newer than ChemDoc::GetVersion, so files from a later build are refused.
        if (ChemDoc::FindAndReadHeader(ar) < 0)
            return false;
        int32_t version = 0;
        ar >> version;
        return version <= ChemDoc::GetVersion();
    } catch (const CException&) {
        return false;
    }
}

bool ImportQRV::ImportChemDoc(CArchive& ar, ChemDoc& doc)
{
    const CFile* file = ar.GetFile();
    // Only an archive backed by a file with a path is tried as a compound file. When that fails,
    // or there is no path, the document is read as a flat stream from the archive itself.
    if (file != nullptr && !file->GetFilePath().empty() && ImportStream(file->GetFilePath(), doc))
        return true;
    doc.Serialize(ar);
    return true;
}

bool ImportQRV::ExportChemDoc(CArchive& ar, ChemDoc& doc)
{
    doc.Serialize(ar);
    return true;
}

std::string ImportQRV::GetStreamName()
{
    return "Molecular Data Model";
}

bool ImportQRV::ImportStream(IStorage* storage, ChemDoc& doc)
{
    if (storage == nullptr)
        return false;
    if (ChemDocInputDataStream(storage, &doc, &SerializeDocument).Load())
        return true;
    return ChemDocInputDataStream(storage, GetStreamName(), &doc, &SerializeDocument).Load();
}

bool ImportQRV::ImportStream(const std::string& path, ChemDoc& doc)
{
    // The root is closed whether or not the import worked, and no one else may write the file
    // while it is open.
    IStorage* root = ChemDocInputDataStream::OpenRootStorage(path, STGM_READ | STGM_SHARE_DENY_WRITE);
    if (root == nullptr)
        return false;
    const bool imported = ImportStream(root, doc);
    ChemDocInputDataStream::CloseStorage(root);
    return imported;
}

bool ImportQRV::ExportStream(IStorage* storage, ChemDoc& doc)
{
    return ChemDocOutputDataStream(storage, GetStreamName(), &doc, &SerializeDocument).Save();
}

bool ImportQRV::IsShortFile(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    try {
        CArchive ar(&file, CArchive::load);
        const int64_t before = ChemDoc::FindAndReadHeader(ar);
        // A header at position 1 marks the flat form, and data with no header at all also counts
        // as short. Any other position, as in a compound file, gives false.
        return before == 1 || before < 0;
    } catch (const CException&) {
        return false;
    }
}

} // namespace Orlun_MolecularDataModel
