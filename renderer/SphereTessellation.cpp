/*
 * Works out the ring vectors of a unit sphere once, so that each sphere added to a batch costs
 * only a scale and an offset per vertex. AddSphere lays down the top pole, the rings and, for a
 * whole sphere, the bottom pole, then refers to them by index.
 */
#include "renderer/SphereTessellation.h"

#include "renderer/TriangleBatch.h"

#include <cmath>
#include <numbers>

using Orlun_MolecularDataModel::Color;

SphereTessellation::SphereTessellation(int slices, int stacks) : m_slices(slices), m_stacks(stacks)
{
    // Three doubles for each of slices x (stacks - 1) ring vectors; the poles are not stored.
    m_vectors.reserve(3 * static_cast<size_t>(slices) * (stacks - 1));
    for (int i = 1; i < stacks; ++i) {
        const double polar = std::numbers::pi * i / stacks;
        for (int j = 0; j < slices; ++j) {
            const double azimuth = 2 * std::numbers::pi * j / slices;
            m_vectors.push_back(std::cos(azimuth) * std::sin(polar));
            m_vectors.push_back(std::sin(azimuth) * std::sin(polar));
            m_vectors.push_back(std::cos(polar));
        }
    }
}

void SphereTessellation::AddSphere(TriangleBatch& batch, const double centre[3], double radius, const Color& color,
                                   bool whole) const
{
    const int n = m_slices;
    // A half sphere stops at ring stacks / 2, which is the equator when stacks is even: with 4
    // stacks it keeps rings 1 and 2 of 3.
    const int lastRing = whole ? m_stacks - 1 : m_stacks / 2;
    const auto addVertex = [&](const double* v) {
        const double position[3] = {centre[0] + radius * v[0], centre[1] + radius * v[1], centre[2] + radius * v[2]};
        return batch.AddVertex(position, v, color);
    };
    const double top[3] = {0.0, 0.0, 1.0};
    const double bottom[3] = {0.0, 0.0, -1.0};
    const unsigned int topPole = addVertex(top);
    // The rings follow the top pole directly, so ring(j, i) is counted from this index.
    const unsigned int firstRing = batch.GetNumVertices();
    for (int i = 1; i <= lastRing; ++i)
        for (int j = 0; j < n; ++j)
            addVertex(Get(j, i));
    // j % n wraps the last slice back to the first, closing each ring: with n = 8, ring(8, 1) is
    // ring(0, 1).
    const auto ring = [&](int j, int i) { return firstRing + static_cast<unsigned int>((i - 1) * n + j % n); };

    for (int j = 0; j < n; ++j)
        batch.AddTriangle(topPole, ring(j, 1), ring(j + 1, 1));
    if (whole) {
        // Around the other way, so that it faces outwards too.
        const unsigned int bottomPole = addVertex(bottom);
        for (int j = n; j > 0; --j)
            batch.AddTriangle(bottomPole, ring(j, lastRing), ring(j - 1, lastRing));
    }
    for (int i = 1; i < lastRing; ++i)
        for (int j = 0; j < n; ++j) {
            // Two triangles per quad between rings i and i + 1, turning the same way as the top
            // fan.
            batch.AddTriangle(ring(j, i), ring(j, i + 1), ring(j + 1, i + 1));
            batch.AddTriangle(ring(j, i), ring(j + 1, i + 1), ring(j + 1, i));
        }
}
