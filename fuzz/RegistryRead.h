#pragma once
// Reading a fuzz input the way the program opens a file: through the format
// registry, into a document that holds a molecule already.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class ChemDoc;
class Importer;
} // namespace Orlun_MolecularDataModel

namespace ZylFuzz {

// Reads the input through a registry holding only handler (which it takes
// over) as a file of the type: a failed read must say why and leave the
// document as it was. Answers whether the read succeeded.
bool ReadThroughRegistry(Orlun_MolecularDataModel::Importer* handler, const std::string& type,
                         Orlun_MolecularDataModel::ChemDoc& doc, const uint8_t* data, size_t size);

} // namespace ZylFuzz
