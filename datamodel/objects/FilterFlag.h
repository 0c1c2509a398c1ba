#pragma once
// The common part of the selection and visibility filters: passes objects
// whose flag is set; with the topmost flag only those whose parent exists and
// does not have it. An optional sub-filter must pass as well.

#include "datamodel/objects/Filter.h"

#include <memory>

namespace Orlun_MolecularDataModel {

class TreeNode;

class FilterFlag : public Filter {
public:
    FilterFlag(const FilterFlag& other);
    FilterFlag& operator=(const FilterFlag& other);
    ~FilterFlag() override;

protected:
    FilterFlag(bool topmost, FilterMode mode);
    FilterFlag(const Filter& sub, bool topmost, FilterMode mode);

    bool DoTest(const Object* object) const override;
    virtual bool IsValidObject(const Object* object) const;
    // The flag this filter tests.
    virtual bool HasFlag(const TreeNode& node) const = 0;

private:
    std::unique_ptr<Filter> m_sub;
    bool m_topmost;
};

} // namespace Orlun_MolecularDataModel
