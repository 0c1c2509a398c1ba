#pragma once
// What the view commands share: moving the model matrix and carrying 2-D
// annotations along.

#include "core/Matrix4x4.h"
#include "core/Point2d.h"
#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {
class ChemDoc;
class Object;
} // namespace Orlun_MolecularDataModel

namespace ViewMoves {

using Orlun_MolecularDataModel::ChemDoc;
using Orlun_MolecularDataModel::Object;
using Orlun_MolecularDataModel::Point2d;
using Orlun_MolecularDataModel::Point3d;

// The model matrix becomes M x T(-centre).
void MoveToOrigin(ChemDoc& doc, const Point3d& centre);
// Every visible Geometric2d below root moves by delta.
void TranslateVisible2d(Object& root, const Point2d& delta);
// The largest side of the box plus 5, or 10 when that side is below 1.
double FittingViewSize(const Point3d& min, const Point3d& max);

} // namespace ViewMoves
