#pragma once
// Called once at program start (and by test mains), after AttachDataModelDLL,
// so that the chemistry library is loaded before any of its classes is used.

namespace Orlun_MolecularDataModel {

void AttachChemistryDLL();

} // namespace Orlun_MolecularDataModel
