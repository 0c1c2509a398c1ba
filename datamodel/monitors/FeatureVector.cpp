/*
 * Helpers the vector features share for placing, drawing and storing their tail and head points.
 * PlaceFixed and FollowFree are the two modes a feature switches between, depending on whether its
 * anchor is present. The Length helpers and the keyed position blocks give every vector feature
 * the same property text and stored form.
 */
#include "datamodel/monitors/FeatureVector.h"

#include "core/DisplayList3D.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/ObjectProperty.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel::FeatureVector {

namespace {

constexpr double shaftShare = 0.7;
constexpr double shaftRadius = 0.1;
constexpr double coneRadius = 0.2;

} // namespace

void PlaceFixed(PointFeature* point, const Point3d& position)
{
    if (point == nullptr)
        return;
    point->SetMovable(false);
    // The qualified call runs Geometric's SetXYZ whatever PointFeature overrides, so the point is
    // placed even though it was just made immovable.
    point->Geometric::SetXYZ(position);
}

void FollowFree(PointFeature* tailPoint, PointFeature* headPoint, double length, Point3d& tail, Point3d& head)
{
    if (tailPoint != nullptr) {
        tail = tailPoint->GetXYZ();
        tailPoint->SetMovable(true);
    }
    if (headPoint != nullptr) {
        headPoint->SetMovable(true);
        // The head keeps its direction from the tail but takes the feature's length: tail (0,0,0),
        // head (0,0,5) and length 2.4 give head (0,0,2.4). With no tail point, the caller's tail
        // value is used.
        head = tail + ChangeLength(headPoint->GetXYZ() - tail, length);
        headPoint->Geometric::SetXYZ(head);
    }
}

void DrawArrow(DisplayList3D& list, const Point3d& tail, const Point3d& head, const Color& color, uint32_t oid)
{
    // With the tail at the origin and the head at (0,0,1), the neck falls at (0,0,0.7).
    const Point3d neck = tail + shaftShare * (head - tail);
    list.Add(CylinderPrimitive(tail, color, neck, color, shaftRadius, oid));
    list.Add(ConePrimitive(neck, head, color, coneRadius, oid));
}

ObjectProperty LengthProperty(double length)
{
    return ObjectProperty("Length", length, ObjectProperty::Readable | ObjectProperty::Writable,
                          ObjectProperty::PlainProperty);
}

std::string LengthText(double length)
{
    return NumberText::Format("%.3f", length);
}

bool ScanLength(const std::string& text, double& length)
{
    // Succeeds only when exactly one real number is read.
    return ObjectProperty::ScanReals(text, &length, 1) == 1;
}

void WritePosition(CArchive& ar, int& index, const char* key, const Point3d& point)
{
    PropertyStorageArchive stored;
    stored.WriteEmbeddedArchive([&point](CArchive& inner) { inner << point; });
    Storage::WriteProperty(ar, index, key, stored);
}

void ReadPosition(CArchive& ar, const Storage& storage, Point3d& point)
{
    // An empty stored block leaves the point as the caller set it.
    if (storage.GetArchive().GetLength() == 0)
        return;
    storage.GetArchive().ReadEmbeddedArchive(ar, [&point](CArchive& inner) { inner >> point; });
}

} // namespace Orlun_MolecularDataModel::FeatureVector
