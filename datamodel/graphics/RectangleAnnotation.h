#pragma once
// A rectangle of the overlay between two corners, kept normalised: corner 0
// holds the minima.

#include "core/Point2d.h"
#include "datamodel/graphics/DecoratedAnnotation.h"

#include <string>

namespace Orlun_MolecularDataModel {

class RectangleAnnotation : public DecoratedAnnotation {
    DECLARE_MODEL_CLASS(RectangleAnnotation)

public:
    RectangleAnnotation() = default;
    // Both corners at the origin.
    explicit RectangleAnnotation(Object* parent);

    // Key "Corners" (byte block).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // The rectangle in its own outline colour (also while selected), and four
    // handles while selected.
    void NormalDisplay(DisplayList3D& list) override;

    void GetCorners(Point2d::Array& corners) const { corners = m_corners; }
    // The first two points, normalised; an array of fewer keeps the corners.
    void SetCorners(const Point2d::Array& corners);
    // Swaps the x values when the second is not at least the first, and the y
    // values when the first is greater than the second.
    void Normalize();

    // A RectangleAnnotation target is updated itself; else a new rectangle is
    // made under target. Null for a null target.
    static RectangleAnnotation* Create(Object* target, const Point2d& corner, const Point2d& opposite, float width,
                                       Color color, bool outlined, Color fillColor, bool filled);

protected:
    RectangleAnnotation(const RectangleAnnotation& other) = default;

private:
    Point2d::Array m_corners{Point2d(), Point2d()};
};

} // namespace Orlun_MolecularDataModel
