/*
 * Builds the grouping node: empty, under a parent through Object, or as a copy of its Object part.
 */
#include "datamodel/molecule/Assembly.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Assembly, Object)

Assembly::Assembly() = default;

Assembly::Assembly(Object* parent) : Object(parent) {}

Assembly::Assembly(const Assembly& other) = default;

} // namespace Orlun_MolecularDataModel
