#pragma once
// The byte blocks of the graphic objects' keyed form: a primitive, grid or
// matrix in its own serial form inside an embedded archive.

#include "datamodel/objects/PropertyStorageArchive.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel::PrimitiveBlock {

// The value's Serialize, stored into a fresh block.
template <typename Value>
PropertyStorageArchive Write(Value value)
{
    PropertyStorageArchive block;
    block.WriteEmbeddedArchive([&](CArchive& inner) { value.Serialize(inner); });
    return block;
}

// Reads the block of the outer archive ar into a copy of value and takes it
// only when the whole read succeeds; a damaged block throws CArchiveException
// and leaves value as it was.
template <typename Value>
void Read(const CArchive& ar, const PropertyStorageArchive& block, Value& value)
{
    Value read(value);
    block.ReadEmbeddedArchive(ar, [&](CArchive& inner) { read.Serialize(inner); });
    value = read;
}

} // namespace Orlun_MolecularDataModel::PrimitiveBlock
