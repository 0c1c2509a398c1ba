/*
 * Two registry reads of coordinate files: an XYZ read that succeeds is exported to memory and
 * imported again into a bare tree root, which must hold as many Atom3d objects; a MOL2 read is not
 * checked.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportTripos.h"
#include "import/formats/ImportXYZ.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadXyzFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    if (!ReadThroughRegistry(new ImportXYZ, "xyz", doc, data, size))
        return;
    // What was read writes and reads back with the same atoms.
    ImportXYZ handler;
    CMemFile written;
    {
        // The storing archive lives only in this block, so its writing is over before the buffer
        // is detached below.
        CArchive ar(&written, CArchive::store);
        handler.Export(ar, doc.GetTreeRoot());
    }
    const std::vector<uint8_t> bytes = written.Detach();
    CMemFile text(bytes.data(), bytes.size());
    CArchive ar(&text, CArchive::load);
    TreeRoot again;
    // The re-read goes through the handler directly, not through the registry.
    Require(handler.Import(ar, &again), "a written file does not read back");
    Require(again.GetNumDescendents(Atom3d::classType) == doc.GetTreeRoot()->GetNumDescendents(Atom3d::classType),
            "a written file reads back with other atoms");
}

void ReadMol2File(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    // Only crashes, sanitizer reports and the runner's object count can catch a MOL2 fault.
    ReadThroughRegistry(new ImportTripos, "mol2", doc, data, size);
}

} // namespace ZylFuzz
