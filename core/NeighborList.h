#pragma once
// Finds the points near a point, and the pairs of points within a cut-off,
// without testing all pairs: points are filed in a cubic grid of cells whose
// edge is the cut-off, so that every pair within the cut-off lies in the same
// or in adjacent cells. Only occupied cells are stored.
//
// The grid has 1290 cells per axis, centred on the origin (the cut-off times
// -645 .. +645 on each axis). A point outside it is added and given its id,
// but no search reports it.

#include "core/Point3d.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

class NeighborList {
public:
    struct VoxelData {
        int id;
        Point3d position;
    };

    // hashSize is the number of buckets to start the cell table with. A cut-off
    // that is not positive lets no points be within it.
    NeighborList(double cutoff, int hashSize);
    virtual ~NeighborList();

    // Adds p and returns its id: 0, 1, 2, ... in call order.
    int Add(const Point3d& p);
    // Drops every point, so that ids start from 0 again; the memory is kept
    // for the points added next.
    void Clear();

    // Appends the ids of the points closer than radius to p (strictly), in
    // neighbourhood order then in the order they were added, and returns the
    // id of the nearest of them (the first of equal distances), or -1. Only the
    // 27 cells around p are searched, so a radius above the cut-off finds no
    // more than the cut-off does beyond those cells.
    int GetNeighbors(const Point3d& p, double radius, std::vector<int>& out) const;
    int GetNeighbors(const Point3d& p, std::vector<int>& out) const;

    // Appends each pair of points closer than the cut-off exactly once, one id
    // to each array at the same position; returns the new size of first. The
    // pairs come cell by cell, the cells in the order they were first occupied.
    int GetPairs(std::vector<int>& first, std::vector<int>& second) const;

    // The same pairs as rows by the smaller id: row i, partners[rowStart[i]]
    // up to partners[rowStart[i + 1]], holds the ids j > i paired with i, in
    // no set order. rowStart gets one entry per point and one more. Both
    // arrays are overwritten; their memory, like the list's own scratch,
    // serves the next call.
    void GetPairRows(std::vector<int>& rowStart, std::vector<int>& partners) const;

protected:
    // The integer cube root of the largest int, so that every cell index fits one.
    static constexpr int cellsPerAxis = 1290;

    // The cell coordinate of v on one axis: 0 .. cellsPerAxis - 1 inside the
    // grid, -1 below it (or not a number), cellsPerAxis above it.
    int GetSubIndex(double v) const;
    // The index of the cell at grid coordinates that lie inside the grid.
    static int GetIndex(int ix, int iy, int iz);
    // The index of p's cell, or -1 when p lies outside the grid.
    int GetIndex(const Point3d& p) const;

private:
    static bool IsInGrid(int ix, int iy, int iz);
    int Search(const Point3d& p, double radius2, std::vector<int>& out) const;
    // Files the points added since the last search into m_cells.
    void FileNewPoints() const;

    double m_inverseCellSize;
    double m_cutoff2;
    double m_gridOrigin;
    // Every point by id, with the index of its cell (-1 outside the grid).
    std::vector<VoxelData> m_points;
    std::vector<int> m_cellOf;
    // The searches near a point look cells up by index. Points are filed at
    // the first search after they were added, which keeps Add cheap when only
    // GetPairs follows.
    mutable std::unordered_map<uint32_t, std::vector<VoxelData>> m_cells;
    mutable size_t m_filed = 0;

    // GetPairRows files the points again in a dense grid over their box, of
    // cells half a cut-off wide, so that the cells searched around a point
    // hug the sphere about it. The cells are numbered with z running
    // fastest: the cells of a column along z lie together, and their points
    // too. Points so sparse that the grid would hold many more cells than
    // points take the pairs of GetPairs instead.
    struct StencilColumn {
        int dx, dy, dz;
    };
    struct DenseGrid {
        Point3d low;
        int cells[3] = {0, 0, 0};
        // Where each cell's points begin in ids, and one entry more.
        std::vector<int> cellStart;
        // The points by cell, by id within a cell, and their positions.
        std::vector<int> ids;
        Point3d::Array positions;
        // Each point's cell by id (-1 outside the grid), while sorting.
        std::vector<int> cellOfPoint;
        // The pairs found: the later points paired with the point at each
        // place of ids, found[foundStart[k]] up to found[foundStart[k + 1]].
        std::vector<int> foundStart;
        std::vector<int> found;
    };
    // Files the points in m_dense; false when they are too sparse for it.
    bool FileInDenseGrid() const;
    // Fills the found arrays of m_dense.
    void FindPairsInDenseGrid() const;

    double m_denseCellSize = 0.0;
    // The squared reach of the pair search, a hair beyond the cut-off.
    double m_reach2 = 0.0;
    // The columns of cells searched from a cell, besides its own: x and y
    // offsets, and the cells either way along z; the cells searched upwards
    // in its own column (-1 for none).
    std::vector<StencilColumn> m_stencil;
    int m_ownColumnReach = -1;
    mutable DenseGrid m_dense;
    // The pairs of GetPairs, for sparse points.
    mutable std::vector<int> m_sparseFirst;
    mutable std::vector<int> m_sparseSecond;
};

} // namespace Orlun_MolecularDataModel
