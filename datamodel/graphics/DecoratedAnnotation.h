#pragma once
// The base of the filled or outlined 2-D screen shapes (rectangles, ellipses,
// text strings, text boxes, callouts). Only the class itself stands here, so
// that documents holding annotations load (each shape this build does not know
// is read as this class) and the document reader can find them; it stands until
// the graphics subsystem with the shapes is built.

#include "datamodel/objects/Geometric2d.h"

namespace Orlun_MolecularDataModel {

class DecoratedAnnotation : public Geometric2d {
    DECLARE_MODEL_CLASS(DecoratedAnnotation)

public:
    DecoratedAnnotation() = default;
    explicit DecoratedAnnotation(Object* parent);

protected:
    DecoratedAnnotation(const DecoratedAnnotation& other) = default;
};

} // namespace Orlun_MolecularDataModel
