#pragma once
// Called once at program start (and by test mains) so that the core library
// is loaded, and its static objects built, before any other library's.

namespace Orlun_MolecularDataModel {

void AttachCoreDLL();

} // namespace Orlun_MolecularDataModel
