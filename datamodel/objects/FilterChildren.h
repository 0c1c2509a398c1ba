#pragma once
// Passes objects that have children, and with a sub-filter only those with a
// child that passes it.

#include "datamodel/objects/Filter.h"

#include <memory>

namespace Orlun_MolecularDataModel {

class FilterChildren : public Filter {
public:
    explicit FilterChildren(FilterMode mode);
    FilterChildren(const Filter& sub, FilterMode mode);
    FilterChildren(const FilterChildren& other);
    FilterChildren& operator=(const FilterChildren& other);
    ~FilterChildren() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;
    virtual bool IsValidObject(const Object* object) const;

private:
    std::unique_ptr<Filter> m_sub;
};

} // namespace Orlun_MolecularDataModel
