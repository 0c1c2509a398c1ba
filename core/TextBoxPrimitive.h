#pragma once
// A screen-space text wrapped in a box of a width, optionally showing the
// box's handles.

#include "core/TextStringPrimitive.h"

namespace Orlun_MolecularDataModel {

class TextBoxPrimitive : public TextStringPrimitive {
public:
    explicit TextBoxPrimitive(unsigned int id = 0) : TextStringPrimitive(id) {}
    TextBoxPrimitive(float boxWidth, bool showHandles, const std::string& text, FontFamily family, int fontSize,
                     const Point2d& origin, bool isOutlined, const Color& foreground, int outlineWidth,
                     bool isFilled, const Color& background, unsigned int id)
        : TextStringPrimitive(text, family, fontSize, origin, isOutlined, foreground, outlineWidth, isFilled,
                              background, id),
          m_boxWidth(boxWidth), m_showHandles(showHandles)
    {
    }
    TextBoxPrimitive(const std::string& text, FontFamily family, int fontSize, const Point2d& origin,
                     bool isOutlined, const Color& foreground, int outlineWidth, bool isFilled,
                     const Color& background, unsigned int id)
        : TextStringPrimitive(text, family, fontSize, origin, isOutlined, foreground, outlineWidth, isFilled,
                              background, id)
    {
    }

    float GetBoxWidth() const { return m_boxWidth; }
    void SetBoxWidth(float width) { m_boxWidth = width; }
    bool GetShowHandles() const { return m_showHandles; }
    void SetShowHandles(bool show) { m_showHandles = show; }

    // The text-string fields, the box width as a float and the handles flag
    // as a 32-bit int (only 1 reads as shown).
    void Serialize(CArchive& ar) override;

private:
    float m_boxWidth = 0.0f;
    bool m_showHandles = false;
};

} // namespace Orlun_MolecularDataModel
