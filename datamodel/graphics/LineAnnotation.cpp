/*
 * Draws a two-point overlay line as one segment in its colour and width, with end handles while
 * selected. It stores the points and width under the property keys "Points" and "LineWidth". The
 * points array always holds two entries: the member initialiser and the constructor give two, and
 * SetPoints accepts only arrays of at least two, so drawing can index 0 and 1. Create either
 * updates an existing line or makes a new one under the target.
 */
#include "datamodel/graphics/LineAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/LineSegmentPrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(LineAnnotation, Geometric2d)

namespace {

// Keys of the storage form; LineWidth is also the user-visible property name.
const char pointsKey[] = "Points";
const char lineWidthKey[] = "LineWidth";

} // namespace

// Both ends start at GetXY(), so a new line is a zero-length segment until SetPoints.
LineAnnotation::LineAnnotation(Object* parent) : Geometric2d(parent), m_points{GetXY(), GetXY()} {}

void LineAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                            Storage* storage)
{
    if (mode == modeCount) {
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two, one for the Points block and one for LineWidth, both written below.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive points = AnnotationSupport::PointsBlock(m_points);
        Storage::WriteProperty(ar, index, pointsKey, points);
        Storage::WriteProperty(ar, index, lineWidthKey, Storage::FloatStorage, m_lineWidth);
    } else if (mode == modeValue && EqualsNoCase(key, pointsKey)) {
        Point2d::Array points;
        // Only a successful ReadPoints replaces the points, and SetPoints then takes the first
        // two.
        if (AnnotationSupport::ReadPoints(ar, storage->GetArchive(), points, 2))
            SetPoints(points);
    } else if (mode == modeValue && EqualsNoCase(key, lineWidthKey)) {
        m_lineWidth = storage->GetNumber<float>();
    } else {
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

ObjectProperty LineAnnotation::GetPropertyAsObjectProperty(const std::string& name) const
{
    // Matched without case and offered as readable, writable plain text.
    if (EqualsNoCase(name, lineWidthKey))
        return ObjectProperty(lineWidthKey, GetPropertyAsString(name), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return Geometric2d::GetPropertyAsObjectProperty(name);
}

int LineAnnotation::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric2d::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty(lineWidthKey));
    return static_cast<int>(properties.size());
}

std::string LineAnnotation::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, lineWidthKey))
        return NumberText::Format("%.4f", static_cast<double>(m_lineWidth));
    return Geometric2d::GetPropertyAsString(name);
}

bool LineAnnotation::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, lineWidthKey))
        return Geometric2d::SetPropertyFromString(name, value);
    // Scanned straight into the width with no range check, and the scan's result is the call's
    // result.
    return ObjectProperty::ScanFloat(value, m_lineWidth);
}

void LineAnnotation::NormalDisplay(DisplayList3D& list)
{
    const Object* parent = GetParent();
    // A hidden or clipped parent hides the line, while a line with no parent still draws.
    if (parent != nullptr && (!parent->IsVisible() || parent->IsClipped()))
        return;
    const Color color = IsSelected() ? Color::Selected() : GetColor();
    // AnnotationSupport converts the stored width to pixels, and the segment carries the object
    // ID.
    list.Add(LineSegmentPrimitive(m_points[0], m_points[1], color, AnnotationSupport::PixelWidth(m_lineWidth), GetOID()));
    if (IsSelected())
        for (const Point2d& p : m_points)
            AnnotationSupport::AddHandle(list, p, color, GetOID());
}

void LineAnnotation::SetPoints(const Point2d::Array& points)
{
    // Fewer than two points are ignored, and more are cut to the first two, so [a, b, c] becomes
    // [a, b].
    if (points.size() >= 2)
        m_points.assign(points.begin(), points.begin() + 2);
}

LineAnnotation* LineAnnotation::Create(Object* target, const Point2d& start, const Point2d& end, Color color,
                                       float width)
{
    if (target == nullptr)
        return nullptr;
    // A target whose class type is exactly LineAnnotation is reused. Any other target becomes the
    // parent of a new line.
    auto* line = target->GetClassType() == LineAnnotation::classType ? static_cast<LineAnnotation*>(target)
                                                                      : new LineAnnotation(target);
    // Points, colour, width and style are set on both paths, so a reused line is fully
    // overwritten.
    line->SetPoints({start, end});
    line->SetColor(color);
    line->SetLineWidth(width);
    line->SetDisplayStyle(1);
    return line;
}

} // namespace Orlun_MolecularDataModel
