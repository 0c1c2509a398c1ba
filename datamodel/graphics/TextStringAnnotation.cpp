/*
 * A text annotation whose label is drawn at its XY position in a font family and size, on top of
 * DecoratedAnnotation's colours, widths and flags. The font is stored under its own two archive
 * keys and is offered to property editors as two choice properties, "Font Size" and "Font Family".
 * The family is kept as an int32 and cast back to the enum on each read. Create either updates an
 * existing annotation or makes a new one, then sets a display style of 1.
 */
#include "datamodel/graphics/TextStringAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/TextStringPrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(TextStringAnnotation, DecoratedAnnotation)

namespace {

// These archive keys differ from the editor names "Font Size" and "Font Family", which have a
// space.
const char fontFamilyKey[] = "FontFamily";
const char fontSizeKey[] = "FontSize";
// Both font properties are offered as readable and writable.
constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;

} // namespace

TextStringAnnotation::TextStringAnnotation()
{
    // The static local is initialised once, so the common name is set only on the first default
    // construction.
    static const bool registered = [this] {
        SetCommonName("Annotation");
        return true;
    }();
    (void)registered;
}

TextStringAnnotation::TextStringAnnotation(Object* parent) : DecoratedAnnotation(parent) {}

void TextStringAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                  Storage* storage)
{
    if (mode == modeCount) {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two properties, family and size, are counted on top of the base's count.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // On store the base writes first, then the family and then the size, all in one pass
        // regardless of key.
        Storage::WriteProperty(ar, index, fontFamilyKey, Storage::IntStorage, m_fontFamily);
        Storage::WriteProperty(ar, index, fontSizeKey, Storage::IntStorage, m_fontSize);
    } else if (mode == modeValue && EqualsNoCase(key, fontFamilyKey)) {
        // A loaded value is stored without a range check; the family stays an int until
        // GetFontFamily casts it.
        m_fontFamily = storage->GetNumber<int32_t>();
    } else if (mode == modeValue && EqualsNoCase(key, fontSizeKey)) {
        m_fontSize = storage->GetNumber<int32_t>();
    } else {
        // Other modes and unmatched keys go to the base.
        DecoratedAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

std::string TextStringAnnotation::GetCommonName() const
{
    return "Annotation";
}

ObjectProperty TextStringAnnotation::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Font Size")) {
        // The current value comes from GetPropertyAsString. The four sizes are only offered
        // choices: SetPropertyFromString also takes "10".
        ObjectProperty property("Font Size", GetPropertyAsString(name), readWrite, ObjectProperty::ChoiceProperty);
        property.SetAllValues({"8", "12", "16", "24"});
        return property;
    }
    if (EqualsNoCase(name, "Font Family")) {
        ObjectProperty property("Font Family", GetPropertyAsString(name), readWrite, ObjectProperty::ChoiceProperty);
        property.SetAllValues({"Helvetica", "Courier", "Times"});
        return property;
    }
    return DecoratedAnnotation::GetPropertyAsObjectProperty(name);
}

int TextStringAnnotation::GetProperties(ObjectProperty::Array& properties) const
{
    DecoratedAnnotation::GetProperties(properties);
    // Size is appended after the base's entries, then family. The count returned is the whole
    // vector, including entries the caller already had.
    properties.push_back(GetPropertyAsObjectProperty("Font Size"));
    properties.push_back(GetPropertyAsObjectProperty("Font Family"));
    return static_cast<int>(properties.size());
}

std::string TextStringAnnotation::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Font Size"))
        return NumberText::Format("%d", m_fontSize);
    if (EqualsNoCase(name, "Font Family"))
        return AnnotationSupport::FontFamilyName(m_fontFamily);
    return DecoratedAnnotation::GetPropertyAsString(name);
}

bool TextStringAnnotation::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Font Size")) {
        int32_t size = 0;
        // Text that does not scan as an integer is rejected, and so are "0" and "-3"; the size
        // stays as it was.
        if (!ObjectProperty::ScanInteger(value, size) || size < 1)
            return false;
        m_fontSize = size;
        return true;
    }
    if (EqualsNoCase(name, "Font Family")) {
        TextPrimitive::FontFamily family{};
        // Text that ParseFontFamily does not accept returns false and keeps the current family.
        if (!AnnotationSupport::ParseFontFamily(value, family))
            return false;
        m_fontFamily = family;
        return true;
    }
    return DecoratedAnnotation::SetPropertyFromString(name, value);
}

void TextStringAnnotation::NormalDisplay(DisplayList3D& list)
{
    if (!IsParentShown())
        return;
    // The size is passed as stored. DrawOutlined makes a selected text show its box.
    list.Add(TextStringPrimitive(GetLabel(), GetFontFamily(), m_fontSize, GetXY(), DrawOutlined(), DrawingColor(),
                                 AnnotationSupport::PixelWidth(GetLineWidth()), GetIsFilled(), GetFillColor(), GetOID()));
}

void TextStringAnnotation::SetFontFamily(const std::string& name)
{
    m_fontFamily = AnnotationSupport::FontFamilyFromName(name);
}

void TextStringAnnotation::SetText(const std::string& text, const Point2d& position, const Color& color, float width,
                                   bool outlined, const Color& fillColor, bool filled, TextPrimitive::FontFamily family,
                                   int fontSize)
{
    // Nothing here is checked, so a fontSize of 0 is stored even though the property path would
    // refuse it.
    SetLabel(text);
    SetXY(position);
    SetDecoration(width, color, outlined, fillColor, filled);
    m_fontFamily = family;
    m_fontSize = fontSize;
}

TextStringAnnotation* TextStringAnnotation::Create(Object* target, const std::string& text, const Point2d& position,
                                                   Color color, float width, bool outlined, Color fillColor,
                                                   bool filled, TextPrimitive::FontFamily family, int fontSize)
{
    if (target == nullptr)
        return nullptr;
    // This is an exact class comparison, so a TextBoxAnnotation target gets a new
    // TextStringAnnotation made under it.
    auto* annotation = target->GetClassType() == TextStringAnnotation::classType
                           ? static_cast<TextStringAnnotation*>(target)
                           : new TextStringAnnotation(target);
    annotation->SetText(text, position, color, width, outlined, fillColor, filled, family, fontSize);
    annotation->SetDisplayStyle(1);
    return annotation;
}

} // namespace Orlun_MolecularDataModel
