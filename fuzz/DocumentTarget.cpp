/*
 * Reads one input as a whole document stream; a refused read must leave the empty document
 * untouched, and an accepted one is drawn into a display list, fitted, checkpointed and restored,
 * saved, and read back into a second document with the same descendant count.
 */
#include "fuzz/FuzzTargets.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"
#include "tests/support/ArchiveBytes.h"

#include <memory>
#include <vector>

namespace ZylFuzz {

using Orlun_MolecularDataModel::ChemDoc;
using Orlun_MolecularDataModel::DisplayList3D;

namespace {

// Reads the stream into doc; false when the read was refused.
bool Load(ChemDoc& doc, const void* data, size_t size)
{
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        doc.Serialize(ar);
        return true;
    } catch (const CArchiveException&) { // CSchemaException among them
        return false;
    }
}

} // namespace

void ReadDocument(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    // The root's address is kept so a refused read can be shown neither to replace the root nor to
    // add children to it.
    const auto* emptyRoot = doc.GetTreeRoot();
    if (!Load(doc, data, size)) {
        Require(doc.GetTreeRoot() == emptyRoot && emptyRoot->GetNumChildren() == 0,
                "a failed read changed the document");
        return;
    }
    DisplayList3D list;
    doc.Display(list, false);
    doc.FitToScreen(false);
    std::unique_ptr<ChemDoc> checkpoint(doc.CreateCheckpoint());
    Require(checkpoint != nullptr, "no checkpoint");
    doc.RestoreCheckpoint(checkpoint.get());
    const std::vector<uint8_t> saved = ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });

    // What the program saved, it reads back whole.
    ChemDoc again;
    Require(Load(again, saved.data(), saved.size()), "a saved document does not read back");
    Require(again.GetTreeRoot()->GetNumDescendents() == doc.GetTreeRoot()->GetNumDescendents(),
            "a saved document reads back with other objects");
}

} // namespace ZylFuzz
