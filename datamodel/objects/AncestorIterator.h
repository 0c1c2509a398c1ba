#pragma once
// Walks up from the start object (when included) through its ancestors,
// nearest first.

#include "datamodel/objects/TreeIterator.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class TreeNode;

class AncestorIterator : public TreeIterator {
public:
    AncestorIterator(const Object* start, bool includeRoot);
    AncestorIterator(const Object* start, unsigned int classType, bool includeRoot);
    AncestorIterator(const Object* start, const Filter& filter, bool includeRoot);
    AncestorIterator(const AncestorIterator& other) = default;
    AncestorIterator& operator=(const AncestorIterator& other) = default;
    ~AncestorIterator() override;

    void Reset() override;
    Iterator* Copy() const override;

protected:
    Object* GotoNext(bool includeRoot) override;

private:
    // The node reached last; null before the first step.
    const TreeNode* m_last = nullptr;
    uint32_t m_lastOID = 0; // to tell that m_last still exists
    bool m_done = false;
};

} // namespace Orlun_MolecularDataModel
