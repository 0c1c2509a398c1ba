/*
 * Builds a one-component float volume with n intervals and spacing 1/n on each axis, starting at
 * the origin. It then fills it point by point with the summed Gaussian field and returns it by
 * value.
 */
#pragma once
// The contouring benchmarks' field: eight Gaussians of width 0.08 spread over
// the unit cube, sampled on an (n + 1)^3 grid.

#include "datamodel/graphics/NComponentVolume.h"

#include <cmath>
#include <vector>

inline Orlun_MolecularDataModel::NComponentVolume<float> Gaussians(int n)
{
    using namespace Orlun_MolecularDataModel;
    // For n = 100, h = 0.01, and the samples run from 0 to 1 inclusive on each axis.
    const float h = 1.0f / n;
    NComponentVolume<float> grid(1, n, n, n, Point3d(0, 0, 0), h, h, h);
    const double centres[8][3] = {{0.3, 0.3, 0.3}, {0.7, 0.3, 0.3}, {0.3, 0.7, 0.3}, {0.7, 0.7, 0.35},
                                  {0.3, 0.3, 0.7}, {0.65, 0.3, 0.7}, {0.3, 0.7, 0.7}, {0.7, 0.7, 0.7}};
    // p runs with k fastest, so point (i, j, k) lands at index (i·(n+1) + j)·(n+1) + k.
    std::vector<float> values(static_cast<size_t>(grid.GetNumPoints()));
    size_t p = 0;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) {
                double sum = 0.0;
                for (const auto& c : centres) {
                    const double dx = i * h - c[0], dy = j * h - c[1], dz = k * h - c[2];
                    // The denominator 2·0.08² is 0.0128, so a point 0.08 from a centre gains
                    // exp(-0.5) ≈ 0.61 from it.
                    sum += std::exp(-(dx * dx + dy * dy + dz * dz) / (2 * 0.08 * 0.08));
                }
                values[p++] = static_cast<float>(sum);
            }
    grid.SetComponent(0, values);
    return grid;
}
