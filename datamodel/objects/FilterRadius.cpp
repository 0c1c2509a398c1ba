/*
 * The constructor bins centre positions by grid cell and packs the three cell indices into one map
 * key. DoTest compares the object's position only with centres in its own cell and the 26 around
 * it. Because cells are at least the radius wide, any centre within the radius lies in one of
 * those cells. A radius that is not finite puts every centre under key 0, and the test scans them
 * all.
 */
#include "datamodel/objects/FilterRadius.h"

#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"

#include <algorithm>
#include <cmath>

namespace Orlun_MolecularDataModel {

namespace {

// Cell indices stay within 21 bits each, so three pack into one key.
constexpr int64_t cellLimit = (int64_t{1} << 20) - 2;

} // namespace

// Cell size is the radius but never less than 1: radius 0.5 gives cells 1 wide, and radius 3 gives
// cells 3 wide.
FilterRadius::FilterRadius(const OrdCollection& centres, double radius, FilterMode mode)
    : Filter(mode), m_radius(radius), m_cellSize(std::isfinite(radius) ? std::max(radius, 1.0) : 1.0)
{
    for (int i = 0; i < centres.GetSize(); ++i) {
        const Object* object = centres.GetAt(i);
        if (object == nullptr || !object->IsA(Geometric::classType))
            continue;
        const Point3d centre = static_cast<const Geometric*>(object)->GetXYZ();
        if (!std::isfinite(radius)) {
            // Everything is near or nothing is: one cell, searched whole.
            m_cells[0].push_back(centre);
            continue;
        }
        m_cells[CellKey(CellIndex(centre[0]), CellIndex(centre[1]), CellIndex(centre[2]))].push_back(centre);
    }
}

FilterRadius::~FilterRadius() = default;

Filter* FilterRadius::Copy() const
{
    return new FilterRadius(*this);
}

int64_t FilterRadius::CellIndex(double coordinate) const
{
    if (std::isnan(coordinate))
        return 0;
    // Example: coordinate 7.3 with cell size 2.5 falls in cell floor(2.92) = 2, and -0.1 falls in
    // cell -1.
    const double cell = std::floor(coordinate / m_cellSize);
    return static_cast<int64_t>(std::clamp(cell, -static_cast<double>(cellLimit), static_cast<double>(cellLimit)));
}

uint64_t FilterRadius::CellKey(int64_t x, int64_t y, int64_t z)
{
    const auto bits = [](int64_t index) { return static_cast<uint64_t>(index + cellLimit + 1); };
    // Indices are clamped to ±1048574, and a neighbour offset adds one more. So bits runs from 0
    // to 2097150, within 21 bits, and the three fields never overlap.
    return bits(x) << 42 | bits(y) << 21 | bits(z);
}

bool FilterRadius::IsValidObject(const Object* object) const
{
    return object != nullptr && object->IsA(Geometric::classType);
}

bool FilterRadius::DoTest(const Object* object) const
{
    if (!IsValidObject(object) || m_cells.empty())
        return false;
    const Point3d position = static_cast<const Geometric*>(object)->GetXYZ();
    const auto near = [&](const std::vector<Point3d>& centres) {
        for (const Point3d& centre : centres)
            if (Distance(position, centre) <= m_radius)
                return true;
        return false;
    };
    if (!std::isfinite(m_radius))
        return near(m_cells.begin()->second);
    const int64_t x = CellIndex(position[0]);
    const int64_t y = CellIndex(position[1]);
    const int64_t z = CellIndex(position[2]);
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto cell = m_cells.find(CellKey(x + dx, y + dy, z + dz));
                if (cell != m_cells.end() && near(cell->second))
                    return true;
            }
    return false;
}

} // namespace Orlun_MolecularDataModel
