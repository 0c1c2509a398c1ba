#pragma once
// Passes visible objects; with the topmost flag only those whose parent exists
// and is not visible. An optional sub-filter must pass as well.

#include "datamodel/objects/FilterFlag.h"

namespace Orlun_MolecularDataModel {

class FilterVisible : public FilterFlag {
public:
    FilterVisible(bool topmost, FilterMode mode) : FilterFlag(topmost, mode) {}
    FilterVisible(const Filter& sub, bool topmost, FilterMode mode) : FilterFlag(sub, topmost, mode) {}

    Filter* Copy() const override;

protected:
    bool HasFlag(const TreeNode& node) const override;
};

} // namespace Orlun_MolecularDataModel
