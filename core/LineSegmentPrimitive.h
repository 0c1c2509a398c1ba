#pragma once
// A screen-space line segment: an unlit line of exactly two points once its
// points are set.

#include "core/UnlitLinePrimitive.h"

namespace Orlun_MolecularDataModel {

class LineSegmentPrimitive : public UnlitLinePrimitive {
public:
    LineSegmentPrimitive() = default;
    LineSegmentPrimitive(const Point2d& p1, const Point2d& p2, const Color& color, int width, unsigned int id)
        : UnlitLinePrimitive(Point2d::Array{p1, p2}, color, width, id)
    {
    }
    // No points until SetPoints.
    LineSegmentPrimitive(const Color& color, int width, unsigned int id) : UnlitLinePrimitive(color, width, id) {}

    // Keeps the first two points; an array of fewer leaves the segment as it was.
    void SetPoints(const Point2d::Array& points) override;
};

} // namespace Orlun_MolecularDataModel
