#pragma once
// The neighbour-list set-up of the contact monitors. The list's grid spans
// 645 cut-offs each way from its origin and never reports a point outside
// it: positions are filed relative to the centre of the atoms' box, and the
// cut-off grows, when the atoms spread wider than the grid, until it holds
// them all. The exact test of each pair found decides; a wider cut-off only
// finds more candidates.

#include "core/NeighborList.h"
#include "core/Point3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

// Calls visit(a, b) for each pair of candidates (anything with a position)
// that the neighbour list finds within reach of each other.
template <typename Candidate, typename Visit>
void ForEachContact(const std::vector<Candidate>& candidates, double reach, Visit visit)
{
    if (candidates.size() < 2)
        return;
    Point3d high = Point3d::minimum;
    Point3d low = Point3d::maximum;
    for (const Candidate& candidate : candidates) {
        const Point3d& p = candidate.position;
        if (std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ())) {
            high.Maximum(p);
            low.Minimum(p);
        }
    }
    NeighborList neighbours(GridCutoff(reach, low, high), 1003);
    const Point3d centre = GridCentre(low, high);
    for (const Candidate& candidate : candidates)
        neighbours.Add(candidate.position - centre);
    std::vector<int> rowStart;
    std::vector<int> partners;
    neighbours.GetPairRows(rowStart, partners);
    for (size_t i = 0; i < candidates.size(); ++i)
        for (int k = rowStart[i]; k < rowStart[i + 1]; ++k)
            visit(candidates[i], candidates[static_cast<size_t>(partners[static_cast<size_t>(k)])]);
}

} // namespace Orlun_MolecularDataModel
