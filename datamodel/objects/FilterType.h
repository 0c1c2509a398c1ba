#pragma once
// Passes objects of one of a list of class types (IsA, so subclasses too); an
// empty list passes every object.

#include "datamodel/objects/Filter.h"

#include <vector>

namespace Orlun_MolecularDataModel {

using ClassTypeArray = std::vector<unsigned int>;

class FilterType : public Filter {
public:
    explicit FilterType(FilterMode mode);
    FilterType(unsigned int type, FilterMode mode);
    // The types are copied only when types is non-null and count > 0.
    FilterType(const unsigned int* types, int count, FilterMode mode);
    FilterType(const ClassTypeArray& types, FilterMode mode);
    FilterType(const FilterType& other) = default;
    FilterType& operator=(const FilterType& other) = default;
    // Replaces the list; the mode stays.
    FilterType& operator=(const ClassTypeArray& types);
    ~FilterType() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;

private:
    ClassTypeArray m_types;
};

} // namespace Orlun_MolecularDataModel
