#pragma once
// Called once at program start (and by test mains), after AttachDataModelDLL,
// so that the import library is loaded, and its import options built, before
// any handler is made.

namespace Orlun_MolecularDataModel {

void AttachImportDLL();

} // namespace Orlun_MolecularDataModel
