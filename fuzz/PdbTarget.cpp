/*
 * Reads fuzz bytes as a PDB file, with the first byte switching eight reader options on or off,
 * one per bit. A failed read must leave the document empty and set an error message, and a
 * successful one must yield at least one atom. The document is then exported. If the export
 * succeeded, the text must read back to the same atom count through a reader with default options.
 */
#include "fuzz/FuzzTargets.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// Wraps the bytes in a memory file and load archive that live only for this call, and imports
// under the document's root.
bool Import(ImportPDB& handler, ChemDoc& doc, const void* data, size_t size)
{
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    return handler.Import(ar, doc.GetTreeRoot());
}

} // namespace

void ReadPdbFile(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    // For example, options 5 (bits 1 and 4) turns on alternate locations and SITE collection and
    // leaves the rest off.
    const uint8_t options = data[0];
    ImportPDB handler;
    handler.SetReadAltLocations((options & 1) != 0);
    handler.SetReadSeqresRecords((options & 2) != 0);
    handler.SetCollectSITEs((options & 4) != 0);
    handler.SetCollectHETATMs((options & 8) != 0);
    handler.SetCollectSSBONDs((options & 16) != 0);
    handler.SetCollectCISPEPs((options & 32) != 0);
    handler.SetCollectSLTBRGs((options & 64) != 0);
    handler.SetCollectHYDBNDs((options & 128) != 0);

    ChemDoc doc;
    // The options byte is skipped, so the file proper starts at data + 1.
    if (!Import(handler, doc, data + 1, size - 1)) {
        Require(doc.GetTreeRoot()->GetNumChildren() == 0, "a failed read changed the document");
        Require(!handler.GetErrorMessage().empty(), "a failed read gave no message");
        return;
    }
    const int atoms = doc.GetTreeRoot()->GetNumDescendents(Atom3d::classType);
    Require(atoms > 0, "a read succeeded without atoms");

    // What the writer writes, the reader reads back with as many atoms.
    CMemFile out;
    bool written = false;
    {
        // The store archive ends with its block, before Detach takes the written bytes.
        CArchive ar(&out, CArchive::store);
        written = handler.Export(ar, doc.GetTreeRoot());
    }
    const std::vector<uint8_t> text = out.Detach();
    // A failed export must leave the buffer empty; a successful one goes on to the read-back even
    // if empty.
    Require(written || text.empty(), "a failed write wrote something");
    if (!written)
        return;
    ChemDoc again;
    // A fresh reader with default options reads the text, so the first read's option bits do not
    // apply to the second read.
    ImportPDB reader;
    Require(Import(reader, again, text.data(), text.size()), "a written file does not read back");
    Require(again.GetTreeRoot()->GetNumDescendents(Atom3d::classType) == atoms,
            "a written file reads back with other atoms");
}

} // namespace ZylFuzz
