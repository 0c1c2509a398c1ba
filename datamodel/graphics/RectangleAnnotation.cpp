/*
 * Holds a rectangle of the overlay as two corner points, on top of DecoratedAnnotation's outline
 * and fill settings. It stores them under one keyed byte block and draws them as a rectangle
 * primitive, with handles while selected. Corners are meant to hold the minima in the first point:
 * SetCorners and NormalDisplay normalise, while loading assigns the stored corners in the order
 * they come. Create reuses a rectangle target or makes a new child, then sets corners and
 * decoration.
 */
#include "datamodel/graphics/RectangleAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/RectanglePrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <utility>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(RectangleAnnotation, DecoratedAnnotation)

namespace {

const char cornersKey[] = "Corners";

} // namespace

// Both corners start at GetXY(), the position the base holds once it is constructed.
RectangleAnnotation::RectangleAnnotation(Object* parent) : DecoratedAnnotation(parent), m_corners{GetXY(), GetXY()}
{
}

void RectangleAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                 Storage* storage)
{
    // One key, Corners, is added to the base's count.
    if (mode == modeCount) {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // Both corners are written as one points block after the base's properties.
        PropertyStorageArchive corners = AnnotationSupport::PointsBlock(m_corners);
        Storage::WriteProperty(ar, index, cornersKey, corners);
    } else if (mode == modeValue && EqualsNoCase(key, cornersKey)) {
        // The read goes into a temporary. When ReadPoints reports success, the first two points
        // replace the corners; otherwise the current corners stay.
        Point2d::Array corners;
        if (AnnotationSupport::ReadPoints(ar, storage->GetArchive(), corners, 2))
            m_corners.assign(corners.begin(), corners.begin() + 2);
    } else {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

void RectangleAnnotation::NormalDisplay(DisplayList3D& list)
{
    // Nothing is drawn while the parent is not shown.
    if (!IsParentShown())
        return;
    // Normalized before drawing so that loaded corners in any order still give a positive size.
    // For example, (5,1) and (2,4) become (2,1) and (5,4), which gives size (3,3) at origin (2,1).
    Normalize();
    const Point2d& low = m_corners[0];
    const Point2d& high = m_corners[1];
    // The primitive takes the size first and the lower corner second; the outline uses the own
    // colour even while selected.
    list.Add(RectanglePrimitive(high - low, low, GetIsOutlined(), GetColor(), AnnotationSupport::PixelWidth(GetLineWidth()),
                                GetIsFilled(), GetFillColor(), GetOID()));
    if (!IsSelected())
        return;
    // Only the handles use DrawingColor.
    const Color color = DrawingColor();
    // The handles go, in order, to lower-left, lower-right, upper-right and upper-left.
    for (const Point2d& corner : {low, Point2d(high.GetX(), low.GetY()), high, Point2d(low.GetX(), high.GetY())})
        AnnotationSupport::AddHandle(list, corner, color, GetOID());
}

void RectangleAnnotation::SetCorners(const Point2d::Array& corners)
{
    // Fewer than two points leave the corners untouched; points after the second are ignored.
    if (corners.size() < 2)
        return;
    m_corners.assign(corners.begin(), corners.begin() + 2);
    Normalize();
}

void RectangleAnnotation::Normalize()
{
    Point2d& low = m_corners[0];
    Point2d& high = m_corners[1];
    // Written as a negated >=, so the x values also swap when either is NaN; the y test below
    // swaps only on a strict greater-than.
    if (!(high.GetX() >= low.GetX())) {
        const double x = low.GetX();
        low.SetX(high.GetX());
        high.SetX(x);
    }
    if (low.GetY() > high.GetY()) {
        const double y = low.GetY();
        low.SetY(high.GetY());
        high.SetY(y);
    }
}

RectangleAnnotation* RectangleAnnotation::Create(Object* target, const Point2d& corner, const Point2d& opposite,
                                                 float width, Color color, bool outlined, Color fillColor, bool filled)
{
    if (target == nullptr)
        return nullptr;
    auto* rectangle = target->GetClassType() == RectangleAnnotation::classType ? static_cast<RectangleAnnotation*>(target)
                                                                                : new RectangleAnnotation(target);
    // SetCorners normalises, so corner and opposite may be given in any order.
    rectangle->SetCorners({corner, opposite});
    rectangle->SetDecoration(width, color, outlined, fillColor, filled);
    // The style is set to 1 on every call, also for a reused target.
    rectangle->SetDisplayStyle(1);
    return rectangle;
}

} // namespace Orlun_MolecularDataModel
