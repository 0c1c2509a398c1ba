#pragma once
// Walks the subtree of the start object depth first in pre-order: the start
// object (when included), then each child followed by its own subtree. The
// walk keeps an explicit stack of places (node, next child index), so trees
// of any depth are walked without recursion, and child counts are read at
// every step, so children appended meanwhile are visited too. A node deleted
// meanwhile (by whoever was handed an object) is not walked on: its place is
// checked by identifier before each use.

#include "datamodel/objects/TreeIterator.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class TreeNode;

class DescendentIterator : public TreeIterator {
public:
    DescendentIterator(const Object* start, bool includeRoot);
    DescendentIterator(const Object* start, unsigned int classType, bool includeRoot);
    DescendentIterator(const Object* start, const Filter& filter, bool includeRoot);
    DescendentIterator(const DescendentIterator& other) = default;
    DescendentIterator& operator=(const DescendentIterator& other) = default;
    ~DescendentIterator() override;

    void Reset() override;
    Iterator* Copy() const override;

protected:
    Object* GotoNext(bool includeRoot) override;
    // Whether the walk goes down into the children of object.
    virtual bool Continue(const Object* object) const;

private:
    struct Place {
        const TreeNode* node;
        uint32_t oid; // the node's identifier, to tell that it still exists
        int next;     // index of the next child to return
    };

    bool m_done = false;
    bool m_first = true;
    std::vector<Place> m_stack;
};

} // namespace Orlun_MolecularDataModel
