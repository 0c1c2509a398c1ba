#include "datamodel/graphics/DecoratedAnnotation.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(DecoratedAnnotation, Geometric2d)

DecoratedAnnotation::DecoratedAnnotation(Object* parent) : Geometric2d(parent) {}

} // namespace Orlun_MolecularDataModel
