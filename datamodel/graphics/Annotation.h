#pragma once
// A label of a positioned object, drawn beside it in 3-D: the text is the
// object's label, the colour its colour, the place its position. It is a child
// of the object it annotates and goes with it.

#include "core/Color.h"
#include "core/Point3d.h"
#include "core/TextPrimitive.h"
#include "datamodel/objects/Geometric.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class Annotation : public Geometric {
    DECLARE_MODEL_CLASS(Annotation)

public:
    Annotation();
    explicit Annotation(Object* parent);

    // The Geometric part, then the font family and size as int32.
    void Serialize(CArchive& ar) override;
    // Keys "Font" (compressed int) and "Font Size" (raw int32).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // "Label" for every annotation class.
    std::string GetCommonName() const override;
    // The parent's colour.
    void SetDefaultColor() override;
    // "FontSize" (at least 1) and "FontFamily"; other names go to Geometric.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // One 3-D text at the own position, in front of the parent's drawing.
    void NormalDisplay(DisplayList3D& list) override;

    // "Times" and "Courier" exactly; any other text gives Helvetica.
    void SetFont(const std::string& name);
    void SetFont(TextPrimitive::FontFamily family) { m_fontFamily = family; }
    TextPrimitive::FontFamily GetFont() const { return static_cast<TextPrimitive::FontFamily>(m_fontFamily); }
    void SetFontSize(int size) { m_fontSize = size; }
    int GetFontSize() const { return m_fontSize; }

    // Labels target with its colour at its position (see the last form).
    static Annotation* Create(Geometric* target, const std::string& text);
    static Annotation* Create(Geometric* target, const std::string& text, Color color);
    // An Annotation target is updated itself; else the first annotation child
    // (of any annotation class) is; else a new Annotation is made under target.
    // Null for a null target.
    static Annotation* Create(Geometric* target, const std::string& text, Color color, Point3d position);

protected:
    Annotation(const Annotation& other) = default;

    // Colour of the primitives: the selection colour while selected.
    Color DrawingColor() const;

private:
    int32_t m_fontFamily = TextPrimitive::Helvetica;
    int32_t m_fontSize = 8;
};

} // namespace Orlun_MolecularDataModel
