/*
 * The common base of filled or outlined overlay shapes, holding the outline width and flag and the
 * fill colour and flag. The outline colour is the object's own colour. These four values are
 * exposed in two ways: under storage keys ("LineWidth", "IsOutlined", "FillColor", "IsFilled")
 * through GetSetObjectProperties, and under display names ("Line Width", "Outlined", "Fill Color",
 * "Filled") through the string property methods. Names it does not handle pass on to Geometric2d.
 * Subclasses draw through IsParentShown, DrawingColor and the current values, and Create methods
 * fill them in through SetDecoration.
 */
#include "datamodel/graphics/DecoratedAnnotation.h"

#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(DecoratedAnnotation, Geometric2d)

namespace {

const char lineWidthKey[] = "LineWidth";
const char outlinedKey[] = "IsOutlined";
const char fillColorKey[] = "FillColor";
const char filledKey[] = "IsFilled";

constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;

// "True" (any case) or "1"; any other text is false.
bool ParseFlag(const std::string& text)
{
    // Only "True", "true" and the like, or "1", give true; "yes" gives false.
    return Object::EqualsNoCase(text, "True") || text == "1";
}

const char* FlagText(bool flag)
{
    return flag ? "True" : "False";
}

} // namespace

DecoratedAnnotation::DecoratedAnnotation(Object* parent)
    : Geometric2d(parent), m_fillColor(255, 255, 255, 0)
{
}

void DecoratedAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                 Storage* storage)
{
    if (mode == modeCount) {
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
        // Four keys are added to the count: line width, outlined, fill colour and filled.
        index += 4;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, lineWidthKey, Storage::FloatStorage, m_lineWidth);
        Storage::WriteProperty(ar, index, outlinedKey, Storage::BoolStorage, m_isOutlined);
        PropertyStorageArchive fill = AnnotationSupport::ColorBlock(m_fillColor);
        // The fill colour is stored as a byte block from ColorBlock and is read back by ReadColor.
        Storage::WriteProperty(ar, index, fillColorKey, fill);
        Storage::WriteProperty(ar, index, filledKey, Storage::BoolStorage, m_isFilled);
    } else if (mode == modeValue && EqualsNoCase(key, lineWidthKey)) {
        m_lineWidth = storage->GetNumber<float>();
    } else if (mode == modeValue && EqualsNoCase(key, outlinedKey)) {
        m_isOutlined = storage->GetNumber<bool>();
    } else if (mode == modeValue && EqualsNoCase(key, fillColorKey)) {
        // A block shorter than four bytes leaves the current fill colour in place.
        AnnotationSupport::ReadColor(ar, storage->GetArchive(), m_fillColor);
    } else if (mode == modeValue && EqualsNoCase(key, filledKey)) {
        m_isFilled = storage->GetNumber<bool>();
    } else {
        Geometric2d::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

ObjectProperty DecoratedAnnotation::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Line Width"))
        return ObjectProperty("Line Width", GetPropertyAsString(name), readWrite, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Outlined"))
        return ObjectProperty("Outlined", GetPropertyAsString(name), readWrite, ObjectProperty::BooleanProperty);
    if (EqualsNoCase(name, "Fill Color"))
        return ObjectProperty("Fill Color", GetPropertyAsString(name), readWrite, ObjectProperty::ColorProperty);
    if (EqualsNoCase(name, "Filled"))
        return ObjectProperty("Filled", GetPropertyAsString(name), readWrite, ObjectProperty::BooleanProperty);
    return Geometric2d::GetPropertyAsObjectProperty(name);
}

int DecoratedAnnotation::GetProperties(ObjectProperty::Array& properties) const
{
    // The base's properties come first, then the four shown here.
    Geometric2d::GetProperties(properties);
    for (const char* name : {"Line Width", "Outlined", "Fill Color", "Filled"})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

std::string DecoratedAnnotation::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Line Width"))
        return NumberText::Format("%.1f", static_cast<double>(m_lineWidth));
    if (EqualsNoCase(name, "Outlined"))
        return FlagText(m_isOutlined);
    if (EqualsNoCase(name, "Fill Color"))
        return m_fillColor.GetRGBString();
    if (EqualsNoCase(name, "Filled"))
        return FlagText(m_isFilled);
    return Geometric2d::GetPropertyAsString(name);
}

bool DecoratedAnnotation::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Line Width")) {
        float width = 0.0f;
        // The negated comparison rejects widths below 1 and also NaN, since any comparison with
        // NaN is false. So 0.5 and "nan" both return false and leave the width as it was.
        if (!ObjectProperty::ScanFloat(value, width) || !(width >= 1.0f))
            return false;
        m_lineWidth = width;
    } else if (EqualsNoCase(name, "Outlined")) {
        m_isOutlined = ParseFlag(value);
    } else if (EqualsNoCase(name, "Fill Color")) {
        // The text goes straight to Color::SetRGB, and the setter reports success whatever the
        // text is.
        m_fillColor.SetRGB(value);
    } else if (EqualsNoCase(name, "Filled")) {
        m_isFilled = ParseFlag(value);
    } else {
        return Geometric2d::SetPropertyFromString(name, value);
    }
    return true;
}

bool DecoratedAnnotation::IsParentShown() const
{
    const Object* parent = GetParent();
    // A shape with no parent counts as shown. Otherwise the parent must be visible and not
    // clipped.
    return parent == nullptr || (parent->IsVisible() && !parent->IsClipped());
}

void DecoratedAnnotation::SetDecoration(float width, const Color& color, bool outlined, const Color& fillColor,
                                        bool filled)
{
    // The outline colour is stored as the object's colour through SetColor, and is not kept in a
    // field of its own.
    SetColor(color);
    m_lineWidth = width;
    m_isOutlined = outlined;
    m_fillColor = fillColor;
    m_isFilled = filled;
}

} // namespace Orlun_MolecularDataModel
