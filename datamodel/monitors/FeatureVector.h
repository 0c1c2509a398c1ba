#pragma once
// What the vector features (acceptor, donor, ring-aromatic) share: a tail and
// a head point feature held by identifier, placed by the feature while it is
// attached and pulled back to the feature's length while they are free, drawn
// as an arrow.

#include "core/Color.h"
#include "core/Point3d.h"
#include "datamodel/objects/Object.h"

#include <cstdint>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class DisplayList3D;
class ObjectProperty;
class PointFeature;
class Storage;

namespace FeatureVector {

// The live object of that identifier when it is a T (a file may name any class).
template <typename T>
T* Resolve(uint32_t oid)
{
    Object* object = oid != 0 ? Object::GetObject(oid) : nullptr;
    return object != nullptr && object->IsA(T::classType) ? static_cast<T*>(object) : nullptr;
}

// The object when it is a T, else null.
template <typename T>
T* Keep(Base* object)
{
    return object != nullptr && object->IsA(T::classType) ? static_cast<T*>(object) : nullptr;
}

// An attached point: immovable by the user, placed by the feature.
void PlaceFixed(PointFeature* point, const Point3d& position);
// Free points: the tail read where it is, the head pulled back onto the line
// from the tail through it at length. Missing points are skipped.
void FollowFree(PointFeature* tailPoint, PointFeature* headPoint, double length, Point3d& tail, Point3d& head);

// A cylinder over the first 0.7 of the way, a cone over the rest.
void DrawArrow(DisplayList3D& list, const Point3d& tail, const Point3d& head, const Color& color, uint32_t oid);

// "Length": "%.3f"; set from one finite number.
ObjectProperty LengthProperty(double length);
std::string LengthText(double length);
bool ScanLength(const std::string& text, double& length);

// A position of the keyed form, as a block. An empty block leaves the point unchanged.
void WritePosition(CArchive& ar, int& index, const char* key, const Point3d& point);
void ReadPosition(CArchive& ar, const Storage& storage, Point3d& point);

} // namespace FeatureVector

} // namespace Orlun_MolecularDataModel
