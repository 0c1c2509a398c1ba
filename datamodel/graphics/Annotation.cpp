/*
 * Implements a 3-D text label that hangs as a child under a positioned object and keeps a font
 * family and size beside the Geometric state. Both file forms, raw Serialize and keyed
 * GetSetObjectProperties, carry the two font values after the Geometric part. The property
 * interface shows them as the FontSize and FontFamily texts. NormalDisplay draws only for a
 * non-empty label whose parent is a visible, unclipped Geometric. Every Create overload ends in
 * the four-argument one, which reuses an existing label before making a new child.
 */
#include "datamodel/graphics/Annotation.h"

#include "core/DisplayList3D.h"
#include "core/Text3DPrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Annotation, Geometric)

namespace {

const char fontKey[] = "Font";
const char fontSizeKey[] = "Font Size";
// Both font properties are offered as readable and writable.
constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;

} // namespace

Annotation::Annotation()
{
    // The lambda runs once, for the first default-constructed annotation of any class, and sets
    // the common name then; later constructions skip it.
    static const bool registered = [this] {
        SetCommonName("Label");
        return true;
    }();
    (void)registered;
}

Annotation::Annotation(Object* parent) : Geometric(parent) {}

void Annotation::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_fontFamily << m_fontSize;
        return;
    }
    // Read back in the order written, family then size; unlike SetPropertyFromString, no range
    // check applies here.
    int32_t family = 0;
    int32_t size = 0;
    ar >> family >> size;
    m_fontFamily = family;
    m_fontSize = size;
}

void Annotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                        Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two own keys are added to the Geometric count; this must match the two WriteProperty
        // calls below.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // The family is written as IntStorage and the size as LongStorage; both are read back as
        // int32.
        Storage::WriteProperty(ar, index, fontKey, Storage::IntStorage, m_fontFamily);
        Storage::WriteProperty(ar, index, fontSizeKey, Storage::LongStorage, m_fontSize);
    } else if (mode == modeValue && EqualsNoCase(key, fontKey)) {
        m_fontFamily = storage->GetNumber<int32_t>();
    } else if (mode == modeValue && EqualsNoCase(key, fontSizeKey)) {
        m_fontSize = storage->GetNumber<int32_t>();
    } else {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

std::string Annotation::GetCommonName() const
{
    return "Label";
}

void Annotation::SetDefaultColor()
{
    // With no parent, the colour stays as it is.
    if (const Object* parent = GetParent())
        SetColor(parent->GetColor());
}

ObjectProperty Annotation::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "FontSize"))
        return ObjectProperty("FontSize", GetPropertyAsString(name), readWrite, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "FontFamily"))
        return ObjectProperty("FontFamily", GetPropertyAsString(name), readWrite, ObjectProperty::PlainProperty);
    return Geometric::GetPropertyAsObjectProperty(name);
}

int Annotation::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("FontSize"));
    properties.push_back(GetPropertyAsObjectProperty("FontFamily"));
    // Returns the size of the whole array, counting entries present before the call and those
    // Geometric added.
    return static_cast<int>(properties.size());
}

std::string Annotation::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "FontSize"))
        return NumberText::Format("%d", m_fontSize);
    if (EqualsNoCase(name, "FontFamily"))
        return AnnotationSupport::FontFamilyName(m_fontFamily);
    return Geometric::GetPropertyAsString(name);
}

bool Annotation::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "FontSize")) {
        int32_t size = 0;
        // A value that does not scan as an integer, or is below 1 (for example "0" or "-3"), is
        // refused and the size is kept.
        if (!ObjectProperty::ScanInteger(value, size) || size < 1)
            return false;
        m_fontSize = size;
        return true;
    }
    if (EqualsNoCase(name, "FontFamily")) {
        TextPrimitive::FontFamily family{};
        // An unparsable family name is refused and the family is kept.
        if (!AnnotationSupport::ParseFontFamily(value, family))
            return false;
        m_fontFamily = family;
        return true;
    }
    return Geometric::SetPropertyFromString(name, value);
}

void Annotation::NormalDisplay(DisplayList3D& list)
{
    const std::string label = GetLabel();
    if (label.empty())
        return;
    const Object* parent = GetParent();
    // The parent must be a visible, unclipped Geometric; the static_cast below relies on this IsA
    // check.
    if (parent == nullptr || !parent->IsVisible() || parent->IsClipped() || !parent->IsA(Geometric::classType))
        return;
    const auto* geometric = static_cast<const Geometric*>(parent);
    // The offset is the distance from the parent's annotation point to its position, e.g. 1.5 when
    // they are 1.5 apart; the text itself is placed at the label's own position.
    const double zOffset = geometric->GetAnnotationXYZ().Distance(geometric->GetXYZ());
    // Only display style 1 draws; every Create sets that style.
    if (GetDisplayStyle() == 1)
        list.Add(Text3DPrimitive(label.c_str(), GetXYZ(), zOffset, DrawingColor(), GetFont(), m_fontSize, GetOID()));
}

void Annotation::SetFont(const std::string& name)
{
    m_fontFamily = AnnotationSupport::FontFamilyFromName(name);
}

Color Annotation::DrawingColor() const
{
    return IsSelected() ? Color::Selected() : GetColor();
}

Annotation* Annotation::Create(Geometric* target, const std::string& text)
{
    // A null target gives null before any of its members is read.
    return target != nullptr ? Create(target, text, target->GetColor(), target->GetXYZ()) : nullptr;
}

Annotation* Annotation::Create(Geometric* target, const std::string& text, Color color)
{
    return target != nullptr ? Create(target, text, color, target->GetXYZ()) : nullptr;
}

Annotation* Annotation::Create(Geometric* target, const std::string& text, Color color, Point3d position)
{
    if (target == nullptr)
        return nullptr;
    Annotation* annotation = nullptr;
    // The exact class is compared, so a target of a derived class such as AnnotationProperty is
    // not updated as itself; the IsA test on children below does accept derived classes.
    if (target->GetClassType() == Annotation::classType) {
        annotation = static_cast<Annotation*>(target);
    } else {
        // The loop stops at the first child that is an Annotation or derives from one; null
        // children are skipped.
        for (int i = 0; i < target->GetNumChildren() && annotation == nullptr; ++i) {
            Object* child = target->GetChild(i);
            if (child != nullptr && child->IsA(Annotation::classType))
                annotation = static_cast<Annotation*>(child);
        }
        if (annotation == nullptr)
            annotation = new Annotation(target);
    }
    // A reused label gets its text, colour and position overwritten just like a new one.
    annotation->SetDisplayStyle(1);
    annotation->SetLabel(text);
    annotation->SetColor(color);
    annotation->SetXYZ(position);
    return annotation;
}

} // namespace Orlun_MolecularDataModel
