/*
 * Declares a rectangle shape that adds a 2-D size to the origin, outline and fill settings kept by
 * its unlit shape base; Serialize handles the base fields before the size.
 */
#pragma once
// A screen-space rectangle with a corner at the origin, extending by size.

#include "core/UnlitShapePrimitive.h"

namespace Orlun_MolecularDataModel {

class RectanglePrimitive : public UnlitShapePrimitive {
public:
    RectanglePrimitive() = default;
    RectanglePrimitive(const Point2d& size, const Point2d& origin, bool isOutlined, const Color& foreground,
                       int outlineWidth, bool isFilled, const Color& background, unsigned int id)
        : UnlitShapePrimitive(origin, isOutlined, foreground, outlineWidth, isFilled, background, id), m_size(size)
    {
    }
    // Without a size argument the size keeps its default-constructed value until SetSize is
    // called.
    RectanglePrimitive(const Point2d& origin, bool isOutlined, const Color& foreground, int outlineWidth,
                       bool isFilled, const Color& background, unsigned int id)
        : UnlitShapePrimitive(origin, isOutlined, foreground, outlineWidth, isFilled, background, id)
    {
    }

    const Point2d& GetSize() const { return m_size; }
    void SetSize(const Point2d& size) { m_size = size; }

    // The shape fields, then the size.
    void Serialize(CArchive& ar) override;

private:
    // Extent from the origin, stored after the base fields.
    Point2d m_size;
};

} // namespace Orlun_MolecularDataModel
