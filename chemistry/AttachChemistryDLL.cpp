#include "chemistry/AttachChemistryDLL.h"

namespace Orlun_MolecularDataModel {

// The library's static initialisation stands in for a load-time entry point;
// a call here only ties the program to the library, so that the linker keeps it.
void AttachChemistryDLL() {}

} // namespace Orlun_MolecularDataModel
