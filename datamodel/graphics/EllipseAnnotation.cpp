/*
 * An overlay ellipse whose XY position is the centre and whose size holds the two radii. It adds
 * one stored key, "Size", on top of DecoratedAnnotation's keys. When drawn, it emits an ellipse
 * primitive from the current decoration and, while selected, a bounding box and four corner
 * handles. Create either updates an existing ellipse or makes a new child of the target.
 */
#include "datamodel/graphics/EllipseAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/EllipsePrimitive.h"
#include "core/LineSegmentPrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(EllipseAnnotation, DecoratedAnnotation)

namespace {

const char sizeKey[] = "Size";

} // namespace

EllipseAnnotation::EllipseAnnotation(Object* parent) : DecoratedAnnotation(parent) {}

void EllipseAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                               Storage* storage)
{
    if (mode == modeCount) {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // One key is added: the size.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive size = AnnotationSupport::PointBlock(m_size);
        Storage::WriteProperty(ar, index, sizeKey, size);
    } else if (mode == modeValue && EqualsNoCase(key, sizeKey)) {
        // If the size block holds less than one point, m_size is left as it was.
        AnnotationSupport::ReadPoint(ar, storage->GetArchive(), m_size);
    } else {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

void EllipseAnnotation::NormalDisplay(DisplayList3D& list)
{
    // A hidden or clipped parent suppresses both the shape and its selection marks.
    if (!IsParentShown())
        return;
    const Color color = DrawingColor();
    const int width = AnnotationSupport::PixelWidth(GetLineWidth());
    const Point2d centre = GetXY();
    list.Add(EllipsePrimitive(m_size, centre, GetIsOutlined(), color, width, GetIsFilled(), GetFillColor(), GetOID()));
    if (!IsSelected())
        return;
    const double rx = m_size.GetX();
    const double ry = m_size.GetY();
    // The corners run clockwise from the right-hand side. For example, centre (10,10) and size
    // (4,2) give (14,8), (14,12), (6,12), (6,8).
    const Point2d corners[4] = {centre + Point2d(rx, -ry), centre + Point2d(rx, ry), centre + Point2d(-rx, ry),
                                centre + Point2d(-rx, -ry)};
    for (int i = 0; i < 4; ++i)
        list.Add(LineSegmentPrimitive(corners[i], corners[(i + 1) % 4], color, width, GetOID()));
    for (const Point2d& corner : corners)
        AnnotationSupport::AddHandle(list, corner, color, GetOID());
}

EllipseAnnotation* EllipseAnnotation::Create(Object* target, const Point2d& centre, const Point2d& radii, float width,
                                             Color color, bool outlined, Color fillColor, bool filled)
{
    if (target == nullptr)
        return nullptr;
    // An ellipse target is reused in place. Any other target becomes the parent of a new ellipse.
    auto* ellipse = target->GetClassType() == EllipseAnnotation::classType ? static_cast<EllipseAnnotation*>(target)
                                                                            : new EllipseAnnotation(target);
    ellipse->SetXY(centre);
    ellipse->SetSize(radii);
    ellipse->SetDecoration(width, color, outlined, fillColor, filled);
    ellipse->SetDisplayStyle(1);
    return ellipse;
}

} // namespace Orlun_MolecularDataModel
