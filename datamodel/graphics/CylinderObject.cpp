/*
 * A cylinder in the document tree that wraps one CylinderPrimitive and keeps the object's XYZ
 * position at the midpoint of the two ends. Every call that moves an end goes through FollowEnds,
 * which re-derives that position. The object saves itself in two ways: a flat Serialize form, and
 * keyed properties through GetSetObjectProperties. Both forms reset the primitive's ID to this
 * object's OID after loading. Its own event bits are held in an 8-bit mask, and any other class
 * type is passed on to Geometric.
 */
#include "datamodel/graphics/CylinderObject.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/GraphicProperty.h"
#include "datamodel/graphics/PrimitiveBlock.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(CylinderObject, Geometric)

namespace {

const char cylinderKey[] = "CylinderObject Cylinder";
const char transparentKey[] = "CylinderObject Transparent";
constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;

std::string PointText(const Point3d& p)
{
    return NumberText::Format("%.4f %.4f %.4f", p.GetX(), p.GetY(), p.GetZ());
}

} // namespace

CylinderObject::CylinderObject()
{
    SetDisplayStyle(1);
}

// The mask starts from the bits inherited for this class type. The primitive carries the object's
// OID so that picking it maps back to this object.
CylinderObject::CylinderObject(Object* parent) : Geometric(parent), m_cylinderEventMask(AncestorTreeMask(classType))
{
    SetDisplayStyle(1);
    m_cylinder.SetID(GetOID());
}

void CylinderObject::SetEnd1(const Point3d& end)
{
    m_cylinder.SetEnd1(end);
    FollowEnds();
}

void CylinderObject::SetEnd2(const Point3d& end)
{
    m_cylinder.SetEnd2(end);
    FollowEnds();
}

void CylinderObject::SetRadius(float radius)
{
    m_cylinder.SetRadius(radius);
    // The last argument tells RaiseEvent whether a listener has asked for this event through the
    // mask.
    RaiseEvent(CylinderObject::classType, eventRadiusChanged, nullptr,
               IsEventMaskSet(CylinderObject::classType, eventRadiusChanged));
}

void CylinderObject::SetColor(const Color& color)
{
    m_cylinder.SetColor1(color);
    m_cylinder.SetColor2(color);
    // The object's own colour follows the most recent colour set. Setting both ends sets it once.
    Geometric::SetColor(color);
}

void CylinderObject::SetColor1(const Color& color)
{
    m_cylinder.SetColor1(color);
    Geometric::SetColor(color);
}

void CylinderObject::SetColor2(const Color& color)
{
    m_cylinder.SetColor2(color);
    Geometric::SetColor(color);
}

void CylinderObject::SetXYZ(const Point3d& position)
{
    // The shift moves both ends. For example, with the midpoint at (1,2,3) and a target of
    // (4,2,3), both ends shift by (3,0,0).
    Translate(position - GetXYZ());
}

void CylinderObject::Rotate(const Point3d& a, const Point3d& b, double degrees)
{
    // The axis is the direction b - a, passing through point a.
    m_cylinder.Rotate(b - a, a, degrees);
    FollowEnds();
}

void CylinderObject::Rotate(const Point3d& axis, double degrees)
{
    m_cylinder.Rotate(axis, degrees);
    FollowEnds();
}

void CylinderObject::Transform(const Matrix4x4& m)
{
    m_cylinder.Transform(m);
    FollowEnds();
}

void CylinderObject::Translate(const Point3d& delta)
{
    m_cylinder.Translate(delta);
    FollowEnds();
}

void CylinderObject::FollowEnds()
{
    // For example, ends (0,0,0) and (2,4,6) put the position at (1,2,3).
    Geometric::SetXYZ((m_cylinder.GetEnd1() + m_cylinder.GetEnd2()) * 0.5);
}

void CylinderObject::SetEventMask(unsigned classType, unsigned short code)
{
    // Only the low 8 bits of code fit in this class's mask; higher bits are dropped.
    if (classType == CylinderObject::classType)
        m_cylinderEventMask = static_cast<uint8_t>(m_cylinderEventMask | (code & 0xFF));
    else
        Geometric::SetEventMask(classType, code);
}

void CylinderObject::UnsetEventMask(unsigned classType, unsigned short code)
{
    if (classType == CylinderObject::classType)
        m_cylinderEventMask = static_cast<uint8_t>(m_cylinderEventMask & ~code);
    else
        Geometric::UnsetEventMask(classType, code);
}

void CylinderObject::ClearEventMask()
{
    m_cylinderEventMask = 0;
    Geometric::ClearEventMask();
}

