#pragma once
// A text of the overlay laid out in a box of a given width.

#include "datamodel/graphics/TextStringAnnotation.h"

#include <string>

namespace Orlun_MolecularDataModel {

class TextBoxAnnotation : public TextStringAnnotation {
    DECLARE_MODEL_CLASS(TextBoxAnnotation)

public:
    TextBoxAnnotation();
    // Helvetica 12, box width 0.
    explicit TextBoxAnnotation(Object* parent);

    // Key "BoxWidth" (float).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    std::string GetCommonName() const override;
    // One text box, with a resize handle while selected.
    void NormalDisplay(DisplayList3D& list) override;

    float GetBoxWidth() const { return m_boxWidth; }
    // A width that is not at least 0 (negative, not a number) is stored as 0.
    void SetBoxWidth(float width);

    // A TextBoxAnnotation target is updated itself; else a new one is made
    // under target. Null for a null target.
    static TextBoxAnnotation* Create(Object* target, const std::string& text, const Point2d& position, Color color,
                                     float width, bool outlined, Color fillColor, bool filled,
                                     TextPrimitive::FontFamily family, int fontSize, float boxWidth);

protected:
    TextBoxAnnotation(const TextBoxAnnotation& other) = default;

private:
    float m_boxWidth = 0.0f;
};

} // namespace Orlun_MolecularDataModel
