/*
 * Reads one input through the registry with a Brisel importer for "qrf", ignoring whether the read
 * succeeds.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/objects/ChemDoc.h"
#include "import/formats/ImportBrisel.h"

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadBriselFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    ReadThroughRegistry(new ImportBrisel, "qrf", doc, data, size);
}

} // namespace ZylFuzz
