/*
 * Reads fuzz bytes through the registry as a Quendra file, with bit 0 of the first byte choosing
 * the query variant (extension chm) or the compound one (cpd). Anything that reads and then
 * exports must import again from the exported text. For compounds, the read-back must also keep
 * the same atom count.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQuendra.h"
#include "import/formats/ImportQuendraChm.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <memory>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadPharmacophoreFile(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const bool query = (data[0] & 1) != 0;
    // make returns a new handler on each call: one goes to the registry read, and a second, owned
    // by handler, writes and reads back.
    const auto make = [query]() -> ImportQuendra* {
        return query ? new ImportQuendraChm : new ImportQuendra;
    };
    ChemDoc doc;
    // The selector byte is skipped, so the file proper starts at data + 1.
    if (!ReadThroughRegistry(make(), query ? "chm" : "cpd", doc, data + 1, size - 1))
        return;
    // What was read and can be written reads back.
    std::unique_ptr<ImportQuendra> handler(make());
    CMemFile written;
    bool exported = false;
    {
        // The store archive ends with its block, before Detach takes the bytes.
        CArchive ar(&written, CArchive::store);
        exported = handler->Export(ar, doc.GetTreeRoot());
    }
    if (!exported)
        return;
    const std::vector<uint8_t> bytes = written.Detach();
    CMemFile text(bytes.data(), bytes.size());
    CArchive ar(&text, CArchive::load);
    TreeRoot again;
    Require(handler->Import(ar, &again), "a written file does not read back");
    // Only compound files get the atom check; query files need only read back.
    if (!query)
        Require(again.GetNumDescendents(Atom::classType) == doc.GetTreeRoot()->GetNumDescendents(Atom::classType),
                "a written compound reads back with other atoms");
}

} // namespace ZylFuzz
