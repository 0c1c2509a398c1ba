/*
 * Copies the import options between this record and the library-wide one kept by the Importer
 * statics.
 */
#include "import/formats/ImportOptions.h"

#include "import/formats/Importer.h"

namespace Orlun_MolecularDataModel {

void ImportOptions::SetupOptions()
{
    Importer::GetOptions(*this);
}

void ImportOptions::UpdateOptions() const
{
    Importer::SetOptions(*this);
}

} // namespace Orlun_MolecularDataModel