int CylinderObject::GetProperties(ObjectProperty::Array& properties) const
{
    // The base's properties are not gathered first. "Name" and "ID" reach Geometric through the
    // fallthrough in GetPropertyAsObjectProperty. The return value counts the whole array,
    // including any entries it held before the call.
    for (const char* name : {"Name", "ID", "Color1", "Color2", "End1", "End2", "Radius", "Transparent"})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

ObjectProperty CylinderObject::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Color1"))
        return ObjectProperty("Color1", m_cylinder.GetColor1(), readWrite, ObjectProperty::ColorProperty);
    if (EqualsNoCase(name, "Color2"))
        return ObjectProperty("Color2", m_cylinder.GetColor2(), readWrite, ObjectProperty::ColorProperty);
    if (EqualsNoCase(name, "End1"))
        return GraphicProperty::Plain("End1", GetPropertyAsString(name));
    if (EqualsNoCase(name, "End2"))
        return GraphicProperty::Plain("End2", GetPropertyAsString(name));
    if (EqualsNoCase(name, "Radius"))
        return GraphicProperty::Plain("Radius", GetPropertyAsString(name));
    if (EqualsNoCase(name, "Transparent"))
        return GraphicProperty::Boolean("Transparent", GetPropertyAsString(name));
    return Geometric::GetPropertyAsObjectProperty(name);
}

std::string CylinderObject::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Color1"))
        return m_cylinder.GetColor1().GetRGBString();
    if (EqualsNoCase(name, "Color2"))
        return m_cylinder.GetColor2().GetRGBString();
    if (EqualsNoCase(name, "End1"))
        return PointText(m_cylinder.GetEnd1());
    if (EqualsNoCase(name, "End2"))
        return PointText(m_cylinder.GetEnd2());
    if (EqualsNoCase(name, "Radius"))
        return NumberText::Format("%.3f", GetRadius());
    if (EqualsNoCase(name, "Transparent"))
        return GraphicProperty::BooleanText(m_transparent);
    return Geometric::GetPropertyAsString(name);
}

bool CylinderObject::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // This flag picks end 1 for "Color1" or "End1", and end 2 for "Color2" or "End2".
    const bool first = EqualsNoCase(name, "Color1") || EqualsNoCase(name, "End1");
    if (EqualsNoCase(name, "Color1") || EqualsNoCase(name, "Color2")) {
        // The scan starts from the current colour of the chosen end. If the scan fails, false is
        // returned and nothing changes.
        Color color = first ? m_cylinder.GetColor1() : m_cylinder.GetColor2();
        if (!ObjectProperty::ScanColor(value, color))
            return false;
        first ? SetColor1(color) : SetColor2(color);
        return true;
    }
    if (EqualsNoCase(name, "End1") || EqualsNoCase(name, "End2")) {
        Point3d end;
        if (!GraphicProperty::ScanPoint(value, end))
            return false;
        first ? SetEnd1(end) : SetEnd2(end);
        return true;
    }
    if (EqualsNoCase(name, "Radius")) {
        float radius = 0.0f;
        if (!GraphicProperty::ScanRadius(value, radius))
            return false;
        SetRadius(radius);
        return true;
    }
    if (EqualsNoCase(name, "Transparent")) {
        // Any text other than "no" or "false", in any case, makes the cylinder transparent; for
        // example, "maybe" gives true.
        SetTransparent(GraphicProperty::TransparentUnlessNo(value));
        return true;
    }
    return Geometric::SetPropertyFromString(name, value);
}

void CylinderObject::NormalDisplay(DisplayList3D& list)
{
    // The drawing works on a copy, so the selection or transparency colours never reach the stored
    // primitive. Selection takes precedence over transparency.
    CylinderPrimitive cylinder = m_cylinder;
    cylinder.SetID(GetOID());
    if (IsSelected()) {
        cylinder.SetColor1(Color::Selected());
        cylinder.SetColor2(Color::Selected());
    } else if (m_transparent) {
        cylinder.SetColor1(GraphicProperty::HalfTransparent(cylinder.GetColor1()));
        cylinder.SetColor2(GraphicProperty::HalfTransparent(cylinder.GetColor2()));
    }
    list.Add(cylinder);
}

void CylinderObject::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        m_cylinder.Serialize(ar);
        ar << static_cast<int32_t>(m_transparent ? 1 : 0);
        return;
    }
    // Loading reads into a copy and assigns m_cylinder only after both the cylinder and the flag
    // are read. The ID is then set back to this object's OID.
    CylinderPrimitive cylinder = m_cylinder;
    cylinder.Serialize(ar);
    int32_t transparent = 0;
    ar >> transparent;
    m_cylinder = cylinder;
    m_cylinder.SetID(GetOID());
    m_transparent = transparent != 0;
}

void CylinderObject::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                            Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two keys are added to the count: the cylinder block and the transparency flag.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive cylinder = PrimitiveBlock::Write(m_cylinder);
        Storage::WriteProperty(ar, index, cylinderKey, cylinder);
        Storage::WriteProperty(ar, index, transparentKey, Storage::BoolStorage, m_transparent);
    } else if (mode == modeValue && EqualsNoCase(key, cylinderKey)) {
        // The block is read through the storage's archive. How a bad block is handled is up to
        // PrimitiveBlock::Read.
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_cylinder);
    } else if (mode == modeValue && EqualsNoCase(key, transparentKey)) {
        m_transparent = storage->GetNumber<bool>();
    } else {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Once a keyed load finishes, the primitive's ID is realigned with this object's OID.
        if (mode == modeAfter && !ar.IsStoring())
            m_cylinder.SetID(GetOID());
    }
}

} // namespace Orlun_MolecularDataModel
