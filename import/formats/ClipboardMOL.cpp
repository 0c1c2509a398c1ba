/*
 * Converts between molfile text and length-prefixed records. Export has ImportMOL write into a
 * memory file, rereads it line by line through CTextArchiveParser and splits each line into
 * records. Import gathers the archive's bytes, rebuilds the text with Unpack and reads it with
 * ImportMOL.
 */
#include "import/formats/ClipboardMOL.h"

#include "import/formats/CTextArchiveParser.h"
#include "import/formats/ImportMOL.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <algorithm>
#include <cstddef>

namespace Orlun_MolecularDataModel {

namespace {

// Lines are written in records of at most this many characters; a record
// this long is continued by the next one (a line of just that length is
// followed by an empty record).
constexpr size_t continuedRecordLength = 127;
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
        for (size_t at = 0;;) {
            // A 300-character line gives records of 127, 127 and 46; a 254-character one ends with
            // an empty record; an empty line is one zero-length record.
            const size_t length = std::min(line.size() - at, continuedRecordLength);
            ar << static_cast<unsigned char>(length);
            ar.Write(line.data() + at, static_cast<unsigned>(length));
            at += length;
            if (length < continuedRecordLength)
                break;
        }
    }
    ar.Flush();
    return true;
}

std::string ClipboardMOL::Unpack(const std::string& packed)
{
    std::string text;
    bool lineOpen = false;
    for (size_t at = 0; at < packed.size();) {
        const size_t length = static_cast<unsigned char>(packed[at++]);
        // A record cut short ends the text, dropping its bytes.
        if (packed.size() - at < length)
            break;
        text.append(packed, at, length);
        at += length;
        lineOpen = length == continuedRecordLength;
        if (!lineOpen)
            text += '\n';
    }
    // Closes a line whose last record was full and had no follower.
    if (lineOpen)
        text += '\n';
    return text;
}

bool ClipboardMOL::Import(CArchive& ar, Object* parent)
{
    std::string packed;
    char chunk[4096];
    for (unsigned read = 0; (read = ar.Read(chunk, sizeof chunk)) > 0;)
        packed.append(chunk, read);
    const std::string text = Unpack(packed);
    // text is declared first, so it outlives the memory file and archive reading it.
    CMemFile file(text.data(), text.size());
    CArchive load(&file, CArchive::load);
    ImportMOL reader;
    const bool read = reader.Import(load, parent);
    SetErrorMessage(reader.GetErrorMessage());
    return read;
}

} // namespace Orlun_MolecularDataModel
