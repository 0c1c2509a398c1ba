#pragma once
// Selects (with the subtree, when recursing) or unselects (with the subtree)
// the objects it is fed. A null object ends the walk.

#include "datamodel/objects/Enumerator.h"

namespace Orlun_MolecularDataModel {

class SelectEnumerator : public Enumerator {
public:
    explicit SelectEnumerator(bool select = true);
    SelectEnumerator(bool select, bool recurse);
    SelectEnumerator(const SelectEnumerator& other) = default;
    SelectEnumerator& operator=(const SelectEnumerator& other) = default;
    ~SelectEnumerator() override;

    bool Enumerate(Object* object, int index) override;

private:
    bool m_select;
    bool m_recurse;
};

} // namespace Orlun_MolecularDataModel
