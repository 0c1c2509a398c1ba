/*
 * Names an open polyline kind of UnlitLinePrimitive; its constructors forward their arguments to
 * the base unchanged, and it adds no state of its own.
 */
#pragma once
// A screen-space open polyline.

#include "core/UnlitLinePrimitive.h"

namespace Orlun_MolecularDataModel {

class PolylinePrimitive : public UnlitLinePrimitive {
public:
    PolylinePrimitive() = default;
    PolylinePrimitive(const Point2d::Array& points, const Color& color, int width, unsigned int id)
        : UnlitLinePrimitive(points, color, width, id)
    {
    }
    PolylinePrimitive(const Color& color, int width, unsigned int id) : UnlitLinePrimitive(color, width, id) {}
};

} // namespace Orlun_MolecularDataModel
