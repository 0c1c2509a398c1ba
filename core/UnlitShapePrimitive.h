#pragma once
// A screen-space shape at an origin, optionally outlined in the foreground
// colour and filled with the background colour: the base of the overlay
// rectangles, ellipses and texts.

#include "core/Color.h"
#include "core/GraphicsPrimitive.h"
#include "core/Point2d.h"

namespace Orlun_MolecularDataModel {

class UnlitShapePrimitive : public UnlitPrimitive {
public:
    // Outlined in white with width 1, not filled.
    explicit UnlitShapePrimitive(unsigned int id = 0) : UnlitPrimitive(id) {}
    UnlitShapePrimitive(const Point2d& origin, bool isOutlined, const Color& foreground, int outlineWidth,
                        bool isFilled, const Color& background, unsigned int id)
        : UnlitPrimitive(id), m_origin(origin), m_isOutlined(isOutlined), m_foreground(foreground),
          m_outlineWidth(outlineWidth), m_isFilled(isFilled), m_background(background)
    {
    }

    const Point2d& GetOrigin() const { return m_origin; }
    void SetOrigin(const Point2d& origin) { m_origin = origin; }
    bool GetIsOutlined() const { return m_isOutlined; }
    void SetIsOutlined(bool isOutlined) { m_isOutlined = isOutlined; }
    Color GetForegroundColor() const { return m_foreground; }
    void SetForegroundColor(const Color& color) { m_foreground = color; }
    int GetOutlineWidth() const { return m_outlineWidth; }
    void SetOutlineWidth(int width) { m_outlineWidth = width; }
    bool GetIsFilled() const { return m_isFilled; }
    void SetIsFilled(bool isFilled) { m_isFilled = isFilled; }
    Color GetBackgroundColor() const { return m_background; }
    void SetBackgroundColor(const Color& color) { m_background = color; }

    // ID, origin, the two colours (A kept), then the outlined flag, the
    // outline width and the filled flag as 32-bit ints.
    virtual void Serialize(CArchive& ar);

private:
    Point2d m_origin;
    bool m_isOutlined = true;
    Color m_foreground = Color::White();
    int32_t m_outlineWidth = 1;
    bool m_isFilled = false;
    Color m_background = Color::White();
};

} // namespace Orlun_MolecularDataModel
