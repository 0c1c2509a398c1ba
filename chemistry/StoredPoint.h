#pragma once
// A point under a key of the keyed form: a nested archive holding the point,
// written with object schema 8 (three floats).

#include "core/Point3d.h"
#include "datamodel/objects/PropertyStorageArchive.h"

#include <string>

namespace Orlun_MolecularDataModel {

inline void WriteStoredPoint(CArchive& ar, int& index, const std::string& key, Point3d point)
{
    PropertyStorageArchive block;
    block.WriteEmbeddedArchive([&point](CArchive& inner) { point.Serialize(inner); });
    Storage::WriteProperty(ar, index, key, block);
}

// A block shorter than a point fails the read (CArchiveException).
inline Point3d ReadStoredPoint(const CArchive& ar, const Storage& storage)
{
    Point3d point;
    storage.GetArchive().ReadEmbeddedArchive(ar, [&point](CArchive& inner) { point.Serialize(inner); });
    return point;
}

} // namespace Orlun_MolecularDataModel
