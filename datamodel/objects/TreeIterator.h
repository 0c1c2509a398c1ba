#pragma once
// The base of the walks over the object tree from a start object (the root of
// the walk), optionally restricted by a filter. Objects that fail the filter
// are skipped, but the walk still goes through them. Nodes of the tree that
// are not Objects are never returned.

#include "datamodel/objects/Filter.h"
#include "datamodel/objects/Iterator.h"

#include <cstdint>
#include <memory>

namespace Orlun_MolecularDataModel {

class TreeIterator : public Iterator {
public:
    ~TreeIterator() override;

    // The next object of the walk that passes the filter.
    Object* GetNext() override;

protected:
    TreeIterator(const Object* root, bool includeRoot);
    // The filter is a FilterType of that class in include mode.
    TreeIterator(const Object* root, unsigned int classType, bool includeRoot);
    TreeIterator(const Object* root, const Filter& filter, bool includeRoot);
    TreeIterator(const TreeIterator& other);
    TreeIterator& operator=(const TreeIterator& other);

    // The next object of the walk, filtered or not; null at the end.
    virtual Object* GotoNext(bool includeRoot) = 0;

    // The walk hands out the tree's objects whatever the constness of its start.
    // Null once the start object has been deleted (by whoever was handed an
    // object of the walk).
    Object* GetRoot() const;
    bool GetIncludeRoot() const { return m_includeRoot; }

private:
    const Object* m_root;
    uint32_t m_rootOID;
    std::unique_ptr<Filter> m_filter;
    bool m_includeRoot;
};

} // namespace Orlun_MolecularDataModel
