#include "import/formats/ClipboardMOL.h"

#include "import/formats/CTextArchiveParser.h"
#include "import/formats/ImportMOL.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <algorithm>
#include <cstddef>

namespace Orlun_MolecularDataModel {

namespace {

// The most characters one length byte can count.
constexpr size_t maxRecordLength = 255;
constexpr unsigned memoryGrowth = 1024;

} // namespace

bool ClipboardMOL::Export(CArchive& ar, Object* root)
{
    CMemFile text(memoryGrowth);
    ImportMOL writer;
    {
        CArchive store(&text, CArchive::store);
        const bool written = writer.Export(store, root);
        SetErrorMessage(writer.GetErrorMessage());
        if (!written)
            return false;
        store.Flush();
    }
    text.Seek(0, CFile::begin);
    CArchive load(&text, CArchive::load);
    CTextArchiveParser parser(load);
    std::string line;
    while (parser.ReadString(line)) {
        const size_t length = std::min(line.size(), maxRecordLength);
        ar << static_cast<unsigned char>(length);
        ar.Write(line.data(), static_cast<unsigned>(length));
    }
    ar.Flush();
    return true;
}

bool ClipboardMOL::Import(CArchive& ar, Object* parent)
{
    CMemFile text(memoryGrowth);
    {
        CArchive store(&text, CArchive::store);
        unsigned char length = 0;
        char record[maxRecordLength];
        while (ar.Read(&length, 1) == 1 && ar.Read(record, length) == length) {
            store.Write(record, length);
            store << '\n';
        }
        store.Flush();
    }
    text.Seek(0, CFile::begin);
    CArchive load(&text, CArchive::load);
    ImportMOL reader;
    const bool read = reader.Import(load, parent);
    SetErrorMessage(reader.GetErrorMessage());
    return read;
}

} // namespace Orlun_MolecularDataModel
