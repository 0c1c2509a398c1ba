#pragma once
// A text of a colour, font family and size in points; the base of the 3-D
// texts. The family numbers are shared with the overlay texts.

#include "core/Color.h"
#include "core/GraphicsPrimitive.h"

#include <string>

namespace Orlun_MolecularDataModel {

class TextPrimitive : public UnlitPrimitive {
public:
    enum FontFamily : int32_t { Helvetica = 1, Times = 2, Courier = 3 };

    TextPrimitive() = default;
    // A null text is taken as empty.
    TextPrimitive(const char* text, const Color& color, FontFamily family, int size, unsigned int id)
        : UnlitPrimitive(id), m_text(text != nullptr ? text : ""), m_color(color), m_fontFamily(family), m_size(size)
    {
    }

    const char* GetText() const { return m_text.c_str(); }
    void SetText(const char* text) { m_text = text != nullptr ? text : ""; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    FontFamily GetFontFamily() const { return m_fontFamily; }
    void SetFontFamily(FontFamily family) { m_fontFamily = family; }
    // In points.
    int GetSize() const { return m_size; }
    void SetSize(int size) { m_size = size; }

    // ID, colour (A kept), text, font family, size.
    void Serialize(CArchive& ar);

private:
    std::string m_text;
    Color m_color;
    FontFamily m_fontFamily = Helvetica;
    int32_t m_size = 8;
};

} // namespace Orlun_MolecularDataModel
