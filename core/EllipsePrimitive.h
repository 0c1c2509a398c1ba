#pragma once
// A screen-space ellipse centred at the origin, with half-axes size.x and
// size.y; its bounding corners are origin +- size.

#include "core/RectanglePrimitive.h"

namespace Orlun_MolecularDataModel {

class EllipsePrimitive : public RectanglePrimitive {
public:
    EllipsePrimitive() = default;
    EllipsePrimitive(const Point2d& size, const Point2d& origin, bool isOutlined, const Color& foreground,
                     int outlineWidth, bool isFilled, const Color& background, unsigned int id)
        : RectanglePrimitive(size, origin, isOutlined, foreground, outlineWidth, isFilled, background, id)
    {
    }
    EllipsePrimitive(const Point2d& origin, bool isOutlined, const Color& foreground, int outlineWidth,
                     bool isFilled, const Color& background, unsigned int id)
        : RectanglePrimitive(origin, isOutlined, foreground, outlineWidth, isFilled, background, id)
    {
    }
};

} // namespace Orlun_MolecularDataModel
