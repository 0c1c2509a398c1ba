#pragma once
// A text of the overlay at its XY position; the text is the object's label.
// Its common name is "Annotation", which also names the Annotation class: a
// class's own name is found first.

#include "core/Color.h"
#include "core/Point2d.h"
#include "core/TextPrimitive.h"
#include "datamodel/graphics/DecoratedAnnotation.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class TextStringAnnotation : public DecoratedAnnotation {
    DECLARE_MODEL_CLASS(TextStringAnnotation)

public:
    TextStringAnnotation();
    // Helvetica 12.
    explicit TextStringAnnotation(Object* parent);

    // Keys "FontFamily" and "FontSize" (compressed ints).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    std::string GetCommonName() const override;
    // "Font Size" (any integer of at least 1) and "Font Family", both offered
    // as choices; other names go to DecoratedAnnotation.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // One text string; a selected one is outlined in the selection colour.
    void NormalDisplay(DisplayList3D& list) override;

    TextPrimitive::FontFamily GetFontFamily() const { return static_cast<TextPrimitive::FontFamily>(m_fontFamily); }
    void SetFontFamily(TextPrimitive::FontFamily family) { m_fontFamily = family; }
    // "Times" and "Courier" exactly; any other text gives Helvetica.
    void SetFontFamily(const std::string& name);
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }

    // A TextStringAnnotation target is updated itself; else a new one is made
    // under target. Null for a null target.
    static TextStringAnnotation* Create(Object* target, const std::string& text, const Point2d& position, Color color,
                                        float width, bool outlined, Color fillColor, bool filled,
                                        TextPrimitive::FontFamily family, int fontSize);

protected:
    TextStringAnnotation(const TextStringAnnotation& other) = default;

    // Label, position, colours, widths, flags and font, in the order Create sets them.
    void SetText(const std::string& text, const Point2d& position, const Color& color, float width, bool outlined,
                 const Color& fillColor, bool filled, TextPrimitive::FontFamily family, int fontSize);
    // A selected text always shows its box.
    bool DrawOutlined() const { return IsSelected() || GetIsOutlined(); }

private:
    int32_t m_fontFamily = TextPrimitive::Helvetica;
    int32_t m_fontSize = 12;
};

} // namespace Orlun_MolecularDataModel
