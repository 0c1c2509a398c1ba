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

inline double Square(double v)
{
    return v * v;
}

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
{
    // A cut-off that is not positive (or not a number) keeps unit cells, and
    // with a squared cut-off of 0 nothing is strictly within it. One beyond
    // any float distance (an infinite one too) is cut to a length whose square
    // and grid extent stay finite.
    const bool positive = cutoff > 0.0;
    cutoff = positive ? std::min(cutoff, 1e150) : 1.0;
    m_inverseCellSize = 1.0 / cutoff;
    m_cutoff2 = positive ? cutoff * cutoff : 0.0;
    m_gridOrigin = -(cellsPerAxis / 2) * cutoff;

    if (hashSize > 0)
        m_cells.rehash(static_cast<size_t>(hashSize));

    // The pair search reaches a hair beyond the cut-off, as the distance
    // test rounds differences to float, which may pull a pair just beyond it
    // within. Its cells are a hair wider than half the cut-off, so that the
    // reach ends inside the last cells it needs rather than a hair into
    // more. The stencil holds the columns of cells after a cell's own in
    // cell order that some point of the cell may be that close to.
    m_reach2 = m_cutoff2 * (1.0 + 1e-6);
    const double reach2 = m_reach2;
    const double size = 0.5 / m_inverseCellSize * (1.0 + 1e-5);
    m_denseCellSize = size;
    const int span = static_cast<int>(std::ceil(std::sqrt(reach2) / size));
    const auto cellGap = [size](int offset) { return std::max(std::abs(offset) - 1, 0) * size; };
    for (int dx = 0; dx <= span; ++dx) {
        for (int dy = dx == 0 ? 0 : -span; dy <= span; ++dy) {
            const double left2 = reach2 - cellGap(dx) * cellGap(dx) - cellGap(dy) * cellGap(dy);
            if (left2 <= 0.0)
                continue;
            const int dz = std::min(span, static_cast<int>(std::sqrt(left2) / size) + 1);
            if (dx == 0 && dy == 0)
                m_ownColumnReach = dz;
            else
                m_stencil.push_back(StencilColumn{dx, dy, dz});
        }
    }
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

void NeighborList::Clear()
{
    m_points.clear();
    m_cellOf.clear();
    m_cells.clear();
    m_filed = 0;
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

bool NeighborList::FileInDenseGrid() const
{
    DenseGrid& grid = m_dense;
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    bool any = false;
    for (size_t id = 0; id < m_points.size(); ++id) {
        if (m_cellOf[id] < 0)
            continue;
        const Point3d& p = m_points[id].position;
        const double v[3] = {p.GetX(), p.GetY(), p.GetZ()};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = any ? std::min(low[axis], v[axis]) : v[axis];
            high[axis] = any ? std::max(high[axis], v[axis]) : v[axis];
        }
        any = true;
    }
    const double inverse = 1.0 / m_denseCellSize;
    double cellCount = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double cells = any ? std::floor((high[axis] - low[axis]) * inverse) + 1.0 : 0.0;
        cellCount *= cells;
        grid.cells[axis] = static_cast<int>(std::min(cells, 1e9));
    }
    if (cellCount > 8.0 * static_cast<double>(m_points.size()) + 4096.0)
        return false;
    grid.low = Point3d(low[0], low[1], low[2]);

    // A counting sort by cell, stable so that each cell keeps its points in
    // id order. cellStart counts into the entry after each cell, then holds
    // each cell's end while the points are placed, then is shifted back.
    const auto cells = static_cast<size_t>(cellCount);
    grid.cellStart.assign(cells + 1, 0);
    std::vector<int>& cellOfPoint = grid.cellOfPoint;
    cellOfPoint.resize(m_points.size());
    for (size_t id = 0; id < m_points.size(); ++id) {
        cellOfPoint[id] = -1;
        if (m_cellOf[id] < 0)
            continue;
        const Point3d& p = m_points[id].position;
        const double v[3] = {p.GetX(), p.GetY(), p.GetZ()};
        int index = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const int cell = static_cast<int>((v[axis] - low[axis]) * inverse);
            index = index * grid.cells[axis] + std::min(cell, grid.cells[axis] - 1);
        }
        cellOfPoint[id] = index;
        ++grid.cellStart[static_cast<size_t>(index) + 1];
    }
    for (size_t c = 1; c <= cells; ++c)
        grid.cellStart[c] += grid.cellStart[c - 1];
    grid.ids.resize(static_cast<size_t>(grid.cellStart[cells]));
    grid.positions.resize(grid.ids.size());
    for (size_t id = 0; id < m_points.size(); ++id) {
        if (cellOfPoint[id] < 0)
            continue;
        const auto at = static_cast<size_t>(grid.cellStart[static_cast<size_t>(cellOfPoint[id])]++);
        grid.ids[at] = static_cast<int>(id);
        grid.positions[at] = m_points[id].position;
    }
    for (size_t c = cells; c > 0; --c)
        grid.cellStart[c] = grid.cellStart[c - 1];
    grid.cellStart[0] = 0;
    return true;
}

