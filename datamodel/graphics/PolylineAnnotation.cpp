/*
 * Keeps an ordered list of 2-D points and a line width on a Geometric2d overlay object, and moves
 * them through the keyed property storage, the string property interface and the display list.
 * Keyed storage is visited in count mode, where two keys are added to the base's count, and in
 * value mode, where the base's properties are written before Points and LineWidth, or one key is
 * read back per call. Drawing turns consecutive points into segments tagged with the object id.
 * Create either refreshes an existing polyline or builds a new child.
 */
#include "datamodel/graphics/PolylineAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/LineSegmentPrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(PolylineAnnotation, Geometric2d)

namespace {

const char pointsKey[] = "Points";
const char lineWidthKey[] = "LineWidth";

} // namespace

PolylineAnnotation::PolylineAnnotation(Object* parent) : Geometric2d(parent) {}

void PolylineAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                Storage* storage)
{
    // Count mode: the base adds its keys to index, then two more for Points and LineWidth; this
    // must stay equal to the number of WriteProperty calls in the storing branch.
    if (mode == modeCount) {
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        // The base's properties are written first, so index continues from where the base left it.
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
        // The points travel packed into one byte block built by AnnotationSupport.
        PropertyStorageArchive points = AnnotationSupport::PointsBlock(m_points);
        Storage::WriteProperty(ar, index, pointsKey, points);
        Storage::WriteProperty(ar, index, lineWidthKey, Storage::FloatStorage, m_lineWidth);
    } else if (mode == modeValue && EqualsNoCase(key, pointsKey)) {
        // Loading handles one key per call: the Points block is read from the embedded archive
        // straight into m_points.
        AnnotationSupport::ReadPoints(ar, storage->GetArchive(), m_points, 0);
    } else if (mode == modeValue && EqualsNoCase(key, lineWidthKey)) {
        // The width is taken as stored, with no range check here.
        m_lineWidth = storage->GetNumber<float>();
    } else {
        // Other keys, and modes not handled above, go to Geometric2d unchanged.
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

ObjectProperty PolylineAnnotation::GetPropertyAsObjectProperty(const std::string& name) const
{
    // Only LineWidth is added here. Its value text comes from GetPropertyAsString, so both report
    // the same "%.4f" form.
    if (EqualsNoCase(name, lineWidthKey))
        return ObjectProperty(lineWidthKey, GetPropertyAsString(name), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return Geometric2d::GetPropertyAsObjectProperty(name);
}

int PolylineAnnotation::GetProperties(ObjectProperty::Array& properties) const
{
    // The base's entries come first and LineWidth is appended. The result is the array's full
    // size, so entries already in the array before the call count too.
    Geometric2d::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty(lineWidthKey));
    return static_cast<int>(properties.size());
}

std::string PolylineAnnotation::GetPropertyAsString(const std::string& name) const
{
    // Four decimals, so the default width 1 reads "1.0000".
    if (EqualsNoCase(name, lineWidthKey))
        return NumberText::Format("%.4f", static_cast<double>(m_lineWidth));
    return Geometric2d::GetPropertyAsString(name);
}

bool PolylineAnnotation::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Names other than LineWidth are passed on; the base decides whether they are taken.
    if (!EqualsNoCase(name, lineWidthKey))
        return Geometric2d::SetPropertyFromString(name, value);
    // The scanned number goes into m_lineWidth; the result tells whether the text was accepted.
    return ObjectProperty::ScanFloat(value, m_lineWidth);
}

void PolylineAnnotation::NormalDisplay(DisplayList3D& list)
{
    const Object* parent = GetParent();
    // Nothing is drawn with fewer than two points, or while the parent is hidden or clipped. A
    // polyline with no parent is still drawn.
    if (m_points.size() < 2 || (parent != nullptr && (!parent->IsVisible() || parent->IsClipped())))
        return;
    // The selection colour replaces the own colour for both segments and handles.
    const Color color = IsSelected() ? Color::Selected() : GetColor();
    const int width = AnnotationSupport::PixelWidth(m_lineWidth);
    // n points give n-1 segments: for example, 4 points draw 3 segments, 0-1, 1-2 and 2-3, each
    // tagged with the object id.
    for (size_t i = 1; i < m_points.size(); ++i)
        list.Add(LineSegmentPrimitive(m_points[i - 1], m_points[i], color, width, GetOID()));
    // While selected, each point, including the ends, also gets a handle.
    if (IsSelected())
        for (const Point2d& p : m_points)
            AnnotationSupport::AddHandle(list, p, color, GetOID());
}

PolylineAnnotation* PolylineAnnotation::Create(Object* target, const Point2d::Array& points, Color color, float width)
{
    if (target == nullptr)
        return nullptr;
    // Reuse needs an exact class match: a target of any other class, derived ones included, gets a
    // new polyline as its child.
    auto* polyline = target->GetClassType() == PolylineAnnotation::classType ? static_cast<PolylineAnnotation*>(target)
                                                                              : new PolylineAnnotation(target);
    polyline->SetPoints(points);
    polyline->SetColor(color);
    polyline->SetLineWidth(width);
    // The style is set to 1 on every call, also for a reused target.
    polyline->SetDisplayStyle(1);
    return polyline;
}

} // namespace Orlun_MolecularDataModel
