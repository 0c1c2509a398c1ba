/*
 * Implements a label that shows one named property of its parent, adding the property name and a
 * follow-the-parent flag to the Annotation state. Both file forms append those two values after
 * the Annotation part. Each NormalDisplay first moves the label to the parent's position when the
 * flag is set. It then refreshes the text from the parent's property without notifying listeners,
 * and then draws as an Annotation. The user-facing Movable property is the inverse of the flag.
 */
#include "datamodel/graphics/AnnotationProperty.h"

#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(AnnotationProperty, Annotation)

const char AnnotationProperty::customText[] = "Custom Text";

namespace {

const char propertyKey[] = "AnnotationProperty Property";
const char updatePositionKey[] = "Update Position";

} // namespace

AnnotationProperty::AnnotationProperty(Object* parent) : Annotation(parent) {}

void AnnotationProperty::Serialize(CArchive& ar)
{
    Annotation::Serialize(ar);
    if (ar.IsStoring()) {
        // The flag is written as one byte, 1 or 0; on reading, any non-zero byte counts as set.
        ar << m_propertyName.String() << static_cast<uint8_t>(m_updatePosition ? 1 : 0);
        return;
    }
    std::string name;
    uint8_t update = 0;
    ar >> name >> update;
    m_propertyName = name;
    m_updatePosition = update != 0;
}

void AnnotationProperty::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                Storage* storage)
{
    if (mode == modeCount) {
        Annotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two own keys are counted on top of Annotation's, matching the two writes below.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Annotation::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString name(m_propertyName.String());
        Storage::WriteProperty(ar, index, propertyKey, name);
        Storage::WriteProperty(ar, index, updatePositionKey, Storage::BoolStorage, m_updatePosition);
    } else if (mode == modeValue && EqualsNoCase(key, propertyKey)) {
        // The read text becomes the interned property name.
        m_propertyName = storage->GetText();
    } else if (mode == modeValue && EqualsNoCase(key, updatePositionKey)) {
        m_updatePosition = storage->GetNumber<bool>();
    } else {
        Annotation::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

ObjectProperty AnnotationProperty::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Movable"))
        return ObjectProperty("Movable", GetPropertyAsString(name), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::BooleanProperty);
    return Annotation::GetPropertyAsObjectProperty(name);
}

int AnnotationProperty::GetProperties(ObjectProperty::Array& properties) const
{
    Annotation::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Movable"));
    return static_cast<int>(properties.size());
}

std::string AnnotationProperty::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Movable"))
        return m_updatePosition ? "False" : "True";
    return Annotation::GetPropertyAsString(name);
}

bool AnnotationProperty::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, "Movable"))
        return Annotation::SetPropertyFromString(name, value);
    // "true" or "1" makes the label movable by clearing the flag, and "false" or "0" sets it; any
    // other value is refused with no change. Case is ignored only for the words.
    if (EqualsNoCase(value, "true") || value == "1")
        SetUpdatePosition(false);
    else if (EqualsNoCase(value, "false") || value == "0")
        SetUpdatePosition(true);
    else
        return false;
    return true;
}

void AnnotationProperty::NormalDisplay(DisplayList3D& list)
{
    Object* parent = GetParent();
    // Nothing is moved, refreshed or drawn unless the parent is a Geometric.
    if (parent == nullptr || !parent->IsA(Geometric::classType))
        return;
    if (m_updatePosition)
        SetXYZ(static_cast<Geometric*>(parent)->GetXYZ());
    RefreshLabel(*parent);
    Annotation::NormalDisplay(list);
}

void AnnotationProperty::RefreshLabel(const Object& parent)
{
    // A label holding custom text keeps what the user typed.
    if (m_propertyName.String() == customText)
        return;
    const std::string value = parent.GetPropertyAsString(m_propertyName.String());
    // An unchanged value returns before notification is touched, so a draw that finds the same
    // text writes nothing.
    if (value == GetLabel())
        return;
    // Notification is turned off for SetLabel and then restored to its earlier state, so listeners
    // are not told of a refresh made while drawing.
    const bool notify = GetEventNotify();
    SetEventNotify(false);
    SetLabel(value);
    SetEventNotify(notify);
}

AnnotationProperty* AnnotationProperty::Create(Geometric* target, const std::string& name, bool force)
{
    return target != nullptr ? Create(target, name, target->GetColor(), target->GetXYZ(), force) : nullptr;
}

AnnotationProperty* AnnotationProperty::Create(Geometric* target, const std::string& name, Color color, bool force)
{
    return target != nullptr ? Create(target, name, color, target->GetXYZ(), force) : nullptr;
}

AnnotationProperty* AnnotationProperty::Create(Geometric* target, const std::string& name, Color color,
                                               Point3d position, bool force)
{
    if (target == nullptr)
        return nullptr;
    // The value is read before the search because the empty test below decides whether to delete,
    // return null or create.
    const std::string value = target->GetPropertyAsString(name);
    AnnotationProperty* annotation = nullptr;
    // The target itself matches only by exact class, while children match by IsA.
    if (target->GetClassType() == AnnotationProperty::classType) {
        annotation = static_cast<AnnotationProperty*>(target);
    } else {
        for (int i = 0; i < target->GetNumChildren() && annotation == nullptr; ++i) {
            Object* child = target->GetChild(i);
            if (child != nullptr && child->IsA(AnnotationProperty::classType))
                annotation = static_cast<AnnotationProperty*>(child);
        }
    }
    // With an empty value and no force, whatever was found, the target itself or a child, is
    // deleted and null is returned; if nothing was found, deleting null does nothing.
    if (value.empty() && !force) {
        delete annotation;
        return nullptr;
    }
    if (annotation == nullptr)
        annotation = new AnnotationProperty(target);
    // The name is set on a reused label too, so an existing label can switch to another property.
    annotation->m_propertyName = name;
    annotation->SetDisplayStyle(1);
    annotation->SetXYZ(position);
    annotation->SetColor(color);
    // For Custom Text, the label keeps whatever text it had.
    if (name != customText)
        annotation->SetLabel(value);
    return annotation;
}

} // namespace Orlun_MolecularDataModel
