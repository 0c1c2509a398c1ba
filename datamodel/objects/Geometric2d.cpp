#include "datamodel/objects/Geometric2d.h"

#include "datamodel/objects/PropertyStorageArchive.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Geometric2d, Object)

Geometric2d::Geometric2d(Object* parent) : Object(parent), m_geometric2dEventMask(AncestorTreeMask(classType)) {}

Geometric2d::Geometric2d(const Geometric2d& other) : Object(other), m_position(other.m_position) {}

void Geometric2d::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                         Storage* storage)
{
    if (mode == modeCount) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive position;
        position.WriteEmbeddedArchive([this](CArchive& inner) { inner << m_position; });
        Storage::WriteProperty(ar, index, "XY", position);
    } else if (mode == modeValue && key == "XY") {
        Point2d position;
        storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { inner >> position; });
        m_position = position;
    } else {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

void Geometric2d::SetEventMask(unsigned classType, unsigned short code)
{
    if (classType == Geometric2d::classType)
        m_geometric2dEventMask = static_cast<uint8_t>(m_geometric2dEventMask | (code & 0xFF));
    else
        Object::SetEventMask(classType, code);
}

void Geometric2d::UnsetEventMask(unsigned classType, unsigned short code)
{
    if (classType == Geometric2d::classType)
        m_geometric2dEventMask = static_cast<uint8_t>(m_geometric2dEventMask & ~code);
    else
        Object::UnsetEventMask(classType, code);
}

void Geometric2d::ClearEventMask()
{
    m_geometric2dEventMask = 0;
    Object::ClearEventMask();
}

ObjectProperty Geometric2d::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "XY"))
        return ObjectProperty("XY", GetXY(), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::Point2dProperty);
    return Object::GetPropertyAsObjectProperty(name);
}

int Geometric2d::GetProperties(ObjectProperty::Array& properties) const
{
    Object::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("XY"));
    return static_cast<int>(properties.size());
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
    Translate(delta);
}

void Geometric2d::Translate(const Point2d& delta)
{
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
    return count == 0 ? GetXY() : sum / count;
}

void Geometric2d::CalculateExtents(Point2d& first, Point2d& second) const
{
    bool any = false;
    Point2d maximum;
    Point2d minimum;
    VisitDescendents([&](Object& object) {
        if (object.IsA(Geometric2d::classType)) {
            const Point2d p = static_cast<Geometric2d&>(object).GetXY();
            if (any) {
                maximum.Maximum(p);
                minimum.Minimum(p);
            } else {
                maximum = minimum = p;
                any = true;
            }
        }
        return false;
    });
    if (!any)
        maximum = minimum = GetXY();
    first = maximum;
    second = minimum;
}

} // namespace Orlun_MolecularDataModel
