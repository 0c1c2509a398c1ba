#include "datamodel/objects/AttachDataModelDLL.h"

namespace Orlun_MolecularDataModel {

// The classes register in the library's static initialisation; a call here only
// ties the program to the library, so that the linker keeps it.
void AttachDataModelDLL() {}

} // namespace Orlun_MolecularDataModel
