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
};

} // namespace Orlun_MolecularDataModel
