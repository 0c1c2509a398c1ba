/*
 * Feeds the same bytes to the native document reader in two ways: as a compound storage if they
 * open as one, and as a flat archive once the handler's Test accepts them. A successful read must
 * survive a flat write followed by a Serialize read with the same descendant count. A failed read
 * must leave the document with its original, empty root. Test must report rejection by returning
 * false rather than by throwing.
 */
#include "fuzz/FuzzTargets.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQRV.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"
#include "platform/storage/IStorage.h"
#include "tests/support/ArchiveBytes.h"

#include <vector>

namespace ZylFuzz {

using Orlun_MolecularDataModel::ChemDoc;
using Orlun_MolecularDataModel::ImportQRV;

namespace {

// Compares against the root pointer taken before the read, so swapping in a new root counts as a
// change, as does adding children.
void RequireUntouched(const ChemDoc& doc, const void* emptyRoot)
{
    Require(doc.GetTreeRoot() == emptyRoot && doc.GetTreeRoot()->GetNumChildren() == 0,
            "a failed read changed the document");
}

// What was read is written flat and reads back with as many objects.
void RequireReadsBack(ChemDoc& doc)
{
    // Writes through ImportQRV's exporter but reads back through ChemDoc::Serialize, so the two
    // must agree on the flat layout.
    const std::vector<uint8_t> flat = ArchiveBytes::Store([&](CArchive& ar) { ImportQRV().ExportChemDoc(ar, doc); });
    ChemDoc again;
    CMemFile file(flat.data(), flat.size());
    CArchive ar(&file, CArchive::load);
    again.Serialize(ar);
    Require(again.GetTreeRoot()->GetNumDescendents() == doc.GetTreeRoot()->GetNumDescendents(),
            "a document read back with other objects");
}

} // namespace

void ReadNativeDocument(const uint8_t* data, size_t size)
{
    // As a compound file.
    if (IStorage* root = StgOpenStorageOnBytes(std::vector<uint8_t>(data, data + size))) {
        ChemDoc doc;
        const void* emptyRoot = doc.GetTreeRoot();
        if (ImportQRV::ImportStream(root, doc))
            RequireReadsBack(doc);
        else
            RequireUntouched(doc, emptyRoot);
        root->Release();
    }

    // As a flat archive, the way the registry reads one without a file.
    ImportQRV handler;
    CMemFile file(data, size);
    ChemDoc doc;
    const void* emptyRoot = doc.GetTreeRoot();
    try {
        // Test gets its own archive, and the file is rewound afterwards because Test may have
        // consumed bytes.
        CArchive test(&file, CArchive::load);
        if (!handler.Test(test))
            return;
    } catch (const CException&) {
        Require(false, "Test let an exception out");
    }
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        handler.ImportChemDoc(ar, doc);
    } catch (const CArchiveException&) { // CSchemaException among them
        RequireUntouched(doc, emptyRoot);
        return;
    }
    RequireReadsBack(doc);
}

} // namespace ZylFuzz
