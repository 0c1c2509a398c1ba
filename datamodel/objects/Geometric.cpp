/*
 * Gives a model object a stored 3D position, saved after the Object part of the archive and
 * exposed as the properties XYZ, X, Y and Z. Moves, rotations and transforms all end in the
 * virtual SetXYZ, which raises eventMoved. Centre and extents come from the Geometric descendants,
 * and DisplayJack draws a marker at the position.
 */
#include "datamodel/objects/Geometric.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "core/Matrix4x4.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Geometric, Object)

namespace {

// Half the length of the marker lines of DisplayJack.
constexpr double jackSize = 0.2;

} // namespace

Geometric::Geometric(Object* parent) : PositionedObject(parent) {}

// The Object part must come first in both directions, so reading meets the fields in the order
// they were written.
void Geometric::Serialize(CArchive& ar)
{
    Object::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_position;
        return;
    }
    Point3d position;
    ar >> position;
    // Loading assigns the field directly, so it raises no eventMoved.
    m_position = position;
}

ObjectProperty Geometric::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "XYZ"))
        return ObjectProperty("XYZ", GetXYZ(), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::Point3dProperty);
    return Object::GetPropertyAsObjectProperty(name);
}

std::string Geometric::GetPropertyAsString(const std::string& name) const
{
    const Point3d p = GetXYZ();
    if (EqualsNoCase(name, "XYZ"))
        return NumberText::Format("%.4f %.4f %.4f", p.GetX(), p.GetY(), p.GetZ());
    if (EqualsNoCase(name, "X"))
        return NumberText::Format("%.4f", p.GetX());
    if (EqualsNoCase(name, "Y"))
        return NumberText::Format("%.4f", p.GetY());
    if (EqualsNoCase(name, "Z"))
        return NumberText::Format("%.4f", p.GetZ());
    return Object::GetPropertyAsString(name);
}

bool Geometric::SetPropertyFromString(const std::string& name, const std::string& value)
{
    Point3d p = GetXYZ();
    // The numbers are read as float before they are stored.
    float read[3];
    if (EqualsNoCase(name, "XYZ")) {
        // If fewer than three numbers are read, false is returned and the position is left as it
        // was.
        if (ObjectProperty::ScanFloats(value, read, 3) != 3)
            return false;
        p.SetXYZ(read[0], read[1], read[2]);
    } else if (EqualsNoCase(name, "X") || EqualsNoCase(name, "Y") || EqualsNoCase(name, "Z")) {
        if (!ObjectProperty::ScanFloat(value, read[0]))
            return false;
        if (EqualsNoCase(name, "X"))
            p.SetX(read[0]);
        else if (EqualsNoCase(name, "Y"))
            p.SetY(read[0]);
        else
            p.SetZ(read[0]);
    } else {
        return Object::SetPropertyFromString(name, value);
    }
    // The edited copy goes through the virtual SetXYZ once. A subclass override sees the change,
    // and one eventMoved is raised even for a single axis.
    SetXYZ(p);
    return true;
}

Point3d Geometric::GetXYZ() const
{
    return m_position;
}

void Geometric::SetXYZ(const Point3d& position)
{
    m_position = position;
    DoNotify(Geometric::classType, eventMoved);
}

void Geometric::Rotate(const Point3d& a, const Point3d& b, double degrees)
{
    Matrix4x4 rotation;
    // The axis runs along b - a and passes through a.
    rotation.SetRotation(b - a, a, degrees);
    SetXYZ(rotation.Transform(GetXYZ()));
}

void Geometric::Rotate(const Point3d& axis, double degrees)
{
    Matrix3x3 rotation;
    rotation.SetRotation(axis, degrees);
    SetXYZ(rotation.Rotate(GetXYZ()));
}

void Geometric::Transform(const Matrix4x4& m)
{
    SetXYZ(m.Transform(GetXYZ()));
}

void Geometric::Translate(const Point3d& delta)
{
    SetXYZ(GetXYZ() + delta);
}

Point3d Geometric::CalculateCenter() const
{
    double sum[3] = {0, 0, 0};
    int count = 0;
    VisitDescendents([&](Object& object) {
        if (object.IsA(Geometric::classType)) {
            const Point3d p = static_cast<Geometric&>(object).GetXYZ();
            sum[0] += p.GetX();
            sum[1] += p.GetY();
            sum[2] += p.GetZ();
            ++count;
        }
        return false;
    });
    // Not the virtual one: a molecule's position is this centre, so an emptied
    // molecule would ask itself again.
    if (count == 0)
        return Geometric::GetXYZ();
    // Example: descendants at (0,0,0) and (2,4,6) give the centre (1,2,3).
    return Point3d(sum[0] / count, sum[1] / count, sum[2] / count);
}

void Geometric::CalculateExtents(Point3d& first, Point3d& second) const
{
    Point3d maximum;
    Point3d minimum;
    if (!DescendentExtents(&Geometric::GetXYZ, maximum, minimum))
        maximum = minimum = GetXYZ();
    first = maximum;
    second = minimum;
}

Point3d Geometric::GetAnnotationXYZ() const
{
    Point3d first;
    Point3d second;
    CalculateExtents(first, second);
    return first;
}

void Geometric::DisplayJack(const Color& color, unsigned id, DisplayList3D& list) const
{
    // A render mode of 0 adds nothing to the list.
    if (list.GetRenderMode() == 0)
        return;
    const Point3d p = GetXYZ();
    for (const Point3d& d : {Point3d(jackSize, 0, 0), Point3d(0, jackSize, 0), Point3d(0, 0, jackSize)})
        list.Add(LinePrimitive(p + d, p - d, color, 1, 0));
    // Only the dot carries id; the three lines, each 0.4 long, are added with 0 where the dot has
    // id.
    list.Add(DotPrimitive(p, color, 1, id));
}

} // namespace Orlun_MolecularDataModel
