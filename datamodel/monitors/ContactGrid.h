#pragma once
// The neighbour-list set-up of the contact monitors. The list's grid spans
// 645 cut-offs each way from its origin and never reports a point outside
// it: positions are filed relative to the centre of the atoms' box, and the
// cut-off grows, when the atoms spread wider than the grid, until it holds
// them all. The exact test of each pair found decides; a wider cut-off only
// finds more candidates.

#include "core/Point3d.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

// The box is low .. high over the finite positions (low above high: none).
inline double GridCutoff(double reach, const Point3d& low, const Point3d& high)
{
    double span = 0.0;
    if (low.GetX() <= high.GetX())
        span = std::max({high.GetX() - low.GetX(), high.GetY() - low.GetY(), high.GetZ() - low.GetZ()});
    // Just past the reach, as the list's own test is strict.
    return std::max({reach * (1.0 + 1e-5), span / 1280.0, 1e-3});
}

inline Point3d GridCentre(const Point3d& low, const Point3d& high)
{
    return low.GetX() <= high.GetX() ? low.MidPoint(high) : Point3d::origin;
}

} // namespace Orlun_MolecularDataModel
