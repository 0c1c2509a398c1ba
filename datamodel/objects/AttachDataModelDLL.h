#pragma once
// Called once at program start (and by test mains), after AttachCoreDLL, so that
// the data-model library is loaded and every model class registered before any
// program code runs.

namespace Orlun_MolecularDataModel {

void AttachDataModelDLL();

} // namespace Orlun_MolecularDataModel
