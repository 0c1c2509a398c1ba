#pragma once
// An ellipse of the overlay: the centre is the XY position, the size its two
// radii.

#include "core/Point2d.h"
#include "datamodel/graphics/DecoratedAnnotation.h"

#include <string>

namespace Orlun_MolecularDataModel {

class EllipseAnnotation : public DecoratedAnnotation {
    DECLARE_MODEL_CLASS(EllipseAnnotation)

public:
    EllipseAnnotation() = default;
    // Size (0, 0).
    explicit EllipseAnnotation(Object* parent);

    // Key "Size" (byte block).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // The ellipse, and while selected its bounding box and four handles.
    void NormalDisplay(DisplayList3D& list) override;

    Point2d GetSize() const { return m_size; }
    void SetSize(const Point2d& size) { m_size = size; }

    // An EllipseAnnotation target is updated itself; else a new ellipse is made
    // under target. Null for a null target.
    static EllipseAnnotation* Create(Object* target, const Point2d& centre, const Point2d& radii, float width,
                                     Color color, bool outlined, Color fillColor, bool filled);

protected:
    EllipseAnnotation(const EllipseAnnotation& other) = default;

private:
    Point2d m_size;
};

} // namespace Orlun_MolecularDataModel
