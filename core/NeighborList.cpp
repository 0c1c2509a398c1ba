#include "core/NeighborList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace Orlun_MolecularDataModel {

namespace {

struct Offset {
    int dx, dy, dz;
};

// The cell itself and its 26 neighbours, in the order the ids are reported.
constexpr Offset neighborhood[27] = {
    {0, 0, 0},   {-1, 0, 0},  {1, 0, 0},   {0, 1, 0},   {-1, 1, 0},  {1, 1, 0},  {0, -1, 0},
    {-1, -1, 0}, {1, -1, 0},  {0, 1, -1},  {-1, 1, -1}, {1, 1, -1},  {0, 0, -1}, {-1, 0, -1},
    {1, 0, -1},  {0, -1, -1}, {-1, -1, -1}, {1, -1, -1}, {0, 1, 1},   {-1, 1, 1}, {1, 1, 1},
    {0, 0, 1},   {-1, 0, 1},  {1, 0, 1},   {0, -1, 1},  {-1, -1, 1}, {1, -1, 1},
};

// One of each pair of opposite neighbours, so that each pair of adjacent
// cells is visited once.
constexpr size_t halfShellSize = 13;
constexpr Offset halfShell[halfShellSize] = {
    {1, 0, 0},  {-1, -1, 0}, {0, -1, 0}, {1, -1, 0},  {-1, 1, 1}, {0, 1, 1}, {1, 1, 1},
    {-1, 0, 1}, {0, 0, 1},   {1, 0, 1},  {-1, -1, 1}, {0, -1, 1}, {1, -1, 1},
};

// Point3d::Distance2 (a difference rounded to float, squared in double),
// inline: the searches run it for every candidate pair.
inline double SquaredDistance(const Point3d& a, const Point3d& b)
{
    const double dx = static_cast<float>(b.GetX() - a.GetX());
    const double dy = static_cast<float>(b.GetY() - a.GetY());
    const double dz = static_cast<float>(b.GetZ() - a.GetZ());
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

NeighborList::NeighborList(double cutoff, int hashSize)
    // A cut-off that is not positive (or not a number) keeps unit cells, and
    // with a squared cut-off of 0 nothing is strictly within it.
    : m_inverseCellSize(cutoff > 0.0 ? 1.0 / cutoff : 1.0),
      m_cutoff2(cutoff > 0.0 ? cutoff * cutoff : 0.0),
      m_gridOrigin(-(cellsPerAxis / 2) * (cutoff > 0.0 ? cutoff : 1.0))
{
    if (hashSize > 0)
        m_cells.rehash(static_cast<size_t>(hashSize));
}

NeighborList::~NeighborList() = default;

int NeighborList::GetSubIndex(double v) const
{
    // Kept in double until known to be in range: the conversion of a far
    // coordinate to int would overflow.
    const double s = std::floor((v - m_gridOrigin) * m_inverseCellSize);
    if (!(s >= 0.0))
        return -1;
    if (s >= cellsPerAxis)
        return cellsPerAxis;
    return static_cast<int>(s);
}

int NeighborList::GetIndex(int ix, int iy, int iz)
{
    return iz + ix * cellsPerAxis * cellsPerAxis + iy * cellsPerAxis;
}

int NeighborList::GetIndex(const Point3d& p) const
{
    const int ix = GetSubIndex(p.GetX());
    const int iy = GetSubIndex(p.GetY());
    const int iz = GetSubIndex(p.GetZ());
    return IsInGrid(ix, iy, iz) ? GetIndex(ix, iy, iz) : -1;
}

bool NeighborList::IsInGrid(int ix, int iy, int iz)
{
    return ix >= 0 && ix < cellsPerAxis && iy >= 0 && iy < cellsPerAxis && iz >= 0 && iz < cellsPerAxis;
}

int NeighborList::Add(const Point3d& p)
{
    const int id = static_cast<int>(m_points.size());
    m_points.push_back(VoxelData{id, p});
    m_cellOf.push_back(GetIndex(p));
    return id;
}

void NeighborList::FileNewPoints() const
{
    for (; m_filed < m_points.size(); ++m_filed) {
        if (m_cellOf[m_filed] >= 0)
            m_cells[static_cast<uint32_t>(m_cellOf[m_filed])].push_back(m_points[m_filed]);
    }
}

int NeighborList::GetNeighbors(const Point3d& p, double radius, std::vector<int>& out) const
{
    return Search(p, radius * radius, out);
}

int NeighborList::GetNeighbors(const Point3d& p, std::vector<int>& out) const
{
    return Search(p, m_cutoff2, out);
}

int NeighborList::Search(const Point3d& p, double radius2, std::vector<int>& out) const
{
    FileNewPoints();
    // A point outside the grid still finds the grid cells next to it.
    const int ix = GetSubIndex(p.GetX());
    const int iy = GetSubIndex(p.GetY());
    const int iz = GetSubIndex(p.GetZ());
    int nearest = -1;
    double nearest2 = 0.0;
    for (const Offset& o : neighborhood) {
        if (!IsInGrid(ix + o.dx, iy + o.dy, iz + o.dz))
            continue;
        const auto cell = m_cells.find(static_cast<uint32_t>(GetIndex(ix + o.dx, iy + o.dy, iz + o.dz)));
        if (cell == m_cells.end())
            continue;
        for (const VoxelData& record : cell->second) {
            const double d2 = SquaredDistance(p, record.position);
            if (d2 < radius2) {
                out.push_back(record.id);
                if (nearest < 0 || d2 < nearest2) {
                    nearest = record.id;
                    nearest2 = d2;
                }
            }
        }
    }
    return nearest;
}

int NeighborList::GetPairs(std::vector<int>& first, std::vector<int>& second) const
{
    // The points sorted by cell index, then by id: each cell's records lie
    // together, in the order they were added, and neighbouring cells lie close
    // in memory, so that the cost per point stays flat however many points
    // there are and in whatever order they came.
    std::vector<uint64_t> sorted;
    sorted.reserve(m_points.size());
    for (size_t id = 0; id < m_points.size(); ++id) {
        if (m_cellOf[id] >= 0)
            sorted.push_back(static_cast<uint64_t>(m_cellOf[id]) << 32 | id);
    }
    std::sort(sorted.begin(), sorted.end());

    std::vector<int> ids(sorted.size());
    Point3d::Array positions(sorted.size());
    std::vector<uint32_t> cellIndex;
    std::vector<size_t> cellStart;
    for (size_t k = 0; k < sorted.size(); ++k) {
        const uint32_t index = static_cast<uint32_t>(sorted[k] >> 32);
        if (cellIndex.empty() || cellIndex.back() != index) {
            cellIndex.push_back(index);
            cellStart.push_back(k);
        }
        ids[k] = static_cast<int>(sorted[k] & 0xFFFFFFFFu);
        positions[k] = m_points[static_cast<size_t>(ids[k])].position;
    }
    cellStart.push_back(sorted.size());
    const size_t cellCount = cellIndex.size();

    // The occupied half-shell neighbours of every cell (-1 for none). A fixed
    // offset on the grid is a fixed step in the index, so one forward sweep
    // over the sorted indices finds them all.
    std::vector<std::array<int, halfShellSize>> neighbors(cellCount);
    for (size_t o = 0; o < halfShellSize; ++o) {
        const Offset& off = halfShell[o];
        const int64_t step = off.dz + static_cast<int64_t>(off.dy) * cellsPerAxis +
                             static_cast<int64_t>(off.dx) * cellsPerAxis * cellsPerAxis;
        size_t cursor = 0;
        for (size_t c = 0; c < cellCount; ++c) {
            neighbors[c][o] = -1;
            const int ix = static_cast<int>(cellIndex[c] / (cellsPerAxis * cellsPerAxis));
            const int iy = static_cast<int>(cellIndex[c] / cellsPerAxis % cellsPerAxis);
            const int iz = static_cast<int>(cellIndex[c] % cellsPerAxis);
            if (!IsInGrid(ix + off.dx, iy + off.dy, iz + off.dz))
                continue;
            const int64_t target = static_cast<int64_t>(cellIndex[c]) + step;
            while (cursor < cellCount && cellIndex[cursor] < target)
                ++cursor;
            if (cursor < cellCount && cellIndex[cursor] == target)
                neighbors[c][o] = static_cast<int>(cursor);
        }
    }

    // Calls emit(id, id) for each pair of cell c: its own pairs in record
    // order, then those with each half-shell neighbour in table order.
    const auto visitPairs = [&](size_t c, auto&& emit) {
        for (size_t i = cellStart[c]; i < cellStart[c + 1]; ++i) {
            for (size_t j = i + 1; j < cellStart[c + 1]; ++j) {
                if (SquaredDistance(positions[i], positions[j]) < m_cutoff2)
                    emit(ids[i], ids[j]);
            }
        }
        for (const int n : neighbors[c]) {
            if (n < 0)
                continue;
            const size_t other = static_cast<size_t>(n);
            for (size_t i = cellStart[c]; i < cellStart[c + 1]; ++i) {
                for (size_t j = cellStart[other]; j < cellStart[other + 1]; ++j) {
                    if (SquaredDistance(positions[i], positions[j]) < m_cutoff2)
                        emit(ids[i], ids[j]);
                }
            }
        }
    };

    // The cells report in the order they were first occupied (by their first
    // id): count each cell's pairs, then write them in their place.
    std::vector<size_t> pairCount(cellCount, 0);
    for (size_t c = 0; c < cellCount; ++c) {
        size_t count = 0;
        visitPairs(c, [&count](int, int) { ++count; });
        pairCount[c] = count;
    }
    std::vector<size_t> byFirstId(cellCount);
    std::iota(byFirstId.begin(), byFirstId.end(), size_t{0});
    std::sort(byFirstId.begin(), byFirstId.end(),
              [&](size_t a, size_t b) { return ids[cellStart[a]] < ids[cellStart[b]]; });
    std::vector<size_t> writeAt(cellCount);
    size_t total = first.size();
    for (const size_t c : byFirstId) {
        writeAt[c] = total;
        total += pairCount[c];
    }
    first.resize(total);
    second.resize(total);
    for (size_t c = 0; c < cellCount; ++c) {
        size_t k = writeAt[c];
        visitPairs(c, [&](int a, int b) {
            first[k] = a;
            second[k] = b;
            ++k;
        });
    }
    return static_cast<int>(first.size());
}

} // namespace Orlun_MolecularDataModel
