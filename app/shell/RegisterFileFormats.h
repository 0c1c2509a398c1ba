#pragma once
// The file formats of the program: one handler of each format it reads and
// one of each it writes, registered with its registry at start-up. The order
// is fixed (the registry asks the last registered first); the formats not
// built yet join in their places as they come.

namespace Orlun_MolecularDataModel {
class MoleculeIO;
}

// Registers new handlers with io, which owns them from then on.
void RegisterFileFormats(Orlun_MolecularDataModel::MoleculeIO& io);
