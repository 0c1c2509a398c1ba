#pragma once
// A text box that points at a model location. The renderer stores the
// location's screen projection in it (SetLocation2d) every time it draws the
// list; until then the 2-D location is (0, 0).

#include "core/Point3d.h"
#include "core/TextBoxPrimitive.h"

namespace Orlun_MolecularDataModel {

class TextCalloutPrimitive : public TextBoxPrimitive {
public:
    explicit TextCalloutPrimitive(unsigned int id = 0) : TextBoxPrimitive(id) {}
    TextCalloutPrimitive(const Point3d& location, float boxWidth, bool showHandles, const std::string& text,
                         FontFamily family, int fontSize, const Point2d& origin, bool isOutlined,
                         const Color& foreground, int outlineWidth, bool isFilled, const Color& background,
                         unsigned int id)
        : TextBoxPrimitive(boxWidth, showHandles, text, family, fontSize, origin, isOutlined, foreground,
                           outlineWidth, isFilled, background, id),
          m_location(location)
    {
    }
    TextCalloutPrimitive(float boxWidth, bool showHandles, const std::string& text, FontFamily family, int fontSize,
                         const Point2d& origin, bool isOutlined, const Color& foreground, int outlineWidth,
                         bool isFilled, const Color& background, unsigned int id)
        : TextBoxPrimitive(boxWidth, showHandles, text, family, fontSize, origin, isOutlined, foreground,
                           outlineWidth, isFilled, background, id)
    {
    }

    const Point3d& GetLocation() const { return m_location; }
    void SetLocation(const Point3d& location) { m_location = location; }
    const Point2d& GetLocation2d() const { return m_location2d; }
    void SetLocation2d(const Point2d& location) { m_location2d = location; }

    // The text-box fields, the location (its width follows the object
    // schema), the 2-D location.
    void Serialize(CArchive& ar) override;

private:
    Point3d m_location;
    Point2d m_location2d;
};

} // namespace Orlun_MolecularDataModel
