#pragma once
// Passes atoms of one of a list of elements; an empty list passes every atom.
// Objects that are not atoms never pass the test.

#include "datamodel/molecule/ElementType.h"
#include "datamodel/objects/Filter.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class FilterElement : public Filter {
public:
    explicit FilterElement(FilterMode mode);
    FilterElement(ElementType type, FilterMode mode);
    // The types are copied only when types is non-null and count > 0.
    FilterElement(const ElementType* types, int count, FilterMode mode);
    FilterElement(const FilterElement& other) = default;
    FilterElement& operator=(const FilterElement& other) = default;
    ~FilterElement() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;
    // A non-null atom.
    virtual bool IsValidObject(const Object* object) const;

private:
    std::vector<ElementType> m_types;
};

} // namespace Orlun_MolecularDataModel
