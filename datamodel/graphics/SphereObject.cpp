/*
 * Implements a document-tree sphere that keeps one sphere primitive in step with the object's
 * position, colour and identifier, and adds a radius and transparency flag to Geometric's
 * properties, display and storage. Setters update the primitive first, then pass on to Geometric.
 * The radius setter raises this class's own event, checked against a one-byte mask kept apart from
 * Geometric's masks. Both load paths, Serialize and the keyed properties, restore the primitive
 * and then stamp this object's identifier on it.
 */
#include "datamodel/graphics/SphereObject.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/GraphicProperty.h"
#include "datamodel/graphics/PrimitiveBlock.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(SphereObject, Geometric)

namespace {

const char sphereKey[] = "SphereObject Sphere";
const char transparentKey[] = "SphereObject Transparent";

} // namespace

SphereObject::SphereObject()
{
    SetDisplayStyle(1);
    m_sphere.SetColor(Object::GetColor());
    // The primitive carries this object's identifier from the start; drawing and loading set it
    // again.
    m_sphere.SetID(GetOID());
}

// Unlike the default constructor, which leaves the sphere mask at 0, this one starts it from
// AncestorTreeMask(classType).
SphereObject::SphereObject(Object* parent) : Geometric(parent), m_sphereEventMask(AncestorTreeMask(classType))
{
    SetDisplayStyle(1);
    m_sphere.SetColor(Object::GetColor());
    m_sphere.SetID(GetOID());
}

void SphereObject::SetXYZ(const Point3d& position)
{
    m_sphere.SetCenter(position);
    Geometric::SetXYZ(position);
}

void SphereObject::SetRadius(float radius)
{
    m_sphere.SetRadius(radius);
    // The last argument tells whether the radius bit is set in the sphere's own mask rather than
    // Geometric's.
    RaiseEvent(SphereObject::classType, eventRadiusChanged, nullptr,
               IsEventMaskSet(SphereObject::classType, eventRadiusChanged));
}

void SphereObject::SetColor(const Color& color)
{
    m_sphere.SetColor(color);
    Geometric::SetColor(color);
}

void SphereObject::SetEventMask(unsigned classType, unsigned short code)
{
    // Only the low eight bits of code fit the byte mask, so a code of 0x101 sets bit 1 alone.
    if (classType == SphereObject::classType)
        m_sphereEventMask = static_cast<uint8_t>(m_sphereEventMask | (code & 0xFF));
    else
        Geometric::SetEventMask(classType, code);
}

void SphereObject::UnsetEventMask(unsigned classType, unsigned short code)
{
    if (classType == SphereObject::classType)
        m_sphereEventMask = static_cast<uint8_t>(m_sphereEventMask & ~code);
    else
        Geometric::UnsetEventMask(classType, code);
}

void SphereObject::ClearEventMask()
{
    m_sphereEventMask = 0;
    Geometric::ClearEventMask();
}

int SphereObject::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Radius"));
    properties.push_back(GetPropertyAsObjectProperty("Transparent"));
    // The count covers every entry in the array, including Geometric's and any already present.
    return static_cast<int>(properties.size());
}

ObjectProperty SphereObject::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Radius"))
        return GraphicProperty::Plain("Radius", GetPropertyAsString(name));
    if (EqualsNoCase(name, "Transparent"))
        return GraphicProperty::Boolean("Transparent", GetPropertyAsString(name));
    return Geometric::GetPropertyAsObjectProperty(name);
}

std::string SphereObject::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Radius"))
        return NumberText::Format("%.3f", GetRadius());
    if (EqualsNoCase(name, "Transparent"))
        return GraphicProperty::BooleanText(m_transparent);
    return Geometric::GetPropertyAsString(name);
}

bool SphereObject::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Radius")) {
        float radius = 0.0f;
        // A value ScanRadius rejects leaves the radius as it was and reports failure.
        if (!GraphicProperty::ScanRadius(value, radius))
            return false;
        SetRadius(radius);
        return true;
    }
    if (EqualsNoCase(name, "Transparent")) {
        SetTransparent(GraphicProperty::TransparentUnlessNo(value));
        return true;
    }
    return Geometric::SetPropertyFromString(name, value);
}

void SphereObject::NormalDisplay(DisplayList3D& list)
{
    // Drawing works on a copy, so the selection or half-transparent colour never replaces the
    // stored colour.
    SpherePrimitive sphere = m_sphere;
    sphere.SetID(GetOID());
    if (IsSelected())
        sphere.SetColor(Color::Selected());
    else if (m_transparent)
        sphere.SetColor(GraphicProperty::HalfTransparent(sphere.GetColor()));
    list.Add(sphere);
}

void SphereObject::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        m_sphere.Serialize(ar);
        ar << static_cast<int32_t>(m_transparent ? 1 : 0);
        return;
    }
    // The sphere and flag are read into locals, and m_sphere is replaced only after both reads.
    SpherePrimitive sphere = m_sphere;
    sphere.Serialize(ar);
    int32_t transparent = 0;
    ar >> transparent;
    m_sphere = sphere;
    // Whatever identifier the archive held is replaced by this object's.
    m_sphere.SetID(GetOID());
    m_transparent = transparent != 0;
}

void SphereObject::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Counting adds the two entries this class writes on top of Geometric's count.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive sphere = PrimitiveBlock::Write(m_sphere);
        Storage::WriteProperty(ar, index, sphereKey, sphere);
        Storage::WriteProperty(ar, index, transparentKey, Storage::BoolStorage, m_transparent);
    } else if (mode == modeValue && EqualsNoCase(key, sphereKey)) {
        // The keyed read fills m_sphere directly; its identifier is set right in the modeAfter
        // pass below.
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_sphere);
    } else if (mode == modeValue && EqualsNoCase(key, transparentKey)) {
        m_transparent = storage->GetNumber<bool>();
    } else {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Runs after every key has been read, so the loaded primitive picks this object.
        if (mode == modeAfter && !ar.IsStoring())
            m_sphere.SetID(GetOID());
    }
}

} // namespace Orlun_MolecularDataModel
