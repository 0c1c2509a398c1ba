#pragma once
// The wire sphere of the sphere features: three great circles and six
// circles at half the radius along each axis.

#include "core/Color.h"
#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {

class DisplayList3D;

void AddWireSphere(DisplayList3D& list, const Point3d& center, float radius, int segments, const Color& color,
                   unsigned id);

} // namespace Orlun_MolecularDataModel
