/*
 * The planar counterpart of a positioned object, with its position exposed as the properties XY, X
 * and Y. SetXY raises eventMoved, and the centre and extents come from the Geometric2d
 * descendants. Unlike the 3D form, numbers are read as double.
 */
#include "datamodel/objects/Geometric2d.h"

#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Geometric2d, Object)

Geometric2d::Geometric2d(Object* parent) : PositionedObject(parent) {}

ObjectProperty Geometric2d::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "XY"))
        return ObjectProperty("XY", GetXY(), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::Point2dProperty);
    return Object::GetPropertyAsObjectProperty(name);
}

std::string Geometric2d::GetPropertyAsString(const std::string& name) const
{
    const Point2d p = GetXY();
    if (EqualsNoCase(name, "XY"))
        return NumberText::Format("%.4f %.4f", p.GetX(), p.GetY());
    if (EqualsNoCase(name, "X"))
        return NumberText::Format("%.4f", p.GetX());
    if (EqualsNoCase(name, "Y"))
        return NumberText::Format("%.4f", p.GetY());
    return Object::GetPropertyAsString(name);
}

bool Geometric2d::SetPropertyFromString(const std::string& name, const std::string& value)
{
    Point2d p = GetXY();
    double read[2];
    if (EqualsNoCase(name, "XY")) {
        // Both numbers must be read; otherwise false is returned and the position stays.
        if (ObjectProperty::ScanReals(value, read, 2) != 2)
            return false;
        p.SetXY(read[0], read[1]);
    } else if (EqualsNoCase(name, "X") || EqualsNoCase(name, "Y")) {
        if (ObjectProperty::ScanReals(value, read, 1) != 1)
            return false;
        if (EqualsNoCase(name, "X"))
            p.SetX(read[0]);
        else
            p.SetY(read[0]);
    } else {
        return Object::SetPropertyFromString(name, value);
    }
    // Every edit ends in one SetXY call, so eventMoved is raised once.
    SetXY(p);
    return true;
}

Point2d Geometric2d::GetXY() const
{
    return m_position;
}

void Geometric2d::SetXY(const Point2d& position)
{
    m_position = position;
    DoNotify(Geometric2d::classType, eventMoved);
}

void Geometric2d::Translate(const Point2d& delta, const Point2d&)
{
    // The second point is not used; this form moves by delta like the one-argument Translate.
    Translate(delta);
}

void Geometric2d::Translate(const Point2d& delta)
{
    // This changes the field directly rather than through SetXY, so no eventMoved is raised.
    m_position += delta;
}

Point2d Geometric2d::CalculateCenter() const
{
    Point2d sum;
    int count = 0;
    VisitDescendents([&](Object& object) {
        if (object.IsA(Geometric2d::classType)) {
            sum += static_cast<Geometric2d&>(object).GetXY();
            ++count;
        }
        return false;
    });
    // Example: descendants at (1,1) and (3,5) give (2,3); with none, the own position is returned.
    return count == 0 ? GetXY() : sum / count;
}

void Geometric2d::CalculateExtents(Point2d& first, Point2d& second) const
{
    Point2d maximum;
    Point2d minimum;
    // When DescendentExtents reports no result, both corners are the own position.
    if (!DescendentExtents(&Geometric2d::GetXY, maximum, minimum))
        maximum = minimum = GetXY();
    first = maximum;
    second = minimum;
}

} // namespace Orlun_MolecularDataModel
