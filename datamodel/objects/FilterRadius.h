#pragma once
// Passes geometric objects within a radius of at least one of a set of centres
// taken when the filter is built.

#include "core/Point3d.h"
#include "datamodel/objects/Filter.h"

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
    std::vector<Point3d> m_centres;
    double m_radius;
};

} // namespace Orlun_MolecularDataModel
