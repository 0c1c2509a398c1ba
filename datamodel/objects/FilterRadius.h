#pragma once
// Passes geometric objects within a radius of at least one of a set of centres
// taken when the filter is built. The centres are binned in a grid of cells
// at least the radius wide, so a test looks only at the 27 cells around the
// object, not at every centre.

#include "core/Point3d.h"
#include "datamodel/objects/Filter.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

class OrdCollection;

class FilterRadius : public Filter {
public:
    // The centres are the positions of the Geometric members of centres now;
    // other members are skipped.
    FilterRadius(const OrdCollection& centres, double radius, FilterMode mode);
    FilterRadius(const FilterRadius& other) = default;
    FilterRadius& operator=(const FilterRadius& other) = default;
    ~FilterRadius() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;
    virtual bool IsValidObject(const Object* object) const;

private:
    // The cell of a coordinate, clamped so that far or non-finite positions
    // keep neighbouring cells neighbours.
    int64_t CellIndex(double coordinate) const;
    static uint64_t CellKey(int64_t x, int64_t y, int64_t z);

    double m_radius;
    double m_cellSize;
    std::unordered_map<uint64_t, std::vector<Point3d>> m_cells;
};

} // namespace Orlun_MolecularDataModel
