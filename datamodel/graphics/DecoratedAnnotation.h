#pragma once
// The base of the filled or outlined overlay shapes (rectangles, ellipses,
// text strings, text boxes, callouts): outline width and flag, fill colour and
// flag. The outline colour is the object's colour. It draws nothing itself; a
// stored shape this build does not know is read as this class.

#include "core/Color.h"
#include "datamodel/objects/Geometric2d.h"

#include <string>

namespace Orlun_MolecularDataModel {

class DecoratedAnnotation : public Geometric2d {
    DECLARE_MODEL_CLASS(DecoratedAnnotation)

public:
    // The fill colour starts black: a loaded record sets it.
    DecoratedAnnotation() = default;
    // Width 1, not outlined, not filled, fill colour white with alpha 0.
    explicit DecoratedAnnotation(Object* parent);

    // Keys "LineWidth" (float), "IsOutlined" (bool), "FillColor" (byte block)
    // and "IsFilled" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // "Line Width" ("%.1f", at least 1), "Outlined", "Fill Color" and
    // "Filled"; other names go to Geometric2d.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    float GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(float width) { m_lineWidth = width; }
    bool GetIsOutlined() const { return m_isOutlined; }
    void SetIsOutlined(bool outlined) { m_isOutlined = outlined; }
    Color GetFillColor() const { return m_fillColor; }
    void SetFillColor(const Color& color) { m_fillColor = color; }
    bool GetIsFilled() const { return m_isFilled; }
    void SetIsFilled(bool filled) { m_isFilled = filled; }

protected:
    DecoratedAnnotation(const DecoratedAnnotation& other) = default;

    // The shape's hidden or clipped parent hides it.
    bool IsParentShown() const;
    // The colour of selected outlines and handles, or the own colour.
    Color DrawingColor() const { return IsSelected() ? Color::Selected() : GetColor(); }
    // The outline, the fill and the own colour, in the order Create takes them.
    void SetDecoration(float width, const Color& color, bool outlined, const Color& fillColor, bool filled);

private:
    float m_lineWidth = 1.0f;
    bool m_isOutlined = false;
    bool m_isFilled = false;
    Color m_fillColor;
};

} // namespace Orlun_MolecularDataModel
