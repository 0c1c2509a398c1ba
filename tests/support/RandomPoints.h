#pragma once
// Test support: reproducible random points from the core's generator.

#include "core/Point3d.h"
#include "core/Random.h"

#include <cstdint>

namespace RandomPoints {

// One point from three draws, in the order x, y, z.
inline Orlun_MolecularDataModel::Point3d Next(Orlun_MolecularDataModel::RandomSequence& s)
{
    const double x = s();
    const double y = s();
    const double z = s();
    return Orlun_MolecularDataModel::Point3d(x, y, z);
}

// count points with every coordinate uniform between low and high, the same for the same seed.
inline Orlun_MolecularDataModel::Point3d::Array Cloud(uint32_t seed, int count, double low, double high)
{
    Orlun_MolecularDataModel::RandomInteger generator(seed);
    Orlun_MolecularDataModel::UniformRandomSequence coordinate(generator, low, high);
    Orlun_MolecularDataModel::Point3d::Array points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back(Next(coordinate));
    return points;
}

} // namespace RandomPoints
