/*
 * Reads the input as type "qrt" through a registry holding only that importer, into a document
 * that already holds a molecule.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/objects/ChemDoc.h"
#include "import/formats/ImportQRT.h"

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadQrtFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    ReadThroughRegistry(new ImportQRT, "qrt", doc, data, size);
}

} // namespace ZylFuzz
