#pragma once
// Passes objects whose local identifier (Object::GetID) is in a list; an empty
// list passes every object. An optional sub-filter must pass first.

#include "datamodel/objects/Filter.h"

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class FilterId : public Filter {
public:
    explicit FilterId(FilterMode mode);
    FilterId(int id, FilterMode mode);
    FilterId(const Filter& sub, int id, FilterMode mode);
    // A null ids pointer leaves the list empty.
    FilterId(const int* ids, int count, FilterMode mode);
    FilterId(const Filter& sub, const int* ids, int count, FilterMode mode);
    // Texts are read like atol: leading digits, 0 when none.
    FilterId(const std::string& text, FilterMode mode);
    FilterId(const Filter& sub, const std::string& text, FilterMode mode);
    FilterId(const std::vector<std::string>& texts, FilterMode mode);
    FilterId(const Filter& sub, const std::vector<std::string>& texts, FilterMode mode);
    FilterId(const FilterId& other);
    FilterId& operator=(const FilterId& other);
    ~FilterId() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;

private:
    std::unique_ptr<Filter> m_sub;
    std::vector<int> m_ids;
};

} // namespace Orlun_MolecularDataModel
