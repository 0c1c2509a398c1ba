#pragma once
// Passes selected objects; with the topmost flag only those whose parent exists
// and is not selected. An optional sub-filter must pass as well.

#include "datamodel/objects/FilterFlag.h"

namespace Orlun_MolecularDataModel {

class FilterSelection : public FilterFlag {
public:
    FilterSelection(bool topmost, FilterMode mode) : FilterFlag(topmost, mode) {}
    FilterSelection(const Filter& sub, bool topmost, FilterMode mode) : FilterFlag(sub, topmost, mode) {}

    Filter* Copy() const override;

protected:
    bool HasFlag(const TreeNode& node) const override;
};

} // namespace Orlun_MolecularDataModel