void NeighborList::FindPairsInDenseGrid() const
{
    DenseGrid& grid = m_dense;
    const int cellsX = grid.cells[0];
    const int cellsY = grid.cells[1];
    const int cellsZ = grid.cells[2];
    grid.foundStart.resize(grid.ids.size() + 1);
    // Each pair once, from the point that comes first in cell order: the
    // points after it in its own column, then the columns after its own.
    // Every candidate is written at the end, and kept by advancing the end:
    // no branch on the distance test.
    size_t found = 0;
    const auto test = [&](size_t k, size_t begin, size_t end) {
        if (grid.found.size() < found + (end - begin))
            grid.found.resize(2 * (found + (end - begin)));
        int* out = grid.found.data();
        const Point3d p = grid.positions[k];
        for (size_t m = begin; m < end; ++m) {
            out[found] = grid.ids[m];
            found += static_cast<size_t>(SquaredDistance(p, grid.positions[m]) < m_cutoff2);
        }
    };
    const auto cellStart = [&](size_t column, int iz) {
        return static_cast<size_t>(grid.cellStart[column + static_cast<size_t>(iz)]);
    };
    // How far a point lies from the slab of the cell offset cells from its
    // own along an axis, given how far it lies above its own cell's lower
    // face: the columns of the stencil beyond the point's reach are skipped.
    const double size = m_denseCellSize;
    const auto gap = [size](int offset, double above) {
        if (offset == 0)
            return 0.0;
        return offset > 0 ? offset * size - above : (-offset - 1) * size + above;
    };
    const double low[3] = {grid.low.GetX(), grid.low.GetY(), grid.low.GetZ()};
    for (int ix = 0; ix < cellsX; ++ix) {
        for (int iy = 0; iy < cellsY; ++iy) {
            const auto column = static_cast<size_t>((ix * cellsY + iy) * cellsZ);
            for (int iz = 0; iz < cellsZ; ++iz) {
                for (size_t k = cellStart(column, iz); k < cellStart(column, iz + 1); ++k) {
                    grid.foundStart[k] = static_cast<int>(found);
                    const Point3d& p = grid.positions[k];
                    const double aboveX = p.GetX() - (low[0] + ix * size);
                    const double aboveY = p.GetY() - (low[1] + iy * size);
                    if (m_ownColumnReach >= 0)
                        test(k, k + 1, cellStart(column, std::min(iz + m_ownColumnReach, cellsZ - 1) + 1));
                    for (const StencilColumn& other : m_stencil) {
                        const int ox = ix + other.dx;
                        const int oy = iy + other.dy;
                        if (ox >= cellsX || oy < 0 || oy >= cellsY)
                            continue;
                        if (Square(gap(other.dx, aboveX)) + Square(gap(other.dy, aboveY)) >= m_reach2)
                            continue;
                        const int first = std::max(iz - other.dz, 0);
                        const int last = std::min(iz + other.dz, cellsZ - 1);
                        const auto otherColumn = static_cast<size_t>((ox * cellsY + oy) * cellsZ);
                        test(k, cellStart(otherColumn, first), cellStart(otherColumn, last + 1));
                    }
                }
            }
        }
    }
    grid.foundStart[grid.ids.size()] = static_cast<int>(found);
}

void NeighborList::GetPairRows(std::vector<int>& rowStart, std::vector<int>& partners) const
{
    // A counting sort by the smaller id; forEachPair(visit) calls
    // visit(low, high) for each pair found. rowStart counts into the entry
    // after each row, then holds each row's end while the pairs are placed,
    // then is shifted back.
    const auto sortIntoRows = [&](auto&& forEachPair) {
        const size_t points = m_points.size();
        rowStart.assign(points + 1, 0);
        size_t pairs = 0;
        forEachPair([&](size_t low, size_t) {
            ++rowStart[low + 1];
            ++pairs;
        });
        for (size_t i = 1; i <= points; ++i)
            rowStart[i] += rowStart[i - 1];
        partners.resize(pairs);
        forEachPair([&](size_t low, size_t high) {
            partners[static_cast<size_t>(rowStart[low]++)] = static_cast<int>(high);
        });
        for (size_t i = points; i > 0; --i)
            rowStart[i] = rowStart[i - 1];
        rowStart[0] = 0;
    };
    const auto ordered = [](auto&& visit, int a, int b) {
        visit(static_cast<size_t>(std::min(a, b)), static_cast<size_t>(std::max(a, b)));
    };

    if (FileInDenseGrid()) {
        FindPairsInDenseGrid();
        const DenseGrid& grid = m_dense;
        sortIntoRows([&](auto&& visit) {
            for (size_t k = 0; k < grid.ids.size(); ++k) {
                const auto end = static_cast<size_t>(grid.foundStart[k + 1]);
                for (auto f = static_cast<size_t>(grid.foundStart[k]); f < end; ++f)
                    ordered(visit, grid.ids[k], grid.found[f]);
            }
        });
    } else {
        m_sparseFirst.clear();
        m_sparseSecond.clear();
        GetPairs(m_sparseFirst, m_sparseSecond);
        sortIntoRows([&](auto&& visit) {
            for (size_t k = 0; k < m_sparseFirst.size(); ++k)
                ordered(visit, m_sparseFirst[k], m_sparseSecond[k]);
        });
    }
}

} // namespace Orlun_MolecularDataModel
