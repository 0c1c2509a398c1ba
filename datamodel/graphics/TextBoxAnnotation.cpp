/*
 * A text annotation drawn inside a box of a set width. The width is kept non-negative and is
 * stored under one extra key after the text annotation's own. When the parent is shown, it is
 * passed with the text, font, colours and outline settings to a box primitive. Create either edits
 * an existing text box or makes a new one under the target.
 */
#include "datamodel/graphics/TextBoxAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/TextBoxPrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(TextBoxAnnotation, TextStringAnnotation)

namespace {

const char boxWidthKey[] = "BoxWidth";

} // namespace

TextBoxAnnotation::TextBoxAnnotation()
{
    // The lambda runs once per program, on the first default-constructed object, and later ones
    // skip it; constructing with a parent never runs it.
    static const bool registered = [this] {
        SetCommonName("Text Box");
        return true;
    }();
    (void)registered;
}

TextBoxAnnotation::TextBoxAnnotation(Object* parent) : TextStringAnnotation(parent) {}

void TextBoxAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                               Storage* storage)
{
    if (mode == modeCount) {
        TextStringAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // One key, the box width, which the storing branch writes.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        TextStringAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, boxWidthKey, Storage::FloatStorage, m_boxWidth);
    } else if (mode == modeValue && EqualsNoCase(key, boxWidthKey)) {
        // Goes through the setter, so a stored negative width loads as 0.
        SetBoxWidth(storage->GetNumber<float>());
    } else {
        TextStringAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

std::string TextBoxAnnotation::GetCommonName() const
{
    return "Text Box";
}

void TextBoxAnnotation::NormalDisplay(DisplayList3D& list)
{
    // A hidden parent adds nothing to the list.
    if (!IsParentShown())
        return;
    list.Add(TextBoxPrimitive(m_boxWidth, IsSelected(), GetLabel(), GetFontFamily(), GetFontSize(), GetXY(),
                              DrawOutlined(), DrawingColor(), AnnotationSupport::PixelWidth(GetLineWidth()),
                              GetIsFilled(), GetFillColor(), GetOID()));
}

void TextBoxAnnotation::SetBoxWidth(float width)
{
    // Negative widths, and NaN, which fails the comparison, both become 0.
    m_boxWidth = width >= 0.0f ? width : 0.0f;
}

TextBoxAnnotation* TextBoxAnnotation::Create(Object* target, const std::string& text, const Point2d& position,
                                             Color color, float width, bool outlined, Color fillColor, bool filled,
                                             TextPrimitive::FontFamily family, int fontSize, float boxWidth)
{
    if (target == nullptr)
        return nullptr;
    // A target that is itself a text box is reused and edited in place; any other target gets a
    // new box made with it as parent. A null target returns null.
    auto* box = target->GetClassType() == TextBoxAnnotation::classType ? static_cast<TextBoxAnnotation*>(target)
                                                                        : new TextBoxAnnotation(target);
    box->SetText(text, position, color, width, outlined, fillColor, filled, family, fontSize);
    box->SetBoxWidth(boxWidth);
    box->SetDisplayStyle(1);
    return box;
}

} // namespace Orlun_MolecularDataModel
