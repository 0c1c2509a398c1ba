#pragma once
// An array of object identifiers (pick IDs): per-vertex IDs of a mesh and
// the results of picking.

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

using OIDArray = std::vector<uint32_t>;

} // namespace Orlun_MolecularDataModel
