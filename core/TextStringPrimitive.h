#pragma once
// A screen-space text placed at its origin, with an optional text cursor
// (a character index into the text).

#include "core/TextPrimitive.h"
#include "core/UnlitShapePrimitive.h"

#include <string>

namespace Orlun_MolecularDataModel {

class TextStringPrimitive : public UnlitShapePrimitive {
public:
    using FontFamily = TextPrimitive::FontFamily;

    explicit TextStringPrimitive(unsigned int id = 0) : UnlitShapePrimitive(id) {}
    TextStringPrimitive(const std::string& text, FontFamily family, int fontSize, const Point2d& origin,
                        bool isOutlined, const Color& foreground, int outlineWidth, bool isFilled,
                        const Color& background, unsigned int id)
        : UnlitShapePrimitive(origin, isOutlined, foreground, outlineWidth, isFilled, background, id), m_text(text),
          m_fontFamily(family), m_fontSize(fontSize)
    {
    }
    TextStringPrimitive(const Point2d& origin, bool isOutlined, const Color& foreground, int outlineWidth,
                        bool isFilled, const Color& background, unsigned int id)
        : UnlitShapePrimitive(origin, isOutlined, foreground, outlineWidth, isFilled, background, id)
    {
    }

    const std::string& GetTextString() const { return m_text; }
    void SetTextString(const std::string& text) { m_text = text; }
    FontFamily GetFontFamily() const { return m_fontFamily; }
    void SetFontFamily(FontFamily family) { m_fontFamily = family; }
    // By face name, case-sensitive: "Times", "Courier", anything else Helvetica.
    void SetFontFamily(const std::string& face);
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    int GetCursorPosition() const { return m_cursorPosition; }
    void SetCursorPosition(int position) { m_cursorPosition = position; }
    bool GetShowCursor() const { return m_showCursor; }
    void SetShowCursor(bool show) { m_showCursor = show; }

    // The shape fields, text, font family, font size, cursor position and
    // the cursor flag as 32-bit ints (only 1 reads as shown).
    void Serialize(CArchive& ar) override;

private:
    std::string m_text;
    FontFamily m_fontFamily = TextPrimitive::Helvetica;
    int32_t m_fontSize = 8;
    int32_t m_cursorPosition = 0;
    bool m_showCursor = false;
};

} // namespace Orlun_MolecularDataModel
